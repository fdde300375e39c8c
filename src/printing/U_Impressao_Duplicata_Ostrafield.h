#pragma once
// Trade bills of the chosen invoices in one customer firm's layout: a text file
// with the printer's own control codes ("Dup.txt", CR LF, in the printer's code page), sent
// unchanged through the form's text printer; the titles are marked printed once
// the printer took the file.
#include "platform/textprint/TextJob.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TF_Nota_Faturada;

void U_Impressao_Duplicata_Ostrafield(TF_Nota_Faturada& Nota);

namespace ostrafield {

// The row of a bill as the trade-bill query gives it.
struct Duplicata {
    QString DataEmissao;
    qint64 NotaSaida = 0;
    QString Valor;  // "###,###,##0.00"
    QString NumeroTitulo;
    QString DataVencimento;
    QString RazaoSocial;
    QString Endereco;
    QString Descricao;  // city
    QString Uf;
    QString Cep;
    QString Cgc;
    QString InscricaoEstadual;
    QString Extenso;  // the amount in words
};

// The 36 lines of a bill (without line ends).
std::vector<QString> LinhasDaDuplicata(const Duplicata& d);
// The whole file: the selection of the printer's character table, the bills,
// then the closing ESC DC2 line; every line ended by CR LF, in the code page.
// Each text is laid out as the code page prints it (CodePage::plain); one with
// a character the code page cannot carry throws Exception naming the text, the
// character and the table.
QByteArray Arquivo(const std::vector<Duplicata>& duplicatas, const textprint::CodePage& pagina);

}  // namespace ostrafield
