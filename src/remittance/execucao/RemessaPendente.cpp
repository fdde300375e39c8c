#include "remittance/execucao/RemessaPendente.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"

#include <zorva/errors.h>

#include <QFile>
#include <QFileInfo>
#include <libpq-fe.h>
#include <openssl/evp.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const char* const nomeConexao = "zorva remessa pendente";

TDatabase& bancoDaBiblioteca()
{
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado."));
    return *db;
}

void executa(TDatabase& db, const QString& sql, const std::function<void(TQuery&)>& liga = {})
{
    TQuery q;
    q.SetDatabase(&db);
    q.SQL().SetText(sql);
    if (liga)
        liga(q);
    q.ExecSQL();
}

// The lock of a batch's run; the second key keeps it apart from other locks.
const QString travaDoLote = QStringLiteral("(2101, CAST(MOD(CAST(:lote AS bigint), 2147483647) AS integer))");

struct Marcador {
    Variant lote;
    QString caminho;
    QString temporario;
    QString resumo;
    QString situacao;
};

}  // namespace

QString CaminhoAoLado(const QString& Caminho, const QString& Motivo, const QDateTime& Quando)
{
    const QFileInfo f(Caminho);
    const QString base = f.path() + QStringLiteral("/~") + f.fileName() + u'.' +
                         Quando.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString caminho = base + u'.' + Motivo;
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = base + u'-' + QString::number(n) + u'.' + Motivo;
    return caminho;
}

QString ResumoArquivo(const QString& Caminho)
{
    QFile f(Caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // SHA-256 by the system's cryptographic library, which uses the
    // processor's own instructions: a file of a large batch is hashed in a
    // few milliseconds, not in a tenth of a second.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return QString();
    std::vector<char> bloco(size_t(1) << 20);
    while (true) {
        const qint64 n = f.read(bloco.data(), qint64(bloco.size()));
        if (n < 0)
            return QString();
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), bloco.data(), size_t(n)) != 1)
            return QString();
    }
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_DigestFinal_ex(ctx.get(), resumo, &tamanho) != 1)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(resumo), int(tamanho)).toHex());
}

TRemessasPendentes::TRemessasPendentes()
{
    db_.SetAllowOwnConnection(false);
    db_.SetHandle(ConnectLike(bancoDaBiblioteca().Connection(), nomeConexao));
}

TRemessasPendentes::~TRemessasPendentes()
{
    db_.CloseDataSets();
    PGconn* c = db_.Handle();
    db_.SetHandle(nullptr);
    if (c)
        PQfinish(c);
}

QStringList TRemessasPendentes::Resolve(const QDateTime& Agora)
{
    QStringList mensagens;
    TLocalTransaction transacao(db_);
    std::vector<Marcador> marcadores;
    {
        TQuery q;
        q.SetDatabase(&db_);
        q.SQL().SetText(QStringLiteral(
            "SELECT R.SEQUENCIAL_PAGAMENTO, R.CAMINHO, R.TEMPORARIO, R.RESUMO,\n"
            "       (SELECT P.SITUACAO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO P\n"
            "         WHERE P.SEQUENCIAL_PAGAMENTO = R.SEQUENCIAL_PAGAMENTO) AS SITUACAO\n"
            "  FROM ZORVA_FIN.REMESSA_PENDENTE R\n"
            " WHERE R.ESTACAO = :estacao\n"
            " ORDER BY R.SEQUENCIAL_PAGAMENTO\n"
            "   FOR UPDATE OF R SKIP LOCKED"));
        q.ParamByName(QStringLiteral("estacao")).SetAsString(ComputerName());
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            marcadores.push_back({q.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value(),
                                  q.FieldByName(QStringLiteral("CAMINHO"))->AsString(),
                                  q.FieldByName(QStringLiteral("TEMPORARIO"))->AsString(),
                                  q.FieldByName(QStringLiteral("RESUMO"))->AsString(),
                                  q.FieldByName(QStringLiteral("SITUACAO"))->AsString()});
    }
    for (const Marcador& m : marcadores) {
        TQuery trava;
        trava.SetDatabase(&db_);
        trava.SQL().SetText(QStringLiteral("SELECT pg_try_advisory_xact_lock") + travaDoLote + QStringLiteral(" AS LIVRE"));
        trava.ParamByName(QStringLiteral("lote")).SetValue(m.lote);
        trava.Open();
        if (!trava.FieldByName(QStringLiteral("LIVRE"))->AsBoolean())
            continue;  // its run is still going
        const QString lote = VarToStr(m.lote);
        if (m.situacao != u"E") {
            if (QFileInfo::exists(m.caminho) && ResumoArquivo(m.caminho) == m.resumo) {
                const QString aoLado = CaminhoAoLado(m.caminho, QStringLiteral("interrompido"), Agora);
                if (!QFile::rename(m.caminho, aoLado)) {
                    mensagens << QStringLiteral("O envio anterior do pagamento %1 foi interrompido antes de ser registrado, "
                                                "e o arquivo %2 ficou no diretório sem poder ser retirado. "
                                                "Retire-o antes que o software do banco o receba e confira no banco se ele "
                                                "já foi transmitido antes de enviar o pagamento de novo.")
                                     .arg(lote, m.caminho);
                    continue;  // the marker stays until the file is out
                }
                mensagens << QStringLiteral("O envio anterior do pagamento %1 foi interrompido antes de ser registrado. "
                                            "O arquivo %2 foi retirado do diretório e guardado como %3; o pagamento "
                                            "continua não enviado. Confira no banco se o arquivo já foi transmitido "
                                            "antes de enviar o pagamento de novo.")
                                 .arg(lote, m.caminho, aoLado);
            } else if (QFileInfo::exists(m.temporario)) {
                // It never reached its final name.
                QFile::remove(m.temporario);
            } else {
                mensagens << QStringLiteral("O envio anterior do pagamento %1 foi interrompido antes de ser registrado, "
                                            "e o arquivo %2 não está mais no diretório: o software do banco pode tê-lo "
                                            "recebido. O pagamento continua não enviado. Confira no banco se o arquivo "
                                            "foi transmitido antes de enviar o pagamento de novo.")
                                 .arg(lote, m.caminho);
            }
        }
        executa(db_, QStringLiteral("DELETE FROM ZORVA_FIN.REMESSA_PENDENTE WHERE SEQUENCIAL_PAGAMENTO = :lote"),
                [&](TQuery& q) { q.ParamByName(QStringLiteral("lote")).SetValue(m.lote); });
    }
    transacao.Commit();
    return mensagens;
}

