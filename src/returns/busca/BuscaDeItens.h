#pragma once
// The item lookups of a return's reading. The numbers its lines will look up
// are announced before the lines are read and fetched a few queries at a
// time, not one query per line, sent ahead while the lines are read; each
// line's lookup then answers from what was fetched, and a number not
// announced is fetched when it is asked for.
#include "platform/app/BigBuffer.h"
#include "platform/app/Currency.h"
#include "platform/db/Database.h"
#include "platform/db/Variant.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace retorno {

// What a lookup found: the title (or transfer) key and the payment part, as
// decimal texts; empty when the query does not select them.
struct ItemEncontrado {
    QString titulo;
    QString modalidade;
    // A transfer's amount, when the database has it.
    std::optional<Currency> valor;
    // The item's batch (0: none), and whether the item is already settled.
    qint64 lote = 0;
    bool liquidado = false;
};

// The rows a block of item lookups gives (the number, then the title or
// transfer key and, for titles, the payment part), for the numbers of Bloco
// by the lookup's SQL (its "$1" the numbers as an array).
// The rows lie one after another, colunas values each.
struct LinhasAchadas {
    int colunas = 0;
    std::vector<Variant> valores;
};
using BuscaDeBloco = std::function<LinhasAchadas(const QString& sql, const QStringList& Bloco)>;
// Answers the lookups in place of the database while set, as the benchmark
// that reads without one does; gives the one set before.
BuscaDeBloco DefineBuscaDeBloco(BuscaDeBloco busca);
// The one set (empty: the database answers).
const BuscaDeBloco& BuscaDeBlocoDefinida();

// The lookups of one reading, among the title items and among the transfer
// items.
class BuscaDeItens {
public:
    enum class Lista : std::uint8_t { Titulos, Transferencias };

    // marca: what each lookup's select carries after its columns (the host's
    // program, as the reading's other statements carry it). falha: what the
    // reading does before the error of a lookup sent ahead is raised.
    BuscaDeItens(const QString& marca, std::function<void()> falha);
    ~BuscaDeItens();
    BuscaDeItens(const BuscaDeItens&) = delete;
    BuscaDeItens& operator=(const BuscaDeItens&) = delete;

    // A number a line will look up, in the lines' order; linhas: how many
    // lines are left, this one included (most lines are details of one
    // kind). A text that is no item number is not announced.
    void Anuncia(Lista lista, const QString& numero, size_t linhas);
    // After the last announcement: the numbers' lookups are sent to the
    // database a block at a time, or made now inside a transaction.
    void Adianta();

    // Where a number looked up is kept, for Mostra.
    struct Lugar {
        Lista lista = Lista::Titulos;
        int indice = -1;
    };
    struct Resposta {
        // The text is no item number (a blank within, a sign): nothing was
        // looked up.
        bool invalido = false;
        // The open item that has the number (or a settled one, when asked).
        std::optional<ItemEncontrado> item;
        Lugar lugar;
    };
    // A number's item, from what was fetched or, for a number not announced
    // (or announced and dropped), by a query of its own; a database error
    // ends the reading.
    Resposta Procura(Lista lista, const QString& numero, bool comLiquidado);
    // A row of the reading is of the item found at lugar: whether one was
    // before.
    bool Mostra(Lugar lugar);
    // The batches of the items found since asked last (titles', then
    // transfers'), each once mostly.
    std::vector<qint64> Lotes();

