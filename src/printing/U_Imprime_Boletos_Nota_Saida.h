#pragma once
// Boletos of receivable titles on the pre-printed forms of four banks and of
// one customer firm: one boleto a page at fixed lines and columns, each title
// given a running bank number. The host's data set and printer stay the host's.
#include <QString>
#include <QStringList>
#include <vector>

class TDataSet;
class TRDprint;

void U_Imprime_Boletos_Nota_Saida_Banco_do_Brasil(TDataSet& Dados, TRDprint& Impressora);
void U_Imprime_Boletos_Nota_Saida_Bradesco(TDataSet& Dados, TRDprint& Impressora);
void U_Imprime_Boletos_Nota_Saida_Credinosp(TDataSet& Dados, TRDprint& Impressora);
void U_Imprime_Boletos_Nota_Saida_Real(TDataSet& Dados, TRDprint& Impressora);
void U_Impressao_Boleto_Quendal(TDataSet& Dados, TRDprint& Impressora);

namespace boletos {

// The columns a layout reads from the host's data set, for the check made
// before anything is printed or written.
QStringList ColunasDoLeiaute(const QString& leiaute);
// "brasil", "bradesco", "credinosp", "real", "quendal".
QStringList Leiautes();

// The invoice note of a title: "Nota Fiscal: " and the observations joined
// with "/", cut into its two printed lines (1-55 and the next 111).
std::vector<QString> LinhasDaNota(const QStringList& Observacoes);

}  // namespace boletos
