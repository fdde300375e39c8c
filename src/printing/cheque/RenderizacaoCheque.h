#pragma once
// What a cheque print puts on paper, apart from where it comes from: the bank's
// cheque layout and its checks, the two lines of the amount in words, the face
// and back of one cheque as runs at a line and column of the cheque, and the
// 34-line sheets of a cheque's text copy.
#include "platform/app/Currency.h"
#include "platform/textprint/TextJob.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TRDprint;

namespace cheque {

// The cheque layout of a bank row (ZORVA_FIN.BANCO).
struct Leiaute {
    int banco = 0;
    int quantidadeLinhas = 0;
    int largura = 0;
    int quantidadeCheques = 0;
    bool oitavos = false;
    int linhaValor = 0, colunaValor = 0;
    int linhaExtenso1 = 0, colunaExtenso1 = 0;
    int linhaExtenso2 = 0, colunaExtenso2 = 0;
    int linhaNominal = 0, colunaNominal = 0;
    int linhaData = 0, colunaData = 0;
    int linhaAno = 0, colunaAno = 0;
    int anoQuantidadeCasas = 4;

    int colunasDaPagina() const { return largura * quantidadeCheques; }
};

// Refuses a layout with a 0 in a measure or a position the faces use:
// "Leiaute de cheque do banco N incompleto (...)!".
void ConfereLeiaute(const Leiaute& l);
// The same for the backs (page measures and the first words line).
void ConfereLeiauteVerso(const Leiaute& l);

// One segment of the words: characters of W from position inicio up to
// limiteTexto; a text that ends inside it leaves one position empty, then "*"
// up to limitePreenchimento, then ")".
struct Segmento {
    QString texto;
    int posicao = 0;  // the position reached
    bool fechado = false;
};
Segmento Segment(const QString& W, int inicio, int limiteTexto, int limitePreenchimento);

// The two lines of the amount in words; cabe is false when the words run past
// what line 2 takes (they would be cut).
struct LinhasExtenso {
    QString linha1;
    QString linha2;
    bool cabe = true;
};
LinhasExtenso ExtensoDoCheque(const QString& W, const QString& valorFormatado, bool imprimeValorExtenso);

// A text at a line and column of one cheque (columns of the first cheque of
// the page; the k-th cheque adds k × LARGURA).
struct Trecho {
    int linha = 0;
    int coluna = 0;
    QString texto;
    bool operator==(const Trecho&) const = default;
};

struct DadosFace {
    qint64 numero = 0;  // the cheque number, for the messages
    Currency valor;
    QString nominal;
    QDate data;
    QString cidade;
    bool imprimeValorExtenso = false;
};

// The face of one cheque; refuses before anything is printed: an amount of 0
// ("Cheque N sem valor!"), a cheque without payee ("Cheque N sem nominal!"), a
// payee longer than the cheque's band, and words that do not fit ("Valor por extenso do
// cheque N não cabe no layout do banco!"), also when the words of a line would
// run past the cheque's own band of columns. The payee is laid out as the
// printer's table prints it (CodePage::plain), so its length and the fill
// after it count what prints.
std::vector<Trecho> FaceDoCheque(const Leiaute& l, const DadosFace& d, const textprint::CodePage& pagina);

// The titles a back lists: kind, "-" and the bank's number of the title (its
// own number when the bank's is "." or "-"), separated by ", ".
struct TituloVerso {
    QString especie;
    QString numero;
    QString numeroBanco;
};
QString ListaDoVerso(const std::vector<TituloVerso>& titulos);
// The back of one cheque (columns of the first cheque of the page), the list
// cut into its lines as the printer's table prints it.
std::vector<Trecho> VersoDoCheque(const Leiaute& l, const QString& lista, const textprint::CodePage& pagina);

// Puts the cheques on the printer's open job, QUANTIDADE_CHEQUES side by side
// per page.
void ComporCheques(TRDprint& rd, const Leiaute& l, const std::vector<std::vector<Trecho>>& cheques);

// The text copy of one cheque.
struct TituloCopia {
    QString especie;
    QString numero;       // as the query pads it
    QString razaoSocial;  // as the query pads it
    Currency valorLiquido;
};
struct DadosCopia {
    QString nomeBanco;
    QString agencia;
    QDate data;
    QString documento;
    Currency valor;
    QString extenso;  // the amount in words
    QString nominal;
    std::vector<TituloCopia> titulos;
};
constexpr int LinhasPorFolhaCopia = 34;
// The lines of the copy numbered contador: sheets of 34 lines, 14 titles each,
// its texts laid out as the printer's table prints them (CodePage::plain).
QStringList CopiaDoCheque(const DadosCopia& d, int contador, const textprint::CodePage& pagina);
// The file of the copies: the selection of the printer's table, then every
// line in the code page, ended by CR LF.
QByteArray ArquivoDeCopias(const QStringList& linhas, const textprint::CodePage& pagina);

}  // namespace cheque
