#include "returns/busca/BuscaDeItens.h"

#include "platform/app/Digitos.h"
#include "platform/db/DataSet.h"
#include "returns/busca/Chaves.h"

#include <zorva/errors.h>

#include <libpq-fe.h>

#include <algorithm>
#include <utility>

namespace retorno {

// Open items among the announced numbers, a block of numbers per query, read
// straight from the result (the rows are only looked at once).

namespace {
BuscaDeBloco& buscaDeBloco()
{
    static BuscaDeBloco busca;
    return busca;
}
}  // namespace

BuscaDeBloco DefineBuscaDeBloco(BuscaDeBloco busca)
{
    std::swap(buscaDeBloco(), busca);
    return busca;
}

const BuscaDeBloco& BuscaDeBlocoDefinida() { return buscaDeBloco(); }

BuscaDeItens::BuscaDeItens(const QString& marca, std::function<void()> falha)
    : falha_(std::move(falha)),
      sqlTitulos_(sqlDe(
          QStringLiteral("select sequencial_item_pagamento, sequencial_titulo_pagar, id_titulo_pagar_modalidade, null,"
                         " sequencial_pagamento, retorno is not distinct from 'O'")
              + marca,
          QStringLiteral("zorva_fin.item_pagamento_eletronico"), QStringLiteral("sequencial_item_pagamento"))),
      sqlTransferencias_(sqlDe(QStringLiteral("select id_item_pagamento_transf, id_item_pagamento_transf, 0, valor,"
                                              " sequencial_pagamento, retorno is not distinct from 'O'")
                                   + marca,
                               QStringLiteral("zorva_fin.item_pagamento_transferencia"),
                               QStringLiteral("id_item_pagamento_transf")))
{
}

// A lookup sent ahead is read before the session is anyone else's.
BuscaDeItens::~BuscaDeItens() { Descarta(); }

template <class Vista>
std::optional<BuscaDeItens::ChaveItem> BuscaDeItens::chaveDe(Vista numero)
{
    // Only a number in DigitosDoItem's form: another text of the same value
    // names no item.
    if (numero.size() > 20 || !SoDigitos(numero) || (numero.size() > 1 && numero[0] == u'0'))
        return std::nullopt;
    return chaveDosDigitos(numero);
}

template <class Vista>
BuscaDeItens::ChaveItem BuscaDeItens::chaveDosDigitos(Vista numero)
{
    const qsizetype corte = std::max<qsizetype>(0, numero.size() - 19);
    ChaveItem c;
    for (qsizetype i = 0; i < corte; ++i)
        c.alto = c.alto * 10 + (numero[i].unicode() - u'0');
    for (qsizetype i = corte; i < numero.size(); ++i)
        c.baixo = c.baixo * 10 + (numero[i].unicode() - u'0');
    return c;
}

std::optional<BuscaDeItens::ChaveItem> BuscaDeItens::chaveDoItem(QStringView numero)
{
    // DigitosDoItem's digits are the number in chaveDe's form.
    const std::optional<QStringView> n = DigitosDoItem(numero);
    if (!n)
        return std::nullopt;
    return chaveDosDigitos(*n);
}

QString BuscaDeItens::textoDaChave(ChaveItem chave)
{
    // The number's digits without leading zeros, as chaveDe read them.
    char16_t digitos[20];
    int n = 20;
    quint64 baixo = chave.baixo;
    do {
        digitos[--n] = char16_t(u'0' + baixo % 10);
        baixo /= 10;
    } while (baixo != 0);
    if (chave.alto != 0) {
        // The last 19 digits in full, then the one before them.
        while (n > 1)
            digitos[--n] = u'0';
        digitos[0] = char16_t(u'0' + chave.alto);
        n = 0;
    }
    return QString(reinterpret_cast<const QChar*>(digitos + n), 20 - n);
}

size_t BuscaDeItens::IndiceDeChaves::inicio(ChaveItem chave) const
{
    // A multiplicative hash of the number less its last four bits, whose
    // high bits pick a run of 16 places; the last four bits are the place in
    // the run. A file's numbers mostly follow one another, so a line's
    // number lies beside the one before it in memory, while the runs spread
    // over the whole index.
    const quint64 h = (chave.baixo >> 4) * 0x9E3779B97F4A7C15ull ^ (chave.alto + 1) * 0xC2B2AE3D27D4EB4Full;
    return size_t((h >> (64 - bits_)) & ~size_t(15)) | size_t(chave.baixo & 15);
}

void BuscaDeItens::IndiceDeChaves::Reserva(size_t numeros, const Busca* buscas)
{
    if (2 * numeros > entradas_.size())
        cresce(numeros, buscas);
}

void BuscaDeItens::IndiceDeChaves::cresce(size_t numeros, const Busca* buscas)
{
    int bits = 4;
    while ((size_t(1) << bits) < 2 * numeros)
        ++bits;
    std::vector<int, BigAllocator<int>> antigas(size_t(1) << bits);
    antigas.swap(entradas_);
    bits_ = bits;
    for (const int e : antigas) {
        if (e != 0)
            entradas_[sonda(buscas[e - 1].chave(), buscas)] = e;
    }
}

size_t BuscaDeItens::IndiceDeChaves::sonda(ChaveItem chave, const Busca* buscas) const
{
    const size_t mascara = entradas_.size() - 1;
    size_t i = inicio(chave);
    while (entradas_[i] != 0 && !(buscas[entradas_[i] - 1].chave() == chave))
        i = (i + 1) & mascara;
    return i;
}

int BuscaDeItens::IndiceDeChaves::Lugar(ChaveItem chave, const Busca* buscas) const
{
    return entradas_.empty() ? -1 : entradas_[sonda(chave, buscas)] - 1;
}

int BuscaDeItens::IndiceDeChaves::LugarOuNovo(ChaveItem chave, int lugarNovo, const Busca* buscas)
{
    if (2 * (tomadas_ + 1) > entradas_.size())
        cresce(std::max<size_t>(2 * tomadas_, tomadas_ + 1), buscas);
    int& e = entradas_[sonda(chave, buscas)];
    if (e == 0) {
        e = lugarNovo + 1;
        ++tomadas_;
    }
    return e - 1;
}

void BuscaDeItens::Antecipados::refazIndice()
{
    if (!indice.Vazio() || buscas.empty())
        return;
    indice.Reserva(buscas.size(), buscas.data());
    for (size_t i = 0; i < buscas.size(); ++i)
        indice.LugarOuNovo(buscas[i].chave(), int(i), buscas.data());
}

int BuscaDeItens::Antecipados::lugar(ChaveItem chave)
{
    refazIndice();
    return indice.Lugar(chave, buscas.data());
}

void BuscaDeItens::Antecipados::guarda(Busca& b, ItemEncontrado item)
{
    const std::optional<qint64> titulo = InteiroExato(QStringView(item.titulo)),
                                modalidade = InteiroExato(QStringView(item.modalidade));
    b.estado |= Busca::kAchado;
    if (item.liquidado)
        b.estado |= Busca::kLiquidado;
    b.lote = item.lote;
    notaLote(item.lote);
    if (!titulo || !modalidade || (item.valor && *modalidade != 0)) {
        b.estado |= Busca::kAparte;
        b.aparte = quint32(achadosAparte.size());
        achadosAparte.push_back(std::move(item));
        return;
    }
    b.titulo = *titulo;
    b.modalidade = *modalidade;
    if (item.valor) {
        b.estado |= Busca::kComValor;
        b.modalidade = item.valor->raw();
    }
}

ItemEncontrado BuscaDeItens::Antecipados::achado(const Busca& b) const
{
    if (b.estado & Busca::kAparte)
        return achadosAparte[b.aparte];
    const bool liquidado = b.estado & Busca::kLiquidado;
    if (b.estado & Busca::kComValor)
        return ItemEncontrado{QString::number(b.titulo), QStringLiteral("0"), Currency::fromRaw(b.modalidade), b.lote,
                              liquidado};
    return ItemEncontrado{QString::number(b.titulo), QString::number(b.modalidade), std::nullopt, b.lote, liquidado};
}

int BuscaDeItens::Antecipados::deChave(ChaveItem chave)
{
    refazIndice();
    const int onde = indice.LugarOuNovo(chave, int(buscas.size()), buscas.data());
    if (onde == int(buscas.size()))
        buscas.push_back(Busca::De(chave));
    return onde;
}

std::optional<int> BuscaDeItens::anuncia(Antecipados& a, const QString& numero)
{
    const std::optional<ChaveItem> chave = chaveDoItem(numero);
    if (!chave)
        return std::nullopt;
    const size_t antes = a.buscas.size();
    const int onde = a.deChave(*chave);
    if (a.buscas.size() != antes)
        a.pedidosBuscas.push_back(onde);
    return onde;
}

// What the rows of one block's lookup found, for its numbers (places in
// buscas, in the order asked): each row goes to its number, first tried at
// the place that order gives; a block answered in another order is looked up
// among its own numbers, sorted once.
class BuscaDeItens::Achados {
public:
    Achados(Antecipados& a, const int* lugares, int n, bool soDoBloco = false)
        : a_(a), lugares_(lugares), n_(n), soDoBloco_(soDoBloco)
    {
    }

