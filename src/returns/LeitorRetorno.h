#pragma once
// What every return reader shares: the file read in Windows-1252 and sliced by
// column, the item lookups, the grid row with its filling conventions, and the
// screen's mode, caption and process button.
#include "framework/RotinasTexto.h"
#include "platform/app/BigBuffer.h"
#include "platform/app/Currency.h"
#include "platform/app/StrToInt.h"
#include "platform/db/DataSet.h"
#include "platform/db/Variant.h"
#include "returns/busca/BuscaDeItens.h"
#include "returns/leitura/LinhasConferidas.h"
#include "returns/leitura/Repetidos.h"

#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>

#include <QAnyStringView>
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QFile;
class TF_Processar_Retorno;
class TQuery;

namespace retorno {

// ------------------------------------------------------------ texts of a line

// A line of the file as its bytes in Windows-1252, one byte per column: a
// field is cut from the bytes, and a text is made only of what the grid keeps.
// The views are Latin-1 only in name, to compare with ASCII texts: a text of
// them is made by Texto, never by the view's own toString.
class LinhaRetorno {
public:
    LinhaRetorno() = default;
    explicit LinhaRetorno(QLatin1StringView bytes) : bytes_(bytes) {}
    qsizetype size() const { return bytes_.size(); }
    bool isEmpty() const { return bytes_.isEmpty(); }
    // The line's bytes, valid until the next line is read (the first line's
    // while the reading lasts): what is kept past it is kept as a Guardado.
    QLatin1StringView Bytes() const { return bytes_; }

private:
    QLatin1StringView bytes_;
};

// A few bytes of a line kept past it (the file is read a line at a time).
class Guardado {
public:
    Guardado& operator=(QLatin1StringView bytes)
    {
        bytes_.assign(bytes.data(), size_t(bytes.size()));
        return *this;
    }
    QLatin1StringView Vista() const { return QLatin1StringView(bytes_.data(), qsizetype(bytes_.size())); }
    operator QLatin1StringView() const { return Vista(); }

private:
    std::string bytes_;
};

// A line's bytes as text.
QString Texto(QLatin1StringView bytes);

// Columns inicio..fim of the line (1-based, both included) as text; a short
// line gives a shorter or empty text.
QString Copia(const LinhaRetorno& linha, int inicio, int fim);
// The same, without blanks at both ends.
QString Campo(const LinhaRetorno& linha, int inicio, int fim);
// The view (of text or of a line's bytes) without blanks at both ends.
template <class Vista>
Vista SemBrancos(Vista t)
{
    while (!t.isEmpty() && QChar(t.front()) == u' ')
        t = t.sliced(1);
    while (!t.isEmpty() && QChar(t.back()) == u' ')
        t.chop(1);
    return t;
}
// The same columns as views of the line's bytes, for fields only compared or
// converted: untrimmed (Trecho) and trimmed (Fatia). (In line: a detail cuts
// a few dozen fields.)
inline QLatin1StringView Trecho(const LinhaRetorno& linha, int inicio, int fim)
{
    const QLatin1StringView b = linha.Bytes();
    if (inicio < 1 || fim < inicio || inicio > b.size())
        return {};
    return b.sliced(inicio - 1, std::min<qsizetype>(fim - inicio + 1, b.size() - (inicio - 1)));
}
inline QLatin1StringView Fatia(const LinhaRetorno& linha, int inicio, int fim)
{
    return SemBrancos(Trecho(linha, inicio, fim));
}

// The digits of the text as a number ("0" when there are none), exact.
QString SomenteNumerosValor(const QString& texto);
// The digits of a line's bytes, in their order (SomenteNumeros of its text).
QString Digitos(QLatin1StringView bytes);

// An item number as exact decimal digits without leading zeros; nothing when
// the text is not a whole number of at most 20 digits (the key column's
// range), which matches no item.
std::optional<QString> NumeroItem(const QString& texto);

// Columns inicio..fim of a line's layout; {0, 0} is a column the reader does
// not write, kVazio one it writes empty.
struct Faixa {
    int inicio = 0;
    int fim = 0;
    friend bool operator==(Faixa, Faixa) = default;
};
constexpr Faixa kVazio{-1, -1};
QString Campo(const LinhaRetorno& linha, Faixa f);
inline QLatin1StringView Fatia(const LinhaRetorno& linha, Faixa f) { return Fatia(linha, f.inicio, f.fim); }

// ------------------------------------------------------------ values

// A field of a line that is not what its layout puts there: the reading
// names the line and the columns that hold it (the field's bytes, when they
// are a view of the line's).
class ECampoInvalido : public EConvertError {
public:
    // What the layout puts there, as the clerk is told ("um valor").
    ECampoInvalido(const QString& mensagem, const char* esperado, QLatin1StringView campo)
        : EConvertError(mensagem), esperado_(esperado), campo_(campo)
    {
    }
    ECampoInvalido(const QString& mensagem, const char* esperado, const QString& texto)
        : EConvertError(mensagem), esperado_(esperado), texto_(texto)
    {
    }
    const char* Esperado() const { return esperado_; }
    // Empty when the field was a text.
    QLatin1StringView Campo() const { return campo_; }
    const QString& TextoDoCampo() const { return texto_; }

private:
    const char* esperado_;
    QLatin1StringView campo_;
    QString texto_;
};

// Each takes a field as a line's bytes (a Latin-1 view of its Windows-1252
// bytes, shown as such in an error) or as text.

// Whole number of centavos; a text that is not digits raises EConvertError.
Currency ValorCentavos(QAnyStringView texto);
// Units and two decimals in separate fields.
Currency ValorUnidadesDecimais(QAnyStringView unidades, QAnyStringView decimais);

enum class FormatoData { DDMMAAAA, AAAAMMDD, DDMMAA, AAMMDD, DDMMAA2000 };
// The date the text stands for; nothing when it is not a valid date.
std::optional<QDate> LeData(QAnyStringView texto, FormatoData formato);
// True when the text is only zeros (the "no date" of the layouts).
bool SoZeros(QAnyStringView texto);

// ------------------------------------------------------------ grid columns

enum Coluna {
    ID, SITUACAO, CGC, FORNECEDOR, BANCO, AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE,
    DIGITO_CONTA_CORRENTE, CAMPO_TOTAL, NUMERO_PAGAMENTO, VALOR_DOCUMENTO, VALOR_PAGAMENTO,
    TIPO_DOCUMENTO, FORMA_PAGAMENTO, DATA_VENCIMENTO, DATA_PAGAMENTO, IR1, IR2, IR3, IR4, IR5,
    NUMERO_TITULO, TIPO, CODIGO_BANCO, ID_TITULO_PAGAR_MODALIDADE, PROCESSAR, AGENDAMENTO,
    NumeroColunas
};

extern const char* const kLegendaPagamentos;    // "Confirmação de Pagamentos"
extern const char* const kLegendaAgendamento;   // "Confirmação de Agendamento"
extern const char* const kLegendaConsistencia;  // "Consistência de Arquivo"

// What a file must be, as a whole, before any of its lines is read: a file
// that is not is refused and the screen keeps what it showed.
struct FormatoArquivo {
    // Characters a line may hold; a longer line is no line of the layout.
    int largura = 0;
    // The column of the first line that marks a remittance file, and the mark.
    int colunaRemessa = 0;
    const char* marcaRemessa = "";
    // CNAB 240: a file header (record "0" in column 8) must be a return's
    // ("1" in column 143 marks a remittance) and, when banco is set, name
    // that bank in columns 1-3. A header of another layout is refused before
    // any line is checked: another bank's file is told apart from a damaged one.
    bool cabecalhoCnab240 = false;
    const char* banco = "";
    // The bank and layout as a clerk knows them ("Bradesco (PAG-FOR)"), for
    // the refusal of a file that is not its return.
    const char* nome = "";
    // A column of the first line that must hold a digit (the reading mode).
    int colunaModo = 0;
    // The column of the file trailer's mark ("9"): the lines after the first
    // line that bears it (the header aside) are no records of the file, and
    // are neither checked nor read. 0: the layout names no trailer.
    int colunaTrailer = 0;
    // The layout's records may follow a line bearing the trailer's mark (it
    // is skipped like any other line): only a line after it that is no
    // record of the layout (wider, a control byte, UTF-8) ends the records,
    // and it and the lines after it are named and not read.
    bool registrosDepoisDoTrailer = false;
    // The header is of the layouts of 400 or 500 columns that write "RETORNO"
    // (or "REMESSA") in columns 3-9 and the bank in 77-79 (or in 67-69 before
    // its name); the reader's bank is banco.
    bool cabecalhoComRetorno = false;
    // Where the file names the paying account, so that an item sent from
    // another account is not matched: the CNAB 240 file header's agency
    // (53-57) and account (59-70), the ordinary account number or, in
    // HSBC's file, its own account columns.
    enum class Conta { NaoNomeia, Cnab240, Cnab240Hsbc };
    Conta contaPagadora = Conta::NaoNomeia;
    // The header's columns that echo the company's identification at the
    // bank (the paying account's IDENTIFICACAO_EMPRESA, as the writer put it
    // there); blank or zeros name none. {0, 0}: the layout has none.
    Faixa empresa{};
    // The last column a line must reach for the fields the reader takes from
    // it (codes, amounts, dates, item number); 0 when it takes none. A line
    // ends short only by trailing blanks: one that ends before this column
    // was cut, and the file is refused.
    std::function<int(int indice, const LinhaRetorno& linha)> colunasExigidas = nullptr;
};

// What a lookup found (ItemEncontrado), and the seam that answers the
// lookups without a database (DefineBuscaDeBloco), are the lookup engine's:
// returns/busca/BuscaDeItens.h.

// What a line's item number names: a title item, a transfer item, or (a bare
// number of a file written before the transfers were marked, matching an item
// of each kind, one of them open, that the line's amounts do not tell apart)
// either.
enum class TipoItem { Titulo, Transferencia, Ambiguo };
struct ItemDaLinha {
    TipoItem tipo = TipoItem::Titulo;
    ItemEncontrado item;
};

// SITUACAO of a row whose item cannot be told: never settled.
extern const char* const kSituacaoAmbigua;  // "NÃO IDENTIFICADO"

// One reading of a return file onto the host's screen.
class LeituraRetorno {
public:
    // programa: the host's program number carried by the lookups (0 = none).
    LeituraRetorno(TF_Processar_Retorno& form, int programa, const FormatoArquivo& leiaute);
    ~LeituraRetorno();
    LeituraRetorno(const LeituraRetorno&) = delete;
    LeituraRetorno& operator=(const LeituraRetorno&) = delete;

