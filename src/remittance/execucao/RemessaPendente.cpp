/*
 * Keeps one marker row per batch in ZORVA_FIN.REMESSA_PENDENTE and, after an interrupted run,
 * compares that row with the disk to decide whether the marker can go or must hold its batch. A
 * run reserves with ReservaNome or ReservaCaminho, which store an empty digest, and then calls
 * Marca with the digest of the finished file. That digest column steers everything later: empty
 * means the name was only reserved, filled means the file may have reached its final place.
 * Resolve reads the markers of this workstation, has ExaminaArquivoInterrompido classify each
 * file, and deletes or annotates the row. TRemessasPendentes works on a connection of its own,
 * while ResolveMarcadorRemessa works on the caller's.
 */
#include "remittance/execucao/RemessaPendente.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "remittance/layout/FormatacaoRemessa.h"

#include <zorva/errors.h>

#include <QFile>
#include <QFileInfo>
#include <libpq-fe.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char* const nomeConexao = "zorva remessa pendente";

// Serves only as the source of connection parameters for ConnectLike; the marker statements of the
// class never run on it. Throws when no database is registered under that name, so constructing
// TRemessasPendentes fails too.
TDatabase& bancoDaBiblioteca()
{
    TDatabase* db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado."));
    return *db;
}

// The binder is optional because the lock statement has no parameters. Any result row is ignored;
// valorEm is the one to use when a value is needed.
void executa(TDatabase& db, const QString& sql, const std::function<void(TQuery&)>& liga = {})
{
    TQuery q;
    q.SetDatabase(&db);
    q.SQL().SetText(sql);
    if (liga)
        liga(q);
    q.ExecSQL();
}

// The lock every run takes while it forms and reserves its file's name, for
// the transaction that commits the reservation.
const QString travaDosNomes = QStringLiteral("SELECT pg_advisory_xact_lock(2101, 0)");

// A marker copied out of the query, so that Resolve can close the cursor before it runs other
// statements for each row. The fields are filled by position in Resolve, so their order must match
// the list there.
struct MarcadorLido {
    Variant lote;
    QString caminho;
    QString temporario;
    QString resumo;
    QString estado;
};

// An empty Destino keeps the path already stored: NULLIF turns '' into NULL and COALESCE falls
// back to the column. A file moved aside earlier is therefore still traceable after a later note
// that has no path. Without a marker for the batch the update touches no row.
void anota(TDatabase& db, const Variant& Lote, const QString& Estado, const QString& Destino)
{
    executa(db,
            QStringLiteral("UPDATE ZORVA_FIN.REMESSA_PENDENTE SET ESTADO_ARQUIVO = :estado,\n"
                           "       DESTINO = COALESCE(NULLIF(:destino, ''), DESTINO)\n"
                           " WHERE SEQUENCIAL_PAGAMENTO = :lote"),
            [&](TQuery& q) {
                q.ParamByName(QStringLiteral("lote")).SetValue(Lote);
                q.ParamByName(QStringLiteral("estado")).SetAsString(Estado);
                q.ParamByName(QStringLiteral("destino")).SetAsString(Destino);
            });
}

// Opens a query of one batch's row.
void abreDoLote(TQuery& q, TDatabase& db, const QString& sql, const Variant& lote)
{
    q.SetDatabase(&db);
    q.SQL().SetText(sql);
    q.ParamByName(QStringLiteral("lote")).SetValue(lote);
    q.Open();
}

// A single value of a query on the markers' connection.
Variant valorEm(TDatabase& db, const QString& sql, const std::function<void(TQuery&)>& liga)
{
    TQuery q;
    q.SetDatabase(&db);
    q.SQL().SetText(sql);
    liga(q);
    q.Open();
    // No row and a NULL column look the same to the caller, so a query that must tell them apart
    // has to select something that is never NULL, such as a COALESCE or the constant 1.
    return q.IsEmpty() ? Variant() : q.Field(0)->Value();
}

}  // namespace

QString MensagemRemessaRetirada(const QString& Lote, const QString& Caminho, const QString& AoLado)
{
    // The arguments go in through one call to arg, which replaces all the places in a single pass;
    // with chained calls, a path containing %1 or %2 would itself be substituted.
    return QStringLiteral("O envio anterior do pagamento %1 foi interrompido antes de ser registrado. O arquivo %2 foi "
                          "retirado do diretório e guardado como %3, mas o software do banco pode tê-lo recebido antes. O "
                          "pagamento fica retido até que se confirme no banco se o arquivo foi recebido.")
        .arg(Lote, Caminho, AoLado);
}