void TRemessasPendentes::Marca(const Variant& Lote, const QString& Caminho, const QString& Temporario, const QString& Resumo)
{
    executa(db_, QStringLiteral("SELECT pg_advisory_lock") + travaDoLote,
            [&](TQuery& q) { q.ParamByName(QStringLiteral("lote")).SetValue(Lote); });
    executa(db_,
            QStringLiteral("INSERT INTO ZORVA_FIN.REMESSA_PENDENTE (SEQUENCIAL_PAGAMENTO, ESTACAO, CAMINHO, TEMPORARIO, RESUMO)\n"
                           "VALUES (:lote, :estacao, :caminho, :temporario, :resumo)\n"
                           "ON CONFLICT (SEQUENCIAL_PAGAMENTO) DO UPDATE SET ESTACAO = EXCLUDED.ESTACAO,\n"
                           "  CAMINHO = EXCLUDED.CAMINHO, TEMPORARIO = EXCLUDED.TEMPORARIO, RESUMO = EXCLUDED.RESUMO,\n"
                           "  DATA_GRAVACAO = clock_timestamp()"),
            [&](TQuery& q) {
                q.ParamByName(QStringLiteral("lote")).SetValue(Lote);
                q.ParamByName(QStringLiteral("estacao")).SetAsString(ComputerName());
                q.ParamByName(QStringLiteral("caminho")).SetAsString(QFileInfo(Caminho).absoluteFilePath());
                q.ParamByName(QStringLiteral("temporario")).SetAsString(QFileInfo(Temporario).absoluteFilePath());
                q.ParamByName(QStringLiteral("resumo")).SetAsString(Resumo);
            });
}

void TRemessasPendentes::Desmarca(const Variant& Lote)
{
    executa(db_, QStringLiteral("DELETE FROM ZORVA_FIN.REMESSA_PENDENTE WHERE SEQUENCIAL_PAGAMENTO = :lote"),
            [&](TQuery& q) { q.ParamByName(QStringLiteral("lote")).SetValue(Lote); });
}

std::optional<std::pair<QString, QString>> TRemessasPendentes::LoteEmNovaConexao(const Variant& Lote)
{
    PGconn* c = nullptr;
    try {
        c = ConnectLike(bancoDaBiblioteca().Connection(), nomeConexao);
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
    TDatabase db;
    db.SetAllowOwnConnection(false);
    db.SetHandle(c);
    std::optional<std::pair<QString, QString>> lido;
    try {
        TQuery q;
        q.SetDatabase(&db);
        q.SQL().SetText(QStringLiteral("SELECT SITUACAO, NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                       " WHERE SEQUENCIAL_PAGAMENTO = :lote"));
        q.ParamByName(QStringLiteral("lote")).SetValue(Lote);
        q.Open();
        lido.emplace(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("SITUACAO"))->AsString(),
                     q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString());
    } catch (const EDatabaseError&) {
    }
    db.CloseDataSets();
    db.SetHandle(nullptr);
    PQfinish(c);
    return lido;
}