    void Linha(const Variant& chave, const Variant& titulo, const Variant* modalidade, const Variant* valor,
               const Variant* lote = nullptr, const Variant* liquidado = nullptr)
    {
        // The number as TextoDaChave gives it, read in the text itself.
        std::optional<ChaveItem> c;
        if (VarTypeId(chave) == QMetaType::QString) {
            c = chaveDe(SemDecimais(*static_cast<const QString*>(chave.constData())));
        } else {
            c = chaveDe(QStringView(TextoDaChave(chave)));
        }
        if (!c)
            return;  // no number a line can name
        const int onde = lugar(*c);
        if (onde < 0)
            return;  // a number of the range the block did not ask
        Busca& b = a_.buscas[size_t(onde)];
        if (b.achado())
            return;  // the first row, as the single lookup takes it
        ItemEncontrado item{TextoDaChave(titulo), modalidade ? TextoDaChave(*modalidade) : QStringLiteral("0"),
                            std::nullopt};
        if (valor && !VarIsNull(*valor))
            item.valor = Currency::parse(VarToStr(*valor));
        if (lote && !VarIsNull(*lote))
            item.lote = InteiroExato(QStringView(TextoDaChave(*lote))).value_or(0);
        if (liquidado) {
            item.liquidado = VerdadeiroDoBanco(VarToStr(*liquidado));
        }
        a_.guarda(b, std::move(item));
    }
    // A row of whole numbers, as the titles' lookup gives them: what
    // Linha keeps of the same texts, without them.
    void Inteiros(ChaveItem chave, qint64 titulo, qint64 modalidade, qint64 lote, bool liquidado)
    {
        const int onde = lugar(chave);
        if (onde < 0)
            return;
        Busca& b = a_.buscas[size_t(onde)];
        if (b.achado())
            return;
        b.estado |= liquidado ? Busca::kAchado | Busca::kLiquidado : Busca::kAchado;
        b.titulo = titulo;
        b.modalidade = modalidade;
        b.lote = lote;
        a_.notaLote(lote);
    }
    // Nothing found for the numbers no row had.
    void Fim()
    {
        for (int k = 0; k < n_; ++k)
            a_.buscas[size_t(lugares_[k])].estado |= Busca::kBuscado;
    }

private:
    struct Ordenado {
        quint64 alto, baixo;
        int lugar;
        int k;  // in lugares_
        bool operator<(const Ordenado& o) const { return alto != o.alto ? alto < o.alto : baixo < o.baixo; }
    };
    int lugar(ChaveItem c)
    {
        if (esperado_ < n_ && a_.buscas[size_t(lugares_[esperado_])].chave() == c)
            return lugares_[esperado_++];
        if (ordenados_.empty() && n_ > 0) {
            ordenados_.reserve(size_t(n_));
            for (int k = 0; k < n_; ++k) {
                const ChaveItem d = a_.buscas[size_t(lugares_[k])].chave();
                ordenados_.push_back({d.alto, d.baixo, lugares_[k], k});
            }
            std::sort(ordenados_.begin(), ordenados_.end());
        }
        const Ordenado procurado{c.alto, c.baixo, 0, 0};
        const auto i = std::lower_bound(ordenados_.begin(), ordenados_.end(), procurado);
        if (i != ordenados_.end() && i->alto == c.alto && i->baixo == c.baixo) {
            // The rows after it mostly follow the order asked from there
            // (the numbers a query found none for are skipped).
            esperado_ = i->k + 1;
            return i->lugar;
        }
        return soDoBloco_ ? -1 : a_.deChave(c);  // a number the block did not ask
    }
    Antecipados& a_;
    const int* lugares_;
    int n_;
    bool soDoBloco_;
    int esperado_ = 0;
    std::vector<Ordenado> ordenados_;
};

namespace {

constexpr int NumerosPorBloco = 5000;

// A block's numbers as the lookup's array ("{1,2,3}").
QByteArray arrayDeChaves(const QStringList& bloco)
{
    qsizetype tamanho = 2;
    for (const QString& k : bloco)
        tamanho += k.size() + 1;
    QByteArray t;
    t.reserve(tamanho);
    t += '{';
    for (qsizetype i = 0; i < bloco.size(); ++i) {
        if (i > 0)
            t += ',';
        for (const QChar c : bloco[i])
            t += char(c.unicode());
    }
    t += '}';
    return t;
}

// PQgetResult until the statement's end, keeping the first result.
TPgResult resultadoAte(PGconn* conn)
{
    TPgResult primeiro;
    while (PGresult* r = PQgetResult(conn)) {
        if (!primeiro.get())
            primeiro = TPgResult(r);
        else
            PQclear(r);
    }
    return primeiro;
}

}  // namespace

QStringList BuscaDeItens::textosDoBloco(const Antecipados& a, const int* lugares, int n)
{
    QStringList bloco;
    bloco.reserve(n);
    for (int k = 0; k < n; ++k)
        bloco << textoDaChave(a.buscas[size_t(lugares[k])].chave());
    return bloco;
}

std::optional<std::pair<BuscaDeItens::ChaveItem, BuscaDeItens::ChaveItem>>
BuscaDeItens::faixaDoBloco(const Antecipados& a, const int* lugares, int n)
{
    if (n <= 0)
        return std::nullopt;
    ChaveItem menor = a.buscas[size_t(lugares[0])].chave(), maior = menor;
    for (int k = 1; k < n; ++k) {
        const ChaveItem c = a.buscas[size_t(lugares[k])].chave();
        if (c.alto != menor.alto)
            return std::nullopt;
        if (c.baixo < menor.baixo)
            menor = c;
        else if (c.baixo > maior.baixo)
            maior = c;
    }
    // A block's numbers are all different: the range holds n of them and at
    // most as many others.
    if (maior.baixo - menor.baixo >= 2 * quint64(n))
        return std::nullopt;
    return std::pair{menor, maior};
}

void BuscaDeItens::guardaResultado(Antecipados& a, const int* lugares, int n, const PGresult* res, bool soDoBloco)
{
    Achados achados(a, lugares, n, soDoBloco);
    const int colunas = PQnfields(res);
    for (int linha = 0; linha < PQntuples(res); ++linha) {
        // Rows of whole numbers without an amount (the titles') are read in
        // place: the number, the title, the payment part, the batch and
        // whether the item is settled.
        if (colunas >= 3 && !PQgetisnull(res, linha, 0) && !PQgetisnull(res, linha, 1)
            && !PQgetisnull(res, linha, 2) && (colunas < 4 || PQgetisnull(res, linha, 3))) {
            auto valor = [&](int coluna) {
                return QLatin1StringView(PQgetvalue(res, linha, coluna), PQgetlength(res, linha, coluna));
            };
            const std::optional<ChaveItem> chave = chaveDe(valor(0));
            const std::optional<qint64> titulo = InteiroExato(valor(1)), modalidade = InteiroExato(valor(2));
            const std::optional<qint64> lote =
                colunas > 4 && !PQgetisnull(res, linha, 4) ? InteiroExato(valor(4)) : std::optional<qint64>(0);
            if (chave && titulo && modalidade && lote) {
                achados.Inteiros(*chave, *titulo, *modalidade, *lote, colunas > 5 && valor(5) == u"t");
                continue;
            }
        }
        auto texto = [&](int coluna) {
            return coluna >= colunas || PQgetisnull(res, linha, coluna)
                       ? Variant()
                       : Variant(QString::fromUtf8(PQgetvalue(res, linha, coluna)));
        };
        const Variant modalidade = texto(2), valor = texto(3), lote = texto(4), liquidado = texto(5);
        achados.Linha(texto(0), texto(1), colunas > 2 ? &modalidade : nullptr, colunas > 3 ? &valor : nullptr, &lote,
                      &liquidado);
    }
    achados.Fim();
}

void BuscaDeItens::buscaNoBanco(TDatabase& db, Antecipados& a, const SqlDaLista& sql, const int* lugares, int n)
{
    if (const auto faixa = faixaDoBloco(a, lugares, n)) {
        TParam de, ate;
        de.SetAsString(textoDaChave(faixa->first));
        ate.SetAsString(textoDaChave(faixa->second));
        const TPgResult r = db.Execute(sql.faixa, {&de, &ate});
        guardaResultado(a, lugares, n, r.get(), true);
        return;
    }
    TParam chaves;
    chaves.SetAsString(u'{' + textosDoBloco(a, lugares, n).join(u',') + u'}');
    const TPgResult r = db.Execute(sql.lista, {&chaves});
    guardaResultado(a, lugares, n, r.get(), false);
}

void BuscaDeItens::busca(Antecipados& a, const SqlDaLista& sql)
{
    if (a.pedidosBuscas.empty())
        return;
    const BuscaDeBloco& emMemoria = buscaDeBloco();
    TDatabase* db = emMemoria ? nullptr : TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!emMemoria && !db)
        throw EDatabaseError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
    const int pedidos = int(a.pedidosBuscas.size());
    for (int i = 0; i < pedidos; i += NumerosPorBloco) {
        const int n = std::min(NumerosPorBloco, pedidos - i);
        const int* lugares = a.pedidosBuscas.data() + i;
        if (emMemoria) {
            Achados achados(a, lugares, n);
            const LinhasAchadas achadas = emMemoria(sql.lista, textosDoBloco(a, lugares, n));
            const size_t colunas = size_t(std::max(achadas.colunas, 2));
            for (size_t l = 0; l + colunas <= achadas.valores.size(); l += colunas) {
                const Variant* v = &achadas.valores[l];
                achados.Linha(v[0], v[1], colunas > 2 ? &v[2] : nullptr, colunas > 3 ? &v[3] : nullptr,
                              colunas > 4 ? &v[4] : nullptr, colunas > 5 ? &v[5] : nullptr);
            }
            achados.Fim();
        } else {
            buscaNoBanco(*db, a, sql, lugares, n);
        }
    }
    // With their buffers, which the rest of the reading does not need.
    a.pedidosBuscas = decltype(a.pedidosBuscas)();
}

