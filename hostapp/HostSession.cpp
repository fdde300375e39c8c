/*
 * Opens the PostgreSQL connection the host works on and prepares it for the library. With an empty
 * connection string, a private cluster is started first through a shell script, and its database
 * is rebuilt when the stored stamp no longer matches the SQL files. The constructor then connects,
 * fixes the encoding and runs two setup functions, so the other methods can rely on an open,
 * prepared connection. Failed statements become std::runtime_error, with the server's text copied
 * before its result is cleared.
 */
#include "HostSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <stdexcept>
#include <unistd.h>

namespace {

QString sourceDir() { return QStringLiteral(ZORVA_SOURCE_DIR); }

// Runs the cluster script and blocks until it ends, for at most five minutes. A timeout, a crash
// or a non-zero exit code raises an exception carrying what the script printed, so a caller's next
// step runs only after success.
void runCluster(const QStringList& args)
{
    QProcess p;
    // Merged so that the script's error output is also in the text readAll gives to the exception.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{sourceDir() + QStringLiteral("/db/cluster.sh")} + args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("db/cluster.sh " + args.join(u' ').toStdString() + " falhou:\n" +
                                 QString::fromUtf8(p.readAll()).toStdString());
}

// A stamp of the schema and sample files: the embedded database is rebuilt when they change.
QString schemaStamp()
{
    // File names are hashed along with contents, so renaming a script changes the stamp too. The
    // listing is sorted by name because the digest depends on the order in which the data is
    // added.
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* sub : {"/db/schema", "/db/sample"}) {
        QDir d(sourceDir() + QString::fromLatin1(sub));
        for (const QString& f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile file(d.filePath(f));
            if (file.open(QIODevice::ReadOnly)) {
                h.addData(f.toUtf8());
                h.addData(file.readAll());
            }
        }
    }
    return QString::fromLatin1(h.result().toHex());
}

QString quote(const QString& v)
{
    // Quotes a value for a libpq connection string. Backslashes are doubled first; in the other
    // order, the backslash added before a quote would itself be doubled. For example, a'b becomes
    // 'a\'b'.
    QString out = v;
    out.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + out + u'\'';
}


// As root the server runs as the postgres user, who must reach the folder; a
// checkout it cannot reach (under /root) keeps its cluster under /tmp instead.
QString clusterFolder()
{
    QString folder = sourceDir() + QStringLiteral("/var/pg");
    QDir().mkpath(folder);
    if (getuid() != 0)
        return folder;
    // Asks as the postgres user whether the folder can be entered; root's own access would prove
    // nothing about that user.
    QProcess p;
    p.start(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                         QStringLiteral("test"), QStringLiteral("-x"), folder});
    if (p.waitForFinished(10000) && p.exitCode() == 0 && folder.size() < 80)
        return folder;
    // The name comes from the checkout's path, so the same checkout finds its cluster again on the
    // next run and different checkouts stay apart.
    QString hash = QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Md5).toHex().left(12));
    folder = QStringLiteral("/tmp/zorva-var-") + hash + QStringLiteral("/pg");
    QDir().mkpath(folder);
    // Applies to the parent of pg: other users need the execute bit there to pass through to the
    // cluster folder.
    QFile::setPermissions(QFileInfo(folder).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther);
    return folder;
}

// The sample names its remittance folders relative to the project; the
// parameter rows get them as absolute folders under it, which are created.
void storeSampleFolders(PGconn* c)
{
    const QByteArray base = (sourceDir() + u'/').toUtf8();
    const char* v[1] = {base.constData()};
    // Only relative paths are changed, so running this again does not add the prefix twice. The
    // base ends in a slash because the SQL merely joins the two: remessa/a becomes the project
    // folder followed by /remessa/a. The returned values are the paths already made absolute.
    PGresult* r = PQexecParams(c,
                               "update zorva_fin.parametro_pagamento_eletronico set diretorio_arquivo_remessa = $1 || "
                               "diretorio_arquivo_remessa where diretorio_arquivo_remessa not like '/%' "
                               "returning diretorio_arquivo_remessa",
                               1, nullptr, v, nullptr, nullptr, 0);
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
        QDir().mkpath(QString::fromUtf8(PQgetvalue(r, i, 0)));
    PQclear(r);
}

}  // namespace

