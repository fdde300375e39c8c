#pragma once
// The generic CNAB 240 payment file, for a bank with no layout of its own: the
// bank's code, name, layout version and density come from the bank register
// (Q_Parametro), so one writer serves every bank that takes the standard file.
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/cnab240/QuadroCnab240.h"

#include <vector>

class TDataSet;
class TF_Enviar_Pagamento_Banco;
class TF_Enviar_Pagamento_Banco_Senha;

namespace cnab240_generico {

// The file's records, and segment N of "16" (DARF), "17" (GPS) and "18"
// (DARF Simples).
const TabelasCnab240& Tabelas();

// The records an item of a lote method gets; none for a method this file
// cannot carry.
TRegistrosDoItem RegistrosDaModalidade(const QString& modalidade, bool fgts);
// Layout version of a lote header (positions 14-16); empty for a method
// outside the table.
QString VersaoDoLote(const QString& modalidade, const QString& codigoBanco, const QString& versaoArquivo);
// "Seu número": TIPO and the item key, the key the return readers look up.
QString SeuNumero(const ContextoCnab240& c);
// The 44 characters of the boleto's bar code in segment J.
QString CodigoBarras(const ContextoCnab240& c);

// Rules the files that vary this one share.
// A boleto issued by Bradesco: the boleto's own bank (its code's first three
// digits), whatever bank the supplier's account is at.
bool BoletoBradesco(const TDataSet& Item);
// A boleto's bar code read incompletely: its reference (NOSSO_NUMERO for a
// Bradesco boleto, else CAMPO_LIVRE) under 5 characters, or no check digit or
// index, each part as stored or read from the whole code.
bool CodigoBarrasIncompleto(const TDataSet& Item);
// Its refusal: a Bradesco boleto without its nosso número lacks the bank's
// bar-code layout, which alone cuts it out of the free field, and is told
// which one; any other, that the code was read wrong.
QString RecusaCodigoBarrasIncompleto(const TDataSet& Item);
// The rules of a boleto (method 31): a Bradesco boleto's carteira and, with
// ComNossoNumero, its nosso número; the code read completely; its due factor.
// No account of the supplier is asked: the boleto is paid by its code.
void RegrasBoleto(const TDataSet& Item, bool ComNossoNumero, const std::function<void(const QString&)>& Registra);
// A title of method "01" and document type "01" or "03" whose number does not
// read as a number.
bool NumeroTituloInvalido(const TDataSet& Item);
// What the file cannot carry, refused before a byte is written: an item
// without a service purpose, a method with no detail record here (Arquivo
// names the file in the message), a date a record needs but the item lacks,
// a DARF Simples without gross revenue.
void RecusaOQueOArquivoNaoLeva(const TDataSet& Item, const TRegistrosDoItem& Registros, const QString& Arquivo,
                               const std::function<void(const QString&)>& Registra);
// A boleto's or bill's code that fails its check, and a credit in an account
// at the file's bank (CodigoBanco) to a payee at another bank.
void RecusaCodigoDeBarrasECredito(const TDataSet& Item, const QString& CodigoBanco,
                                  const std::function<void(const QString&)>& Registra);

}  // namespace cnab240_generico

const TBancoCnab240& BancoCnab240Generico();

struct TDescritorLeiaute;
// The layout's descriptor (remittance/leiautes/Leiautes.h).
const TDescritorLeiaute& DescritorCnab240();

class TEscritorCnab240Generico : public TEscritorCnab240Validado {
public:
    const TPoliticaRemessa& Politica() const override;
    const TBancoCnab240& Banco() const override { return BancoCnab240Generico(); }
    void ValidaItem(const TDataSet& item, const std::function<void(const QString&)>& Registra) override;
    void AposRecarga(TExecucaoRemessa& execucao) override;
    // The bank register (the paying account's row), read once per run for the
    // rule on its version and density that every item logs.
    void LeCadastroDoBanco(const TDataSet& Parametro);

private:
    QString codigoBanco_;
    bool registroIncompleto_ = false;
};

// The generic CNAB 240 export's body.
void GeraPagamentoEletronicoCnab240(TF_Enviar_Pagamento_Banco& Envio, TF_Enviar_Pagamento_Banco_Senha& Senha);
