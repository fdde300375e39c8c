#pragma once
// The frame every CNAB 240 payment file shares: the file header, one lote per
// service purpose and payment method (its header, the detail records of its
// items, its trailer), the file trailer, and the numbering and counts the
// banks check. What differs between banks is the table TBancoCnab240: their
// records, which records an item gets, and where a detail carries its amount.
#include "platform/app/Currency.h"
#include "remittance/execucao/EstadoRemessa.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/layout/FontesRegistro.h"
#include "remittance/layout/FormatacaoRemessa.h"
#include "remittance/layout/LayoutRegistro.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TMemDataSet;

// What a record of the file is written from: the host's queries on their
// current rows and the writer's numbers at that moment.
struct ContextoCnab240 {
    const TDataSet* Parametro = nullptr;  // paying account (Q_Parametro)
    const TDataSet* Pagamento = nullptr;  // the batch (Q_Pagamento)
    const TDataSet* Lote = nullptr;       // the lote (Q_Lote)
    const TDataSet* Item = nullptr;       // the item (Q_Arquivo)
    // The lote's MODALIDADE_PAGAMENTO, read once when the frame opens the lote
    // (the lote's row does not move within it); unread in a context built by
    // hand or for a lote without the column.
    std::optional<QString> MetodoLote;
    QDateTime Agora;                      // the clock when the file is written

    qint64 NumeroRegistro = 0;        // of the detail record within its lote
    qint64 QtdeRegistrosLote = 0;     // lote header, details and lote trailer
    Currency TotalLote;
    Currency AcrescimosLote;          // additions of the lote's items
    Currency DeducoesLote;            // deductions of the lote's items
    QString QtdeLotes;                // QTDE_LOTES of the last lote, as read
    qint64 QtdeRegistrosArquivo = 0;  // every record, the file trailer included

    Currency ValorPagamento;      // what the item pays
    TAcrescimosDeducoes Valores;  // additions and deductions of the item
};

using RegistroCnab240 = layout::Registro<ContextoCnab240>;

// The records a CNAB 240 bank's file is made of, by name: each bank declares
// those it has, in one table, with the segment N of each tax modality.
enum class TabelaCnab240 : unsigned char {
    HeaderArquivo,
    HeaderLote,
    HeaderLoteCredito,
    HeaderLotePagamento,
    HeaderLoteTributo,
    TrailerLote,
    TrailerLoteCredito,
    TrailerLoteBoleto,
    TrailerLoteContas,
    TrailerLoteTributos,
    TrailerArquivo,
    SegmentoA,
    SegmentoADoc,
    SegmentoAOrdemPagamento,
    SegmentoAPix,
    SegmentoAQrCode,
    SegmentoAQrCodeDoBanco,
    SegmentoADoBanco,
    SegmentoADoBancoSemConta,
    SegmentoB,
    SegmentoBPix,
    SegmentoBQrCode,
    SegmentoBTributo,
    SegmentoBGare,
    SegmentoD,
    SegmentoI,
    SegmentoJ,
    SegmentoJPix,
    SegmentoJQrCode,
    SegmentoJ52,
    SegmentoJ52Pix,
    SegmentoJ52QrCode,
    SegmentoO,
    SegmentoW,
    SegmentoNComum,
    Darf,
    Gps,
    DarfSimples,
    Darj,
    Gare,
    Ipva,
    Dpvat,
    Licenciamento,
    Veiculo,
    Quantas,
};

// One bank's records, built once and never changed (a record keeps its
// compiled plan). A name the bank has no record for is a fault of the code
// that asks, not of the item.
class TabelasCnab240 {
public:
    struct Tabela {
        TabelaCnab240 Nome;
        RegistroCnab240 Registro;
    };
    struct SegmentoDaModalidade {
        const char16_t* Modalidade;
        TabelaCnab240 Nome;
    };
    TabelasCnab240(std::vector<Tabela> tabelas, std::vector<SegmentoDaModalidade> segmentosN = {});