QString MensagemRemessaAlterada(const QString& Lote, const QString& Caminho)
{
    return QStringLiteral("O envio anterior do pagamento %1 foi interrompido antes de ser registrado, e o arquivo %2 está "
                          "no diretório, mas alterado depois de gravado: o software do banco ou outro programa pode tê-lo "
                          "processado. O pagamento fica retido até que se confirme no banco se o arquivo foi recebido.")
        .arg(Lote, Caminho);
}

QString MensagemRemessaAusente(const QString& Lote, const QString& Caminho)
{
    return QStringLiteral("O envio anterior do pagamento %1 foi interrompido antes de ser registrado, e o arquivo %2 não "
                          "está mais no diretório: o software do banco pode tê-lo recebido. O pagamento fica retido até "
                          "que se confirme no banco se o arquivo foi recebido.")
        .arg(Lote, Caminho);
}

// The order of the tests matters. The digest is compared first, so an intact file under its final
// name counts as in place even if a temporary file is also there; only then does the temporary
// file prove that the move never happened.
TArquivoInterrompido ExaminaArquivoInterrompido(const QString& Caminho, const QString& Temporario, const QString& Resumo)
{
    // The digest is stored before the move, so a marker without one belongs to a run that had not
    // yet come to it. Whatever stands under the final name is then not this run's file.
    if (Resumo.isEmpty())
        return TArquivoInterrompido::NuncaNoLugar;
    const bool noLugar = QFileInfo::exists(Caminho);
    if (noLugar && ResumoArquivo(Caminho) == Resumo)
        return TArquivoInterrompido::NoLugar;
    // Moving it into place takes the temporary name away (and a run never
    // moves it over a file that stands there).
    if (QFileInfo::exists(Temporario))
        return TArquivoInterrompido::NuncaNoLugar;
    // Reached with a digest and no temporary file. A file that exists but cannot be read also ends
    // as Alterado, because ResumoArquivo gives an empty string, which never equals the stored
    // digest.
    return noLugar ? TArquivoInterrompido::Alterado : TArquivoInterrompido::Ausente;
}

QString MensagemRemessaPresa(const QString& Lote, const QString& Caminho)
{
    return QStringLiteral("O envio anterior do pagamento %1 foi interrompido antes de ser registrado, e o arquivo %2 "
                          "ficou no diretório sem poder ser retirado. Retire-o antes que o software do banco o receba; "
                          "o pagamento fica retido até que se confirme no banco se o arquivo foi recebido.")
        .arg(Lote, Caminho);
}

QString EstacaoRemessaDe(const QString& Host, const QString& Maquina)
{
    // Trimming drops the line break that readLine keeps. Host "caixa1" with id "0123456789abcdef"
    // gives "caixa1 #0123456789ab". Markers are found by equality with this text, so a change to
    // its form would orphan the rows already stored.
    return Host + QStringLiteral(" #") + Maquina.trimmed().left(12);
}

QString EstacaoRemessa()
{
    // The zeroed buffer and the length of one byte less keep the text terminated even when the
    // host name is cut to fit.
    char host[256] = {0};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = 0;
    QFile maquina(QStringLiteral("/etc/machine-id"));
    // An unreadable id file is no error: the workstation is then named by the host and " #" alone.
    const QString id = maquina.open(QIODevice::ReadOnly) ? QString::fromLatin1(maquina.readLine(64)) : QString();
    return EstacaoRemessaDe(QString::fromLocal8Bit(host), id);
}