    // The blocks sent ahead and not yet read are read and left: no line
    // asks for them, and the session is free. Their numbers are fetched
    // again if asked for.
    void Descarta() noexcept;

private:
    // An item number by its value (at most 20 digits): the last 19 digits
    // and those before them.
    struct ChaveItem {
        quint64 alto = 0;
        quint64 baixo = 0;
        friend bool operator==(ChaveItem a, ChaveItem b) { return a.alto == b.alto && a.baixo == b.baixo; }
    };
    // A number announced or asked for: fetched or not yet, and what its
    // lookup found (nothing when no open item has it). A reading holds one per
    // line: what was found is kept as numbers (the keys are whole numbers and
    // the amount is exact), and only a key of another form as its text, apart.
    struct Busca {
        quint64 baixo = 0;  // the number's key (ChaveItem), its digit before the last 19 in alto
        qint64 titulo = 0;
        // The payment part; with kComValor, a transfer's (whose part is 0)
        // amount as a Currency's raw units.
        qint64 modalidade = 0;
        qint64 lote = 0;     // the item's batch
        quint32 aparte = 0;  // the place in achadosAparte when kAparte
        std::uint8_t alto = 0;
        std::uint8_t estado = 0;
        // kMostrado: a row of this reading was of the item.
        static constexpr std::uint8_t kBuscado = 1, kAchado = 2, kComValor = 4, kAparte = 8, kMostrado = 16,
                                      kLiquidado = 32;
        static Busca De(ChaveItem chave) { return {chave.baixo, 0, 0, 0, 0, std::uint8_t(chave.alto), 0}; }
        ChaveItem chave() const { return {alto, baixo}; }
        bool buscado() const { return estado & kBuscado; }
        bool achado() const { return estado & kAchado; }
    };
    // Numbers to their places in a list of Buscas (each number's key is
    // its Busca's): open addressing, each number found in the place its hash
    // gives or in the next ones. An entry is only the place, four bytes: an
    // index of a large file is a few megabytes the kernel clears.
    class IndiceDeChaves {
    public:
        void Reserva(size_t numeros, const Busca* buscas);
        // The number's place, or -1.
        int Lugar(ChaveItem chave, const Busca* buscas) const;
        // The number's place; a new number takes lugarNovo (the place its
        // Busca is about to take: it is not read before).
        int LugarOuNovo(ChaveItem chave, int lugarNovo, const Busca* buscas);
        bool Vazio() const { return tomadas_ == 0; }
        // Gives its memory back.
        void Libera() { *this = IndiceDeChaves(); }