    const RegistroCnab240& operator[](TabelaCnab240 nome) const
    {
        const signed char i = indice_[size_t(nome)];
        if (i < 0) [[unlikely]]
            semTabela(nome);
        return tabelas_[size_t(i)].Registro;
    }
    // The segment N of a tax modality; none for a modality the bank does
    // not pay as a tax.
    const RegistroCnab240* SegmentoN(const QString& modalidade) const;
    // Every record, in the order the bank declares them.
    std::vector<const RegistroCnab240*> Registros() const;

private:
    [[noreturn]] static void semTabela(TabelaCnab240 nome);

    std::vector<Tabela> tabelas_;
    std::vector<SegmentoDaModalidade> segmentosN_;
    std::array<signed char, size_t(TabelaCnab240::Quantas)> indice_;
};

// The records of one item, first and further, in the order they are written.
struct TRegistrosDoItem {
    std::array<const RegistroCnab240*, 4> Registros{};
    int Quantidade = 0;

    TRegistrosDoItem() = default;
    TRegistrosDoItem(std::initializer_list<const RegistroCnab240*> r)
    {
        for (const RegistroCnab240* p : r)
            if (p)
                Registros[Quantidade++] = p;
    }
    bool vazio() const { return Quantidade == 0; }
};

// One bank's CNAB 240 file, as data for the frame.
struct TBancoCnab240 {
    // The bank's records; the file header and trailer are its HeaderArquivo
    // and TrailerArquivo.
    const TabelasCnab240& (*Tabelas)();
    const RegistroCnab240& (*HeaderLote)(const ContextoCnab240&);
    const RegistroCnab240& (*TrailerLote)(const ContextoCnab240&);
    // The amount to pay and the additions and deductions of the current item.
    void (*ValoresDoItem)(ContextoCnab240&);
    // The records of the current item (the lote's method decides); none when
    // the file has no record for it, which the writer's validation refuses.
    TRegistrosDoItem (*RegistrosDoItem)(const ContextoCnab240&);
    // Where a detail record carries the amount the lote trailer adds up.
    std::optional<TPosicoes> (*ValorDoDetalhe)(QStringView registro);
    // Where the lote trailer states its total.
    TPosicoes TotalDoLote{24, 41};
    // The records of one item share its number (else each record has its own).
    bool NumeroPorItem = false;
    // The lote header goes in front of the lote's first detail record (else it
    // opens the lote at once): a lote whose items got no record has none.
    bool HeaderLoteNoPrimeiroDetalhe = false;
    // That lote header reads nothing of its first item but what the lote has
    // of it (FINALIDADE_DOC and MODALIDADE_PAGAMENTO, the same for every item
    // of the lote), so what it refuses is the same for all of them.
    bool HeaderLoteLeSoOLote = false;
};

// Writes the records of one file to a destination, counting into a run's
// state. It knows nothing of the database: the host's queries are read on
// their current rows, so a lote's items can come from anywhere (the benchmarks
// write from memory).
class TArquivoCnab240 {
public:
    TArquivoCnab240(const TBancoCnab240& Banco, TSaidaRemessa& Saida, TRemessaEstado& Estado, const TDataSet& Parametro,
                    const TDataSet& Pagamento, const QDateTime& Agora);

    // A lote: the file header before the first one, the lote header, every item
    // of Itens in order and the lote trailer.
    void EscreveLote(const TDataSet& Lote, TDataSet& Itens);
    // The file trailer, with QTDE_LOTES of the lote query's row (none when the
    // query is empty or not given).
    void EscreveTrailer(const TDataSet* Lote);

private:
    enum class Tipo { Controle, HeaderLote, PrimeiroDoItem, OutroDoItem };
    void conta(Tipo tipo);
    void grava(const RegistroCnab240& registro);

    const TBancoCnab240& banco_;
    TSaidaRemessa& saida_;
    TRemessaEstado& estado_;
    ContextoCnab240 c_;
    bool headerGravado_ = false;
    QString linha_;  // one buffer for every record
};

// A CNAB 240 writer: the lotes of Q_Lote, each with its items reloaded from
// the items query, and the trailer check on the written file. A bank adds its
// table, its policy row and its own rules.
class TEscritorCnab240 : public TEscritorRemessa {
public:
    virtual const TBancoCnab240& Banco() const = 0;
    void AposRecarga(TExecucaoRemessa& execucao) override;
    void Escreve(TExecucaoRemessa& execucao) override;
    QStringList VerificaArquivo(const QString& caminho) override;
};