    TF_Processar_Retorno& Form() { return form_; }

    // Reads the file named by Edit2 and counts its lines; a file in UTF-8, with
    // a line wider than the layout, of another bank or a remittance is refused
    // (the grid emptied and the button disabled, the mode and caption left as
    // they were; a warning and a silent abort). Otherwise empties the grid and
    // disables the process button until the reader decides at the end. A file that cannot be read empties the grid
    // and raises EInOutError.
    void Abre();
    int NumeroLinhas() const { return int(linhas_.Tamanho()); }
    bool Fim() const { return proxima_ >= int(linhas_.Tamanho()); }
    // The next line (empty at the end of the file).
    LinhaRetorno LeLinha();
    // 1-based number of the line read last.
    int NumeroLinha() const { return proxima_; }

    // What a line will look up. The reading fetches the items its lines will
    // look up in a few queries before the lines are read, not one query per
    // line; the lookups then answer from what was fetched, and a number not
    // announced is fetched when it is asked for.
    enum class Consulta { Nenhuma, Titulo, Transferencia };
    struct Anuncio {
        Consulta consulta = Consulta::Nenhuma;
        QString numero;
        // A bare number of a title that may be a transfer's: both are fetched.
        bool tambemTransferencia = false;
    };
    // From line primeira (0-based) to the end of the file.
    void Antecipa(int primeira, const std::function<Anuncio(const LinhaRetorno& linha)>& anuncioDaLinha);