// The lookups of the announced numbers go to the database while the lines
// are read: a block at a time, in the order the lines will ask them (a block
// of titles, then the transfers of the same numbers), each read when a line
// asks for one of its numbers, or as soon as it is answered, so that the
// server looks up the next block while the lines of this one are read. Only
// outside a transaction of the session's: inside one, each lookup runs under
// a savepoint of its own, as a statement of the session does, all of them
// before the lines.
void BuscaDeItens::adianta(std::initializer_list<std::pair<Antecipados*, const SqlDaLista*>> listas)
{
    const BuscaDeBloco& emMemoria = buscaDeBloco();
    TDatabase* db = emMemoria ? nullptr : TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (std::all_of(listas.begin(), listas.end(), [](const auto& l) { return l.first->pedidosBuscas.empty(); }))
        return;
    PGconn* conn = db ? db->Connection() : nullptr;
    if (!conn || db->HasStatementAhead() || PQtransactionStatus(conn) != PQTRANS_IDLE
        || PQpipelineStatus(conn) != PQ_PIPELINE_OFF) {
        for (const auto& [a, sql] : listas)
            busca(*a, *sql);
        return;
    }
    Descarta();
    dbAdiantado_ = db;
    conexaoAdiantada_ = conn;
    // Each list's numbers are moved once into a vector its blocks share.
    std::vector<std::shared_ptr<const Pedidos>> pedidos;
    for (const auto& [a, sql] : listas)
        pedidos.push_back(std::make_shared<const Pedidos>(std::exchange(a->pedidosBuscas, Pedidos())));
    for (int bloco = 0;; ++bloco) {
        bool algum = false;
        for (size_t l = 0; l < listas.size(); ++l) {
            const auto& [a, sql] = listas.begin()[l];
            const int inicio = bloco * NumerosPorBloco;
            const int total = int(pedidos[l]->size());
            if (inicio >= total)
                continue;
            algum = true;
            adiantados_.push_back(Adiantado{a, sql, pedidos[l], inicio, std::min(NumerosPorBloco, total - inicio)});
        }
        if (!algum)
            break;
    }
    enviaProximo();
}