class TMemDataSet;

// What a CNAB 240 writer checks an item against before a byte is written: the
// run's paying account, batch and clock, and the lote the item would go in, so
// that its records can be rendered.
class TValidacaoCnab240 {
public:
    TValidacaoCnab240();
    ~TValidacaoCnab240();
    void Contexto(const TDataSet* Parametro, const TDataSet* Pagamento, const QDateTime& Agora);
    void Contexto(TExecucaoRemessa& Execucao);
    // The item as the first record of a lote of its service type and of
    // Metodo.
    ContextoCnab240 DoItem(const TDataSet& Item, const QString& Metodo);
    const ContextoCnab240& Base() const { return c_; }

private:
    ContextoCnab240 c_;
    std::unique_ptr<TMemDataSet> lote_;
};

// A CNAB 240 writer whose rules render the item's records before a byte is
// written: the run's paying account, batch and clock are taken after the
// reload (tests set them directly).
class TEscritorCnab240Validado : public TEscritorCnab240 {
public:
    void AposRecarga(TExecucaoRemessa& execucao) override;
    void Contexto(const TDataSet* Parametro, const TDataSet* Pagamento, const QDateTime& Agora);
    // CNPJ_FAVORECIDO when a record of the item's method carries it.
    QString DocumentoDoFavorecido(const TDataSet& item) override;

protected:
    // Each field of the item's records (as the first of a lote of Metodo)
    // that its values would widen, as the message that refuses it: a number,
    // code or amount is never cut. None before the run's context is set, or
    // for an amount the run refuses already.
    QStringList NaoCabem(const TDataSet& item, const QString& metodo);
    // Each field of the file header and of the lote header an item of Metodo
    // goes in that the paying account's own values (agency, account, CNPJ,
    // agreement) would widen, as the message that refuses it, naming the
    // batch and its account: each message once in a run, with the first item
    // that meets it.
    //
    // And the lote of the file the item goes in (its service purpose and
    // method), counted item by item: the message that refuses the batch, once,
    // with the item that takes the lote past what the five digits of the
    // record number hold.
    QStringList CabecalhosQueNaoCabem(const TDataSet& item, const QString& metodo);
    TValidacaoCnab240 validacao_;

private:
    // The fields of the headers that do not fit, before they name the batch.
    QStringList cabecalhosDoItem(const TDataSet& item, const QString& metodo);
    // The item counted into its lote (Lote: its purpose and method), and the
    // refusal when it takes the lote past the record numbers' five digits.
    std::optional<QString> loteQueNaoCabe(const TDataSet& item, const QString& metodo, const QString& lote);
    QSet<QString> cabecalhosRecusados_;
    // The headers' refusals by the lote's purpose and method, for a bank
    // whose lote header reads no item: they are the same for every item of
    // the lote.
    QHash<QString, QStringList> cabecalhosDoLote_;
    // The numbers the items counted so far take in each lote of the file.
    QHash<QString, qint64> numerosDoLote_;
};

