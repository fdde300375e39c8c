/*
 * Keeps print runs apart with PostgreSQL advisory locks and builds the array literals that the
 * checks bind. The constructor tries the lock once and records the result, which callers must test
 * before going on; the destructor gives back only a lock held by the session. Taking, releasing
 * and looking up the holder must use the same class and reduced key.
 */
#include "printing/ReservaImpressao.h"

#include "framework/U_Rotinas_Banco.h"
#include "platform/db/Query.h"

namespace {

// The two-argument lock takes integers, so the bigint key is reduced to fit: 2 stays 2, while
// 2147483648 becomes 1 and shares the lock of key 1.
const QString kTrava = QStringLiteral("(cast(:classe as integer), cast(mod(cast(:chave as bigint), 2147483647) as integer))");

QString Aspas(QString s)
{
    // Backslashes are doubled first; in the other order, those added before the quotes would be
    // doubled too and the quotes would end the element early.
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + s + u'"';
}

}  // namespace

ReservaDeImpressao::ReservaDeImpressao(Classe classe, qint64 chave) : classe_(classe), chave_(chave)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // Decided once and remembered, because the destructor must know which kind of lock was taken
    // even if the transaction state has changed since.
    daSessao_ = !q.Database()->InTransaction();
    q.SQL().SetText((daSessao_ ? QStringLiteral("select pg_try_advisory_lock") : QStringLiteral("select pg_try_advisory_xact_lock"))
                    + kTrava + QStringLiteral(" livre"));
    LigaValores(q, {{QStringLiteral("classe"), int(classe_)}, {QStringLiteral("chave"), qlonglong(chave_)}});
    q.Open();
    obtida_ = q.Field(0)->AsBoolean();
}

ReservaDeImpressao::~ReservaDeImpressao()
{
    // A transaction lock cannot be released by hand; PostgreSQL drops it at commit or rollback.
    if (!obtida_ || !daSessao_)
        return;
    try {
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL().SetText(QStringLiteral("select pg_advisory_unlock") + kTrava);
        LigaValores(q, {{QStringLiteral("classe"), int(classe_)}, {QStringLiteral("chave"), qlonglong(chave_)}});
        q.Open();
    } catch (const std::exception&) {
        // A session lost takes its lock with it.
    }
}

QString ReservaDeImpressao::Detentor() const
{
    try {
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        // An objsubid of 2 marks locks taken with two integer keys, whose class and key appear in
        // classid and objid.
        q.SQL().SetText(QStringLiteral(
            "select coalesce(a.client_hostname, host(a.client_addr), 'local') as estacao, a.usename as usuario\n"
            "  from pg_locks l join pg_stat_activity a on a.pid = l.pid\n"
            " where l.locktype = 'advisory' and l.granted and l.objsubid = 2\n"
            "   and l.classid = cast(cast(:classe as integer) as oid)\n"
            "   and l.objid = cast(cast(mod(cast(:chave as bigint), 2147483647) as integer) as oid)\n"
            "   and l.pid <> pg_backend_pid()\n"
            " limit 1"));
        LigaValores(q, {{QStringLiteral("classe"), int(classe_)}, {QStringLiteral("chave"), qlonglong(chave_)}});
        q.Open();
        if (q.Eof())
            return QString();
        return QStringLiteral(" (estação %1, usuário %2)").arg(q.Field(0)->AsString(), q.Field(1)->AsString());
    } catch (const std::exception&) {
        // Not told, not refused for it.
        return QString();
    }
}

QString ListaDeChaves(const std::vector<qint64>& chaves)
{
    QStringList t;
    for (qint64 c : chaves)
        t << QString::number(c);
    return u'{' + t.join(u',') + u'}';
}

QString ListaDeTextos(const QStringList& textos)
{
    QStringList t;
    for (const QString& s : textos)
        t << Aspas(s);
    return u'{' + t.join(u',') + u'}';
}

QString ListaComNulos(const std::vector<std::optional<QString>>& textos)
{
    QStringList t;
    for (const std::optional<QString>& s : textos)
        t << (s ? Aspas(*s) : QStringLiteral("NULL"));
    return u'{' + t.join(u',') + u'}';
}

std::set<qint64> ChavesAlteradas(TQuery& Atualizacao)
{
    std::set<qint64> chaves;
    TLocalTransaction unidade(*Atualizacao.Database());
    Atualizacao.Open();
    // Reads all keys before closing and committing; an exception on the way skips the Commit.
    for (Atualizacao.First(); !Atualizacao.Eof(); Atualizacao.Next())
        chaves.insert(Atualizacao.Field(0)->AsInteger());
    Atualizacao.Close();
    unidade.Commit();
    return chaves;
}