void BuscaDeItens::enviaProximo()
{
    if (noAr_ || recebido_.get() || adiantados_.empty())
        return;
    // A statement another sent ahead on the session is read first; a session
    // that changed hands or went into a transaction meanwhile takes the rest
    // of the blocks as statements of its own.
    if (dbAdiantado_)
        dbAdiantado_->FinishStatementAhead();
    PGconn* conn = dbAdiantado_ ? dbAdiantado_->Handle() : nullptr;
    if (!conn || conn != conexaoAdiantada_ || PQtransactionStatus(conn) != PQTRANS_IDLE) {
        buscaOsAdiantados();
        return;
    }
    Adiantado& b = adiantados_.front();
    const int n = b.n;
    const auto faixa = faixaDoBloco(*b.de, b.lugares(), n);
    b.porFaixa = faixa.has_value();
    QByteArray chaves, ate;
    if (faixa) {
        chaves = textoDaChave(faixa->first).toLatin1();
        ate = textoDaChave(faixa->second).toLatin1();
    } else {
        chaves = arrayDeChaves(textosDoBloco(*b.de, b.lugares(), n));
    }
    const char* valores[] = {chaves.constData(), ate.constData()};
    const QByteArray& sql = faixa ? b.sql->faixaUtf8 : b.sql->listaUtf8;
    if (!PQsendQueryParams(conn, sql.constData(), faixa ? 2 : 1, nullptr, valores, nullptr, nullptr, 0)) {
        Descarta();
        falha_();
        RaiseDatabaseError(conn, nullptr);
    }
    noAr_ = true;
    dbAdiantado_->SetStatementAhead([this] { recebe(); });
}