// The copy into the history must come before the delete, since it selects from the row being
// deleted. Nothing is committed here, so both steps stand or fall with the caller's transaction.
bool ResolveMarcadorRemessa(TDatabase& Db, const Variant& Lote, const QString& Resolucao, const QString& Destino)
{
    auto liga = [&](TQuery& q) {
        q.ParamByName(QStringLiteral("lote")).SetValue(Lote);
        q.ParamByName(QStringLiteral("estacao")).SetAsString(EstacaoRemessa());
        q.ParamByName(QStringLiteral("destino")).SetAsString(Destino);
        q.ParamByName(QStringLiteral("resolucao")).SetAsString(Resolucao);
    };
    // Only a marker whose file was written and checked may have reached the
    // bank; a reserved name leaves nothing to keep.
    executa(Db,
            QStringLiteral("INSERT INTO ZORVA_FIN.REMESSA_INTERROMPIDA (SEQUENCIAL_PAGAMENTO, NOME_ARQUIVO, CAMINHO, ESTACAO, RESUMO,\n"
                           "       DATA_INTERRUPCAO, ESTACAO_RESOLUCAO, DESTINO, RESOLUCAO)\n"
                           "SELECT SEQUENCIAL_PAGAMENTO, NOME_ARQUIVO, CAMINHO, ESTACAO, RESUMO, DATA_GRAVACAO, :estacao,\n"
                           "       COALESCE(NULLIF(:destino, ''), DESTINO), :resolucao\n"
                           "  FROM ZORVA_FIN.REMESSA_PENDENTE\n"
                           " WHERE SEQUENCIAL_PAGAMENTO = :lote AND COALESCE(RESUMO, '') <> ''"),
            liga);
    TQuery q;
    q.SetDatabase(&Db);
    q.SQL().SetText(QStringLiteral("DELETE FROM ZORVA_FIN.REMESSA_PENDENTE WHERE SEQUENCIAL_PAGAMENTO = :lote"));
    q.ParamByName(QStringLiteral("lote")).SetValue(Lote);
    q.ExecSQL();
    // True also for a marker without a digest, although nothing was copied to the history for it.
    return q.RowsAffected() == 1;
}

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

QString CaminhoTemporarioRemessa(const QString& Caminho)
{
    const QFileInfo f(Caminho);
    return f.path() + QStringLiteral("/~") + f.fileName() + QStringLiteral(".tmp");
}

// Every failure gives an empty string, which in a marker means "only reserved", so a caller must
// check the result before handing it to Marca. An empty file is not a failure: it has a digest
// like any other.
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
    // One block of 1 MiB (1 << 20 bytes) is reused for the whole file, so memory use does not grow
    // with the size of the batch.
    std::vector<char> bloco(size_t(1) << 20);
    while (true) {
        const qint64 n = f.read(bloco.data(), qint64(bloco.size()));
        // A read error must not pass for the end of the file, or the digest of a part would be
        // taken for that of the whole.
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
    // The 32 bytes become 64 lowercase hexadecimal digits. Digests are compared as plain text, so
    // the stored form and this one must stay the same.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(resumo), int(tamanho)).toHex());
}

TRemessasPendentes::TRemessasPendentes()
{
    db_.SetAllowOwnConnection(false);
    // The connection made here belongs to this object, which closes it in the destructor. Being
    // separate from the library's, it lets a marker be committed while the run's own transaction
    // is still open.
    db_.SetHandle(ConnectLike(bancoDaBiblioteca().Connection(), nomeConexao));
}

TRemessasPendentes::~TRemessasPendentes()
{
    db_.CloseDataSets();
    PGconn* c = db_.Handle();
    // The handle is taken from db_ before it is closed, so db_ never holds a pointer to a finished
    // connection.
    db_.SetHandle(nullptr);
    if (c)
        PQfinish(c);
}