    // Runs the work of the line read last; a conversion error names the line
    // (or says the file is empty) and the row being filled is dropped.
    void NaLinha(const std::function<void()>& trabalho);

    // Item lookups. A number that does not convert matches nothing; a database
    // error ends the reading.
    std::optional<ItemEncontrado> ItemTitulo(const QString& numero, bool comTitulo);
    std::optional<ItemEncontrado> ItemTransferencia(const QString& numero, bool comChave);
    // A bare item number (no transfer mark): a title item, or a transfer item
    // when no title has it and the line's amounts do not deny it. When an
    // item of each kind has it (settled ones too: the line may be the
    // settled one's), the line's amounts tell them apart: other than the
    // transfer's, a title's; the transfer's and not the title's payment
    // part's, the transfer's; else either. A line of a settled item gives
    // nothing. marcado: the file marks its transfers, so a bare number is a
    // title's. valores: the line's document and paid amounts, asked only
    // when needed.
    std::optional<ItemDaLinha> ItemSemMarca(const QString& numero, bool comChave, bool marcado,
                                            const std::function<std::pair<Currency, Currency>()>& valores);
    // Notes a row whose item cannot be told, for the warning at the end.
    void NotaAmbigua(const QString& numero);
    // Notes the line read last as one the reader did not read as a payment
    // (nor knows to skip), and why, for the warning at the end. Once a line.
    void NaoLida(const QString& motivo);
    // The same for a line whose item number is damaged or missing.
    void NumeroInvalido(const QString& numero);
    // Whether this file may settle the row's item: an item of a batch
    // recorded as sent, with its file, through the file's bank and, where
    // the file names it, from its account; or of a batch whose run was
    // interrupted after its file was written (said at the end). Any other
    // row is written "NÃO IDENTIFICADO", never settled, and its line named
    // with the reason at the end; the reader then writes no situation.
    // numero: the line's item number, as the row shows it.
    bool Identifica(const ItemEncontrado& item, const QString& numero);
    // Payment part by its tracking code, when none of its items is settled.
    std::optional<QString> ModalidadeRastreamento(const QString& codigo);
    // The item a line that names only the payment part answers: the part's
    // item still without an answer in a batch recorded as sent (or whose run
    // was interrupted after its file was written) through the file's bank,
    // the last sent; never one answered paid or refused. numero is "0" when
    // there is none. A line cannot tell which of the part's batches it
    // answers: anterior names the batch (and its file) before that one where
    // an item of the part was answered, empty when none was.
    struct ItemDaParcela {
        QString numero = QStringLiteral("0");
        QString anterior;
    };
    ItemDaParcela ItemSemRespostaDaParcela(const QString& modalidade);
    // Notes the line read last as a refusal that may answer an earlier batch
    // of the part (anterior, as ItemDaParcela says it), and so marks
    // nothing; named at the end.
    void RecusaDeLoteAnterior(const QString& codigo, const QString& anterior);