void BuscaDeItens::recebe() noexcept
{
    if (!noAr_)
        return;
    noAr_ = false;
    if (dbAdiantado_)
        dbAdiantado_->SetStatementAhead({});
    recebido_ = resultadoAte(conexaoAdiantada_);
}

void BuscaDeItens::buscaOsAdiantados()
{
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    try {
        if (!db)
            throw EDatabaseError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
        while (!adiantados_.empty()) {
            const Adiantado b = std::move(adiantados_.front());
            adiantados_.pop_front();
            buscaNoBanco(*db, *b.de, *b.sql, b.lugares(), b.n);
        }
    } catch (...) {
        Descarta();
        falha_();
        throw;
    }
}

void BuscaDeItens::guardaRecebido()
{
    recebe();
    if (adiantados_.empty())
        return;
    const TPgResult r = std::move(recebido_);
    const Adiantado b = std::move(adiantados_.front());
    adiantados_.pop_front();
    const ExecStatusType st = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_TUPLES_OK) {
        PGconn* conn = conexaoAdiantada_;
        Descarta();
        falha_();
        RaiseDatabaseError(conn, r.get());
    }
    guardaResultado(*b.de, b.lugares(), b.n, r.get(), b.porFaixa);
}

void BuscaDeItens::recolhe(const Antecipados& a, int onde)
{
    auto pendente = [&] {
        return std::any_of(adiantados_.begin(), adiantados_.end(), [&](const Adiantado& b) { return b.de == &a; });
    };
    while (!a.buscas[size_t(onde)].buscado() && pendente()) {
        enviaProximo();
        guardaRecebido();
        enviaProximo();
    }
}