QString HostSession::prepareEmbedded(bool freshSample)
{
    folder_ = clusterFolder();
    runCluster({QStringLiteral("start"), folder_});
    const QString base = QStringLiteral("host=") + quote(folder_) + QStringLiteral(" user=postgres dbname=");
    const QString stamp = schemaStamp();
    bool fresh = false;
    {
        // A failed connection, a missing stamp table or a different stamp all leave fresh false
        // and lead to a rebuild; none of them is an error here.
        PGconn* c = PQconnectdb((base + QStringLiteral("zorva")).toUtf8().constData());
        if (PQstatus(c) == CONNECTION_OK) {
            PGresult* r = PQexec(c, "select stamp from zorva.host_schema_stamp");
            fresh = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 &&
                    QString::fromLatin1(PQgetvalue(r, 0, 0)) == stamp;
            PQclear(r);
        }
        PQfinish(c);
    }
    if (!fresh || freshSample) {
        runCluster({QStringLiteral("template"), folder_, QStringLiteral("zorva")});
        runCluster({QStringLiteral("sample"), folder_, QStringLiteral("zorva")});
        PGconn* c = PQconnectdb((base + QStringLiteral("zorva")).toUtf8().constData());
        // The stamp is stored only after both scripts have succeeded, since runCluster raises
        // otherwise. It is plain hexadecimal, so it needs no escaping inside the quotes.
        QByteArray sql = "create table zorva.host_schema_stamp (stamp text); insert into zorva.host_schema_stamp values ('" +
                         stamp.toLatin1() + "')";
        PGresult* r = PQexec(c, sql.constData());
        PQclear(r);
        storeSampleFolders(c);
        PQfinish(c);
    }
    return base + QStringLiteral("zorva");
}

HostSession::HostSession(const QString& conninfo, bool freshSample)
{
    QString ci = conninfo.isEmpty() ? prepareEmbedded(freshSample) : conninfo;
    conn_ = PQconnectdb(ci.toUtf8().constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message belongs to the connection and must be copied before PQfinish. The connection
        // is closed here because a constructor that throws never reaches its destructor.
        std::string msg = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw std::runtime_error("não foi possível abrir a sessão: " + msg);
    }
    // Must match the toUtf8 and fromUtf8 conversions used for statements and values throughout
    // this class.
    PQsetClientEncoding(conn_, "UTF8");
    exec(QStringLiteral("select zorva.set_nls_parameters()"));
    exec(QStringLiteral("select zorva.pkg_zorva__set_empresa(1)"));
}

HostSession::~HostSession()
{
    if (conn_)
        PQfinish(conn_);
}

void HostSession::exec(const QString& sql)
{
    PGresult* r = PQexec(conn_, sql.toUtf8().constData());
    ExecStatusType st = PQresultStatus(r);
    std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw std::runtime_error(msg);
}

QString HostSession::scalar(const QString& sql)
{
    PGresult* r = PQexec(conn_, sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(msg);
    }
    // No row gives an empty string, and so does an SQL NULL, because libpq returns empty text for
    // it; callers cannot tell the two apart.
    QString v = PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

void HostSession::writeSessionRows(int language, int company)
{
    // Removes the rows of an earlier call, so calling this again replaces them. The asterisks are
    // literal in LIKE; only the percent sign is a wildcard.
    exec(QStringLiteral("delete from zorva.zorva_session where name like '*BDE*%'"));
    const char* sql = "insert into zorva.zorva_session (name, c_value, n_value) values ($1, $2, $3)";
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("*BDE*USER NAME"), scalar(QStringLiteral("select session_user"))},
        {QStringLiteral("*BDE*DEFAULT COMPANY"), QString::number(company)},
        {QStringLiteral("*BDE*LANGUAGE"), QString::number(language)},
    };
    int order = 1;
    for (const auto& [name, value] : rows) {
        // These byte arrays own the text the pointers below refer to, so they must live until
        // PQexecParams returns. The third value numbers the rows 1, 2 and 3 in list order.
        QByteArray n = name.toUtf8(), v = value.toUtf8(), o = QByteArray::number(order++);
        const char* values[3] = {n.constData(), v.constData(), o.constData()};
        PGresult* r = PQexecParams(conn_, sql, 3, nullptr, values, nullptr, nullptr, 0);
        ExecStatusType st = PQresultStatus(r);
        std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        if (st != PGRES_COMMAND_OK)
            throw std::runtime_error(msg);
    }
}