// Works in one transaction: the locks on the markers and on their batches last until the commit,
// so no run can claim a batch while its file is being examined or moved. Markers of other
// workstations are left out, because their paths can only be judged from there.
QStringList TRemessasPendentes::Resolve(const QDateTime& Agora, const Variant& Lote)
{
    QStringList mensagens;
    TLocalTransaction transacao(db_);
    std::vector<MarcadorLido> marcadores;
    {
        TQuery q;
        q.SetDatabase(&db_);
        // SKIP LOCKED passes over a marker that another transaction is deleting; without it this
        // call would wait until that transaction ended.
        q.SQL().SetText(QStringLiteral(
            "SELECT SEQUENCIAL_PAGAMENTO, CAMINHO, TEMPORARIO, RESUMO, COALESCE(ESTADO_ARQUIVO, '') AS ESTADO\n"
            "  FROM ZORVA_FIN.REMESSA_PENDENTE\n"
            " WHERE ESTACAO = :estacao\n"
            " ORDER BY SEQUENCIAL_PAGAMENTO\n"
            "   FOR UPDATE SKIP LOCKED"));
        q.ParamByName(QStringLiteral("estacao")).SetAsString(EstacaoRemessa());
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            marcadores.push_back({q.FieldByName(QStringLiteral("SEQUENCIAL_PAGAMENTO"))->Value(),
                                  q.FieldByName(QStringLiteral("CAMINHO"))->AsString(),
                                  q.FieldByName(QStringLiteral("TEMPORARIO"))->AsString(),
                                  q.FieldByName(QStringLiteral("RESUMO"))->AsString(),
                                  q.FieldByName(QStringLiteral("ESTADO"))->AsString()});
    }
    for (const MarcadorLido& m : marcadores) {
        // The batch is held while its marker is resolved; a batch that a run
        // holds (it claimed it, or recorded it and waits for its commit) is
        // still being sent.
        auto liga = [&](TQuery& q) { q.ParamByName(QStringLiteral("lote")).SetValue(m.lote); };
        // COALESCE makes a null result mean just one thing, that no row came back. That happens
        // when the batch is locked or does not exist, and the second query, which takes no lock,
        // tells the two apart. A batch that no longer exists goes on to have its file examined.
        const Variant situacao = valorEm(db_,
                                         QStringLiteral("SELECT COALESCE(SITUACAO, ' ') FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                                        " WHERE SEQUENCIAL_PAGAMENTO = :lote\n"
                                                        "   FOR UPDATE SKIP LOCKED"),
                                         liga);
        if (VarIsNull(situacao) &&
            !VarIsNull(valorEm(db_, QStringLiteral("SELECT 1 FROM ZORVA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = :lote"),
                               liga)))
            continue;  // its run is still going
        const QString lote = VarToStr(m.lote);
        // A batch recorded as sent skips the examination: its file is left where it is and only
        // the marker is deleted below.
        if (VarToStr(situacao) != u"E") {
            const TArquivoInterrompido achado = ExaminaArquivoInterrompido(m.caminho, m.temporario, m.resumo);
            if (achado == TArquivoInterrompido::NuncaNoLugar) {
                // A run that stopped right after reserving has no temporary file; remove then
                // merely returns false.
                QFile::remove(m.temporario);
            } else if (lote == VarToStr(Lote)) {
                continue;  // its run asks the clerk
            } else {
                // It may be at the bank: the marker stands until the clerk answers.
                QString estado, destino, mensagem;
                if (achado == TArquivoInterrompido::NoLugar) {
                    destino = CaminhoAoLado(m.caminho, QStringLiteral("interrompido"), Agora);
                    // QFile::rename does not overwrite, so a failure leaves the file where it was.
                    // Nothing is noted in that case, and each later run tries again and repeats
                    // the message while the file stays there.
                    if (!QFile::rename(m.caminho, destino)) {
                        mensagens << MensagemRemessaPresa(lote, m.caminho);
                        continue;
                    }
                    estado = QStringLiteral("RETIRADO");
                    mensagem = MensagemRemessaRetirada(lote, m.caminho, destino);
                } else if (achado == TArquivoInterrompido::Alterado) {
                    estado = QStringLiteral("ALTERADO");
                    mensagem = MensagemRemessaAlterada(lote, m.caminho);
                } else if (m.estado != u"RETIRADO") {
                    estado = QStringLiteral("AUSENTE");
                    mensagem = MensagemRemessaAusente(lote, m.caminho);
                }
                if (!estado.isEmpty()) {
                    anota(db_, m.lote, estado, destino);
                    // Tells only what is new. A file first found missing goes from "" to AUSENTE
                    // and is reported; the next run finds AUSENTE again with no destino and stays
                    // silent. A file that had to be moved is reported even if the state was
                    // already RETIRADO.
                    if (estado != m.estado || !destino.isEmpty())
                        mensagens << mensagem;
                }
                continue;
            }
        }
        // Only two cases get here: the batch was recorded as sent, or the file never reached its
        // final name. All the others left the loop body through continue.
        executa(db_, QStringLiteral("DELETE FROM ZORVA_FIN.REMESSA_PENDENTE WHERE SEQUENCIAL_PAGAMENTO = :lote"),
                [&](TQuery& q) { q.ParamByName(QStringLiteral("lote")).SetValue(m.lote); });
    }
    transacao.Commit();
    return mensagens;
}