void BuscaDeItens::recolheProntos()
{
    if (!noAr_ && !recebido_.get())
        return;
    if (noAr_) {
        PGconn* conn = conexaoAdiantada_;
        // A lost connection is told when the block is read.
        if (PQconsumeInput(conn) && PQisBusy(conn))
            return;
    }
    guardaRecebido();
    enviaProximo();
}

void BuscaDeItens::Descarta() noexcept
{
    recebe();
    recebido_ = TPgResult();
    adiantados_.clear();
}

// The lookup of a block's numbers ($1, an array) and of the range they lie
// in ($1 to $2), of the columns and table given, settled items too (a bare
// number's kind is told among them; the lines of settled items give no
// row). A list is weighed number by number as the server plans it and each
// number is a descent of the index; a range is one descent, whatever its
// size.
BuscaDeItens::SqlDaLista BuscaDeItens::sqlDe(const QString& colunas, const QString& tabela, const QString& chave)
{
    const QString inicio = colunas + QStringLiteral("\n  from ") + tabela + QStringLiteral("\n where ") + chave;
    const QString fim;
    SqlDaLista c;
    c.lista = inicio + QStringLiteral(" = any (cast($1 as numeric[]))") + fim;
    c.faixa = inicio + QStringLiteral(" between cast($1 as numeric) and cast($2 as numeric)") + fim;
    c.listaUtf8 = c.lista.toUtf8();
    c.faixaUtf8 = c.faixa.toUtf8();
    return c;
}