// Pieces the banks' tables are made of: the field sources and treatments of
// every layout (FontesRegistro.h) for the frame's context, and the frame's own.
namespace cnab240 {

using C = ContextoCnab240;
using F = layout::Campos<C>;
using T = TabelaCnab240;
using Campos = std::vector<layout::Campo<C>>;

using fontes::Codigo;
using fontes::CodigoRU;
using fontes::Corta;
using fontes::CortaRU;
using fontes::Digitos;
using fontes::DigitosCorta;
using fontes::DigitosInteiros;
using fontes::Inteiro;
using fontes::InteiroU;
using fontes::Nome;
using fontes::RCortaU;
using fontes::RU;
using fontes::U;

using fontes::AnexaNumero;
using fontes::caractere;
using fontes::data;
using fontes::dinheiro;
using fontes::em;
using fontes::momento;
using fontes::numero;
using fontes::NumeroIgual;
using fontes::texto;
using fontes::tipoPessoa;

// The sources bound to the frame's context, by the names its tables use.
inline constexpr auto param = &fontes::param<C>;
inline constexpr auto item = &fontes::item<C>;
inline constexpr auto parteBoleto = &fontes::parteBoleto<C>;
inline constexpr auto lote = &fontes::lote<C>;
inline constexpr auto constante = &fontes::constante<C>;
inline constexpr auto centavosItem = &fontes::centavosItem<C>;
inline constexpr auto dataItem = &fontes::dataItem<C>;
inline constexpr auto dataPagamento = &fontes::dataPagamento<C>;
inline constexpr auto numeroRegistro = &fontes::numeroRegistro<C>;
inline constexpr auto pessoa = &fontes::pessoa<C>;
inline constexpr auto aparado = &fontes::itemAparado<C>;
inline constexpr auto numeroDaEmpresa = &fontes::numeroDaEmpresa<C>;
inline constexpr auto digitosSignificativos = &fontes::digitosSignificativos<C>;
inline constexpr auto caractereDoItem = &fontes::caractereDoItem<C>;
inline constexpr auto casaDoDigito = &fontes::casaDoDigito<C>;
inline constexpr auto casaDoDigitoDaConta = &fontes::casaDoDigitoDaConta<C>;
inline constexpr auto digitosDoCep = &fontes::digitosDoCep<C>;
inline constexpr auto zeros = &fontes::zeros<C>;
inline constexpr auto Zeros = &fontes::Zeros<C>;
inline F::Fonte centavos(int largura, Currency (*valor)(const C&)) { return fontes::centavos<C>(largura, valor); }
inline F::Fonte primeiro(F::Fonte fonte, int i = 0) { return fontes::primeiro<C>(std::move(fonte), i); }

// The lote's MODALIDADE_PAGAMENTO: as read when the lote was opened, else from
// the lote's row.
QString metodoDoLote(const C& c);

// The clearing code of an item: the part's, as stored (a DOC is refused
// before the file is written); a transfer under method 03, DOC or TED by its
// code, has no part to store one and goes as a TED ("018") to another bank
// than the file's (BancoDoArquivo).
QString CamaraDoItem(const C& c, QStringView BancoDoArquivo);

// Where the first record of an item carries its payment, in the FEBRABAN
// segments: A 120-134, J 153-167 (J-52, blank in position 15, carries none),
// N 96-110, O 108-122; the further records carry none.
std::optional<TPosicoes> ValorDoDetalhe(QStringView registro);

Currency pagamento(const C& c);
Currency acrescimos(const C& c);
Currency deducoes(const C& c);
// The document value: what the payment less its additions plus its
// deductions settles (the face value of a boleto, the principal of a tax).
Currency valorDocumento(const C& c);

// Each field of an item's records that its values would widen, as the
// message that refuses the item: the field, its positions and record, and
// how many characters it got for how many; and each whose text has a
// character the file's code page lacks, naming it.
QStringList CamposQueNaoCabem(const TRegistrosDoItem& registros, const C& c);
// Those of one record with one text for every field ("%1" the field, "%2"
// and "%3" its positions), and the values the file's code page cannot carry,
// as fontes::ValoresQueNaoCabem gives them.
QStringList ValoresQueNaoCabem(const RegistroCnab240& registro, const C& c, const QString& mensagem);

// A record of 240 positions.
RegistroCnab240 Registro(const char* nome, Campos campos);
// A record from its first positions and the rest.
RegistroCnab240 ComInicio(const char* nome, Campos inicio, Campos resto);
Campos Junta(Campos a, Campos b);

// Positions 1-14 of a detail record: bank, lote, record type 3, record number
// and segment.
Campos InicioDetalhe(layout::Campo<C> banco, const char* segmento);
// Positions 1-8 of a control record: bank, lote ("0000" and "9999" for the file
// records) and record type.
Campos InicioControle(layout::Campo<C> banco, const char* tipo);
// Positions 143-222 of the FEBRABAN lote header: the company's address,
// its number (173-177) as the bank asks it (blanks or zeros), complement,
// city, CEP and state.
Campos EnderecoDaEmpresa(layout::Campo<C> numero);
// Positions 1-29 of the file trailer most banks share: bank, "9999", "9",
// blanks, QTDE_LOTES and the file's record count.
Campos InicioTrailerArquivo(layout::Campo<C> banco);

}  // namespace cnab240