// Reads without locking the row, so it does not wait for a run that is changing the marker. The
// result is built by position, so the list must follow the field order of TMarcadorRemessa.
std::optional<TMarcadorRemessa> TRemessasPendentes::Marcador(const Variant& Lote)
{
    TQuery q;
    abreDoLote(q, db_,
               QStringLiteral("SELECT ESTACAO, CAMINHO, TEMPORARIO, NOME_ARQUIVO, RESUMO, COALESCE(ESTADO_ARQUIVO, '') AS ESTADO,\n"
                              "       COALESCE(DESTINO, '') AS DESTINO FROM ZORVA_FIN.REMESSA_PENDENTE\n"
                              " WHERE SEQUENCIAL_PAGAMENTO = :lote"),
               Lote);
    if (q.IsEmpty())
        return std::nullopt;
    const QString resumo = q.FieldByName(QStringLiteral("RESUMO"))->AsString();
    return TMarcadorRemessa{q.FieldByName(QStringLiteral("ESTACAO"))->AsString(),
                            q.FieldByName(QStringLiteral("CAMINHO"))->AsString(),
                            q.FieldByName(QStringLiteral("TEMPORARIO"))->AsString(),
                            q.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString(), resumo, !resumo.isEmpty(),
                            q.FieldByName(QStringLiteral("ESTADO"))->AsString(),
                            q.FieldByName(QStringLiteral("DESTINO"))->AsString()};
}

namespace {

// Writes the batch's marker; without a digest the file is named, not yet in place.
void grava(TDatabase& db, const Variant& Lote, const QString& Caminho, const QString& Nome, const QString& Resumo = {})
{
    // A batch has a single marker, so writing again replaces it whole: the time is renewed, and
    // any state, destination or digest from before is cleared unless a new digest is given.
    executa(db,
            QStringLiteral("INSERT INTO ZORVA_FIN.REMESSA_PENDENTE (SEQUENCIAL_PAGAMENTO, ESTACAO, CAMINHO, TEMPORARIO, NOME_ARQUIVO, RESUMO)\n"
                           "VALUES (:lote, :estacao, :caminho, :temporario, :nome, :resumo)\n"
                           "ON CONFLICT (SEQUENCIAL_PAGAMENTO) DO UPDATE SET ESTACAO = EXCLUDED.ESTACAO,\n"
                           "  CAMINHO = EXCLUDED.CAMINHO, TEMPORARIO = EXCLUDED.TEMPORARIO, NOME_ARQUIVO = EXCLUDED.NOME_ARQUIVO,\n"
                           "  RESUMO = EXCLUDED.RESUMO, DATA_GRAVACAO = clock_timestamp(), ESTADO_ARQUIVO = NULL, DESTINO = NULL"),
            [&](TQuery& q) {
                q.ParamByName(QStringLiteral("lote")).SetValue(Lote);
                q.ParamByName(QStringLiteral("estacao")).SetAsString(EstacaoRemessa());
                // Paths are stored absolute so that Resolve finds the file from any working
                // directory and ReservaCaminho can compare them as text.
                q.ParamByName(QStringLiteral("caminho")).SetAsString(QFileInfo(Caminho).absoluteFilePath());
                q.ParamByName(QStringLiteral("temporario"))
                    .SetAsString(QFileInfo(CaminhoTemporarioRemessa(Caminho)).absoluteFilePath());
                q.ParamByName(QStringLiteral("nome")).SetAsString(Nome);
                q.ParamByName(QStringLiteral("resumo")).SetAsString(Resumo);
            });
}

}  // namespace