void BuscaDeItens::Anuncia(Lista lista, const QString& numero, size_t linhas)
{
    Antecipados& a = daLista(lista);
    if (a.ordem.empty()) {
        a.buscas.reserve(linhas);
        a.indice.Reserva(linhas, a.buscas.data());
        a.ordem.reserve(linhas);
        a.pedidosBuscas.reserve(linhas);
    }
    if (const std::optional<int> onde = anuncia(a, numero))
        a.ordem.push_back(*onde);
}

void BuscaDeItens::Adianta()
{
    adianta({{&titulos_, &sqlTitulos_}, {&transferencias_, &sqlTransferencias_}});
    titulos_.indice.Libera();
    transferencias_.indice.Libera();
}

// An open item (an item already settled matches only when asked for).
BuscaDeItens::Resposta BuscaDeItens::Procura(Lista lista, const QString& numero, bool comLiquidado)
{
    const std::optional<ChaveItem> lida = chaveDoItem(numero);
    if (!lida)
        return Resposta{true, std::nullopt, {}};
    Antecipados& a = daLista(lista);
    const SqlDaLista& sql = sqlDaLista(lista);
    const ChaveItem chave = *lida;
    // The blocks the database has answered meanwhile are taken now and then,
    // and the next one sent.
    if ((++perguntas_ & 63) == 0)
        recolheProntos();
    // The next announcement, or one of the few after it (lines that asked
    // nothing).
    int onde = -1;
    for (size_t p = a.proxima; p < std::min(a.proxima + 4, a.ordem.size()); ++p)
        if (a.buscas[size_t(a.ordem[p])].chave() == chave) {
            onde = a.ordem[p];
            a.proxima = p + 1;
            break;
        }
    if (onde < 0)
        onde = a.lugar(chave);
    if (onde >= 0 && !a.buscas[size_t(onde)].buscado())
        recolhe(a, onde);
    if (onde < 0 || !a.buscas[size_t(onde)].buscado()) {
        // A number not announced, or one whose block was dropped unread.
        if (onde < 0)
            onde = *anuncia(a, numero);
        else if (std::find(a.pedidosBuscas.begin(), a.pedidosBuscas.end(), onde) == a.pedidosBuscas.end())
            a.pedidosBuscas.push_back(onde);
        busca(a, sql);
    }
    const Busca& b = a.buscas[size_t(onde)];
    if (!b.achado() || (!comLiquidado && (b.estado & Busca::kLiquidado)))
        return {};
    return Resposta{false, a.achado(b), Lugar{lista, onde}};
}

bool BuscaDeItens::Mostra(Lugar lugar)
{
    Busca& b = daLista(lugar.lista).buscas[size_t(lugar.indice)];
    const bool antes = b.estado & Busca::kMostrado;
    b.estado |= Busca::kMostrado;
    return antes;
}

std::vector<qint64> BuscaDeItens::Lotes()
{
    std::vector<qint64> lotes;
    for (Antecipados* a : {&titulos_, &transferencias_}) {
        lotes.insert(lotes.end(), a->lotes.begin(), a->lotes.end());
        a->lotes.clear();
    }
    return lotes;
}

}  // namespace retorno