    // The grid row being filled.
    void NovaLinha(qint64 id);
    // Text into any column: cut to the column's width; a number column converts it.
    void Escreve(Coluna c, const QString& texto);
    void Escreve(Coluna c, Currency valor);
    void Escreve(Coluna c, const QDate& data);
    // A field of the line, as its bytes: a number column takes plain digits
    // without a text, and a text column shares the text of the row before
    // when the bytes are the same.
    void Escreve(Coluna c, QLatin1StringView campo);
    // The line's columns of the layout, as Faixa says.
    void Escreve(Coluna c, const LinhaRetorno& linha, Faixa f);
    void EscreveConta(const LinhaRetorno& linha, Faixa banco, Faixa agencia, Faixa digitoAgencia, Faixa conta,
                      Faixa digitoConta);
    void Limpa(Coluna c);
    // The column as the grid holds it.
    QString Le(Coluna c) const;
    // DATA_VENCIMENTO only when the text is a date other than zeros.
    void Vencimento(QLatin1StringView texto, FormatoData formato);
    // DATA_PAGAMENTO of an accepted payment; a text that is no date raises EConvertError.
    void Pagamento(QLatin1StringView texto, FormatoData formato);
    // What the row's occurrence columns IR1..IR5, as written, answer by the
    // table of the bank (its export's name, "itau") in the screen's mode.
    RespostaBanco Resposta(QLatin1StringView banco) const;
    // The row's situation by that answer: a payment made is "OK" with its
    // payment date, a scheduling "OK" with AGENDAMENTO 1 and its date, both
    // only with a date (nullopt: the line has none); a refusal "REJEITADO"
    // without a date, whether the line has one or not; a code no table names
    // gets no situation and is named at the end. agendamentoZero: the reader
    // writes AGENDAMENTO 0 on a payment made and a refusal.
    void Situacao(RespostaBanco resposta, std::optional<QLatin1StringView> dataPagamento, FormatoData formato,
                  bool agendamentoZero = false);
    // A payment made, or a refusal, was shown.
    bool PagamentoMostrado() const { return pagamentoMostrado_; }
    bool RecusaMostrada() const { return recusaMostrada_; }
    // BANCO/AGENCIA-DIGITO_AGENCIA/CONTA_CORRENTE-DIGITO_CONTA_CORRENTE
    void ResumoConta();
    // BANCO/FORNECEDOR
    void ResumoNome();
    void Grava();