// CaminhoDe is called while the lock of the names is held, so other runs naming a file wait for
// it; it should be quick.
QString TRemessasPendentes::ReservaNome(const Variant& Lote, const QString& Prefixo, qint64 Minimo,
                                        const std::function<QString(const QString& Nome)>& CaminhoDe)
{
    TLocalTransaction transacao(db_);
    // Taken before the names are read; otherwise two runs could read the same highest number and
    // reserve the same name.
    executa(db_, travaDosNomes);
    // One reading of both: a run that records between two readings would move
    // its name from its marker to its batch unseen.
    const Variant usado = valorEm(
        db_,
        QStringLiteral("SELECT MAX(CAST(SUBSTR(N, 7) AS numeric)) + 1\n"
                       "  FROM (SELECT NOME_ARQUIVO AS N FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                       "        UNION ALL\n"
                       "        SELECT NOME_ARQUIVO FROM ZORVA_FIN.REMESSA_PENDENTE WHERE SEQUENCIAL_PAGAMENTO <> :lote) X\n"
                       " WHERE SUBSTR(N, 1, 6) = :prefixo\n"
                       "   AND SUBSTR(N, 7) ~ '^[0-9]{1,9}$'"),
        [&](TQuery& q) {
            q.ParamByName(QStringLiteral("lote")).SetValue(Lote);
            q.ParamByName(QStringLiteral("prefixo")).SetAsString(Prefixo);
        });
    // With no name under the prefix, MAX is NULL and Minimo is used. Otherwise the larger one
    // wins: 8 against a Minimo of 1 gives "08", against 20 gives "20", and 100 stays "100".
    const qint64 numero = VarIsNull(usado) ? Minimo : std::max(Minimo, VarToCurrency(usado).truncatedUnits());
    const QString nome = Prefixo + ZerosEsquerda(QString::number(numero), 2);
    grava(db_, Lote, CaminhoDe(nome), nome);
    transacao.Commit();
    return nome;
}

bool TRemessasPendentes::ReservaCaminho(const Variant& Lote, const QString& Caminho, const QString& Nome)
{
    TLocalTransaction transacao(db_);
    executa(db_, travaDosNomes);
    // Compares with the markers of other batches only; neither the disk nor the names of recorded
    // batches are consulted. The batch's own marker does not count, so it may reserve the same
    // path again.
    const Variant outro = valorEm(db_,
                                  QStringLiteral("SELECT 1 FROM ZORVA_FIN.REMESSA_PENDENTE\n"
                                                 " WHERE SEQUENCIAL_PAGAMENTO <> :lote AND CAMINHO = :caminho"),
                                  [&](TQuery& q) {
                                      q.ParamByName(QStringLiteral("lote")).SetValue(Lote);
                                      q.ParamByName(QStringLiteral("caminho")).SetAsString(QFileInfo(Caminho).absoluteFilePath());
                                  });
    if (!VarIsNull(outro))
        return false;
    grava(db_, Lote, Caminho, Nome);
    transacao.Commit();
    return true;
}

// Must be called before the file is moved into place. If a run stopped after the move with no
// digest stored, Resolve would take the file for one that never got there and drop the marker. It
// rewrites the whole row, so Caminho and Nome must be the reserved ones.
void TRemessasPendentes::Marca(const Variant& Lote, const QString& Caminho, const QString& Nome, const QString& Resumo)
{
    grava(db_, Lote, Caminho, Nome, Resumo);
}

// Deletes the marker in whatever state it is and keeps no history, unlike ResolveMarcadorRemessa.
// The file itself is not touched.
void TRemessasPendentes::Desmarca(const Variant& Lote)
{
    executa(db_, QStringLiteral("DELETE FROM ZORVA_FIN.REMESSA_PENDENTE WHERE SEQUENCIAL_PAGAMENTO = :lote"),
            [&](TQuery& q) { q.ParamByName(QStringLiteral("lote")).SetValue(Lote); });
}

void TRemessasPendentes::Anota(const Variant& Lote, const QString& Estado, const QString& Destino)
{
    anota(db_, Lote, Estado, Destino);
}

// Has three outcomes: nothing when the connection or the query failed, two empty strings when the
// batch does not exist, and otherwise the stored values. A caller must not read the first as the
// second. Being static, it needs no object whose own connection may be the one that was lost.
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
        // The query lives inside the try block, so it is gone before the connection is closed
        // below.
        TQuery q;
        abreDoLote(q, db,
                   QStringLiteral("SELECT SITUACAO, NOME_ARQUIVO FROM ZORVA_FIN.PAGAMENTO_ELETRONICO\n"
                                  " WHERE SEQUENCIAL_PAGAMENTO = :lote"),
                   Lote);
        lido.emplace(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("SITUACAO"))->AsString(),
                     q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString());
    } catch (const EDatabaseError&) {
    }
    // Runs after success and after a caught database error alike, in the same order as the
    // destructor, so the connection is closed either way.
    db.CloseDataSets();
    db.SetHandle(nullptr);
    PQfinish(c);
    return lido;
}