    private:
        size_t inicio(ChaveItem chave) const;
        // The entry of the number, or the free one where it would go.
        size_t sonda(ChaveItem chave, const Busca* buscas) const;
        void cresce(size_t numeros, const Busca* buscas);
        // The place plus one; 0: free. A power of two, at most half taken.
        std::vector<int, BigAllocator<int>> entradas_;
        size_t tomadas_ = 0;
        int bits_ = 0;
    };
    // Places in an Antecipados' buscas.
    using Pedidos = std::vector<int, BigAllocator<int>>;
    // The lines ask in the order they announced, and a query answers in the
    // order it was asked, mostly: each is first tried at the place that
    // order gives, and only then looked up by its number.
    struct Antecipados {
        std::vector<Busca, BigAllocator<Busca>> buscas;
        IndiceDeChaves indice;  // places in buscas
        // The numbers not yet fetched, each once, by their places in buscas.
        Pedidos pedidosBuscas;
        // The announcements in the lines' order, and the next one.
        std::vector<int, BigAllocator<int>> ordem;
        size_t proxima = 0;
        int deChave(ChaveItem chave);
        // The number's place, or -1.
        int lugar(ChaveItem chave);
        // Once the lines' numbers are fetched the index goes (the lines
        // ask in their order), and is built again if a line asks otherwise.
        void refazIndice();
        // What was found for the numbers whose keys are not plain whole numbers.
        std::vector<ItemEncontrado> achadosAparte;
        // The batches of the items found, each once (mostly the same one
        // row after row), for Lotes.
        std::vector<qint64> lotes;
        void notaLote(qint64 lote)
        {
            if (lotes.empty() || lotes.back() != lote)
                lotes.push_back(lote);
        }
        // Keeps what a lookup found in b.
        void guarda(Busca& b, ItemEncontrado item);
        ItemEncontrado achado(const Busca& b) const;
    };
    // (Of a text or of the bytes a query gave.)
    template <class Vista>
    static std::optional<ChaveItem> chaveDe(Vista numero);
    // The key of digits in chaveDe's form, already checked.
    template <class Vista>
    static ChaveItem chaveDosDigitos(Vista numero);
    // The key of an item number as a line gives it (DigitosDoItem's rules).
    static std::optional<ChaveItem> chaveDoItem(QStringView numero);
    // The number's text as chaveDe reads it.
    static QString textoDaChave(ChaveItem chave);
    // The number's place in buscas (nothing when it is no item number);
    // one not yet known is to be fetched.
    std::optional<int> anuncia(Antecipados& a, const QString& numero);
    // A list's lookup: by the block's numbers, or by the range they lie in
    // when they lie close together (faixaDoBloco).
    struct SqlDaLista {
        QString lista, faixa;
        QByteArray listaUtf8, faixaUtf8;
    };
    Antecipados& daLista(Lista lista) { return lista == Lista::Titulos ? titulos_ : transferencias_; }
    const SqlDaLista& sqlDaLista(Lista lista) const
    {
        return lista == Lista::Titulos ? sqlTitulos_ : sqlTransferencias_;
    }
    // The lookups of a's numbers not yet fetched, now.
    void busca(Antecipados& a, const SqlDaLista& sql);
    class Achados;
    static QStringList textosDoBloco(const Antecipados& a, const int* lugares, int n);
    // The least and the greatest of a block's numbers, when at least every
    // other number between them is one of the block's.
    static std::optional<std::pair<ChaveItem, ChaveItem>> faixaDoBloco(const Antecipados& a, const int* lugares,
                                                                       int n);
    // What a block's lookup found kept; a lookup by range brings numbers the
    // block did not ask, which soDoBloco leaves out.
    static void guardaResultado(Antecipados& a, const int* lugares, int n, const PGresult* res, bool soDoBloco);
    // One block's lookup as a statement of the session's, and what it found kept.
    static void buscaNoBanco(TDatabase& db, Antecipados& a, const SqlDaLista& sql, const int* lugares, int n);
    // The lookups of the lists' numbers not yet fetched, sent ahead a block
    // at a time (or fetched now when the session cannot take them so).
    void adianta(std::initializer_list<std::pair<Antecipados*, const SqlDaLista*>> listas);
    struct Adiantado {
        Antecipados* de;
        const SqlDaLista* sql;
        std::shared_ptr<const Pedidos> pedidos;  // de's, shared by its blocks
        int inicio = 0, n = 0;                   // the block's: places in de->buscas, as asked
        bool porFaixa = false;                   // as sent
        const int* lugares() const { return pedidos->data() + inicio; }
    };
    std::deque<Adiantado> adiantados_;  // the first is sent when noAr_ or recebido_
    bool noAr_ = false;
    TPgResult recebido_;  // of the first, read and not yet kept
    QPointer<TDatabase> dbAdiantado_;
    PGconn* conexaoAdiantada_ = nullptr;  // the blocks are sent on
    int perguntas_ = 0;
    void enviaProximo();
    // The blocks not yet sent, each now as a statement of the session's.
    void buscaOsAdiantados();
    // Reads the block sent (the session's hook: it throws nothing).
    void recebe() noexcept;
    // Keeps what the first block found; a failed lookup ends the reading.
    void guardaRecebido();
    // Blocks in order until the number at onde is fetched or none of a's is left.
    void recolhe(const Antecipados& a, int onde);
    // The block sent, when answered, and the next one sent.
    void recolheProntos();
    static SqlDaLista sqlDe(const QString& colunas, const QString& tabela, const QString& chave);

    std::function<void()> falha_;
    Antecipados titulos_, transferencias_;
    // Built once for the reading.
    const SqlDaLista sqlTitulos_, sqlTransferencias_;
};

}  // namespace retorno