    void Modo(int modo);
    void Legenda(const char* legenda);
    // Moves the grid to its first row and sets the process button; warns of
    // the rows whose item could not be told, and says so when no line was
    // an open item's (the button then stays off: nothing is left to settle).
    void Termina(bool habilitaProcessa);

private:
    LinhaRetorno linhaDoArquivo(int i);
    // Splits the open file into lines and checks what each holds by itself;
    // the first line's fault, if any, in falha.
    void divideLinhas(QString& falha, bool& vazio);
    void confereArquivo(const QString& falha, bool vazio);
    // The first line is this reader's file header (or none), not another
    // layout's or a remittance's.
    void confereCabecalho();
    [[noreturn]] void arquivoMudou(int linha);
    // The file refused: the grid emptied, the clerk told, a silent abort.
    [[noreturn]] void recusa(const QString& mensagem);
    void esvaziaGrade();
    void escreve(Coluna c, TField* f, QLatin1StringView campo);
    // The grid emptied for a reading that ends in error.
    void falhaDaLeitura();
    // comLiquidado: an item already settled is found too (marked so). A
    // number that is no item number is noted as such.
    std::optional<ItemEncontrado> localiza(BuscaDeItens::Lista lista, const QString& numero, bool comChave,
                                           bool comLiquidado = false);
    // A title item's payment part amount and document amount, when the
    // database has them (asked only to tell a bare number's kind).
    std::vector<Currency> valoresDaParcela(const QString& modalidade);
    // A summary column's parts as last joined, and their text.
    struct Resumo {
        std::vector<Variant> partes;
        QString texto;
    };
    void resume(Resumo& r, std::initializer_list<Coluna> colunas, std::u16string_view separadores);
    TF_Processar_Retorno& form_;
    int programa_;
    FormatoArquivo leiaute_;
    // The file stays open while it is read, a line at a time, each line
    // checked to read as it was split.
    QString nome_;
    std::unique_ptr<QFile> arquivo_;
    LinhasConferidas linhas_;
    QByteArray primeira_;
    int proxima_ = 0;
    int falhaNaLinha_ = -1;  // the first line found at fault while split
    int textoDepoisDoTrailer_ = -1;  // the line after the trailer, when text follows it
    bool trailerVisto_ = false;      // a line bearing the trailer's mark was split
    int ultimaComTexto_ = -1;        // the last line holding a byte above 0x20
    bool falhaDeControle_ = false;   // the first fault is a control byte
    TField* campos_[NumeroColunas] = {};
    bool controlesDesligados_ = false;
    std::unique_ptr<TQuery> qRastreamento_;
    BuscaDeItens busca_;
    // The text last made of each column, and the date last read for the
    // due date and for the payment date.
    TextoRepetido ultimos_[NumeroColunas];
    DataRepetida ultimasDatas_[2];
    const std::optional<QDate>& dataDaColuna(Coluna c, QLatin1StringView texto, FormatoData formato);
    Resumo resumoConta_, resumoNome_;
    // The grid row being filled, appended whole.
    TNewRecord registro_;
    int linhasGravadas_ = 0;
    // The rows whose item could not be told, and the first few lines and numbers.
    int numeroAmbiguas_ = 0;
    QStringList ambiguas_;
    // The line read last, and the item its last lookup found (with the line).
    LinhaRetorno atual_;
    struct AchadoDaLinha {
        BuscaDeItens::Lugar lugar;
        int linha = -1;
    };
    AchadoDaLinha achadoDaLinha_;
    // The lines not read as payments and the rows of an item already shown
    // (the first few, and how many).
    struct Notadas {
        int numero = 0;
        int ultimaLinha = -1;
        QStringList primeiras;
        void nota(int linha, const QString& texto);
        QString texto() const;
    };
    Notadas naoLidas_, repetidas_;
    // The lines whose codes no table of the bank names.
    Notadas desconhecidas_;
    bool pagamentoMostrado_ = false;
    bool recusaMostrada_ = false;
    void aceita(QLatin1StringView dataPagamento, FormatoData formato);
    void rejeita();
    // The conversion error of a field of the line read last, said in full.
    QString campoInvalido(const ECampoInvalido& e) const;
    // What the file says of where it comes from: its bank's code (digits,
    // no leading zeros; empty when it names none) and the paying account's
    // agency and number, when it names them.
    QString bancoDoArquivo_;
    std::optional<std::pair<QString, QString>> contaDoArquivo_;
    // The header's agency is blank, or its column 71 (the account's check
    // digit) is: the account may be written in another form.
    bool agenciaEmBranco_ = false, digitoEmBranco_ = false;
    // How many accounts of the company (codigo_empresa) of the bank, at the
    // agency given (empty: any), have the number given.
    int contasComONumero(const QString& empresa, const QString& agencia, const QString& conta);
    // Whether the batch's account (a row of v_lote_retorno, its number n,
    // agency and account as digits) is the header's in another form.
    bool outraFormaDaConta(const std::vector<Variant>& lote, const QString& n, const QString& agencia,
                           const QString& conta);
    // The forms of the header's account that matched a batch's, said once.
    QStringList formasDaConta_;
    // The company's identification the header names (digits without
    // leading zeros), when it names one.
    std::optional<QString> empresaDoArquivo_;
    void leOrigem();
    // What each batch met is to this file: empty when it may settle its
    // items, else why not; and the batches of interrupted runs met.
    struct Veredito {
        QString recusa;
        QString interrompido;  // the file of an interrupted run, or empty
    };
    QHash<qint64, Veredito> vereditos_;
    void julgaLotes(qint64 lote);
    // The rows not identified: their count, and the first lines with why.
    int numeroNaoIdentificadas_ = 0;
    QStringList naoIdentificadas_;
    QStringList interrompidos_;
    Notadas recusasAnteriores_;
};

}  // namespace retorno
