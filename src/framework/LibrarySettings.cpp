/*
 * Gathers the settings in layers: the defaults of LibrarySettings, then the configuration file,
 * then the environment, each laid over the one before. Both outer layers use readTimeout and
 * numeroPortaCom, so the same limits hold wherever a value comes from. A missing file or a refused
 * value raises no error and leaves what the earlier layer gave. Nothing is cached: each load reads
 * everything again.
 */
#include "framework/LibrarySettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTextStream>

#include <sys/stat.h>

namespace {

QString configPath()
{
    QString p = qEnvironmentVariable("ZORVA_FIN_CONFIG");
    if (!p.isEmpty())
        return p;
    return QDir::homePath() + QStringLiteral("/.config/zorva/zorvafin.conf");
}

void readTimeout(const QString& value, int& target)
{
    // The target changes only for a whole number in range: "500" is taken, while "0" and "5s" log
    // the warning and keep the earlier value.
    bool ok = false;
    const int ms = value.trimmed().toInt(&ok);
    if (ok && ms >= 1 && ms <= 3600000)
        target = ms;
    else
        qWarning("zorvafin: limite_criterio_ms ignorado: deve ser um número inteiro de milissegundos, de 1 a 3600000");
}

// n of a key "<prefixo><n>", 1 to 999; 0 for any other key.
int numeroPortaCom(const QString& key, QStringView prefixo)
{
    // Leading zeros and a fourth digit are refused, so each port has one spelling: "com12" gives
    // 12, but "com0", "com01" and "com1000" give 0.
    static const QRegularExpression numero(QStringLiteral("^[1-9][0-9]{0,2}$"));
    // The comparison is case-sensitive: file keys arrive in lower case, environment names exactly
    // as they were set.
    if (!key.startsWith(prefixo))
        return 0;
    const QString resto = key.mid(prefixo.size());
    return numero.match(resto).hasMatch() ? resto.toInt() : 0;
}

}  // namespace

LibrarySettings LibrarySettings::load()
{
    LibrarySettings s;
    const QString path = configPath();
    struct stat st {};
    QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Any permission bit for group or others, not just reading, discards the whole file: mode
        // 0600 passes, 0640 does not. The environment is still applied.
        if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            qWarning("zorvafin: %s ignorado: o arquivo de configuração não pode ser legível por outros usuários",
                     native.constData());
        } else {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                QTextStream in(&f);
                while (!in.atEnd()) {
                    QString line = in.readLine().trimmed();
                    // Section headings are skipped, not tracked, so the same key under two
                    // sections is one setting and the later line wins. A "#" or ";" marks a
                    // comment only at the start of a line.
                    if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') || line.startsWith(u'['))
                        continue;
                    // Only the first "=" divides, so a value such as "a=b" is kept whole.
                    int eq = int(line.indexOf(u'='));
                    if (eq < 0)
                        continue;
                    QString key = line.left(eq).trimmed().toLower();
                    QString value = line.mid(eq + 1).trimmed();
                    // For the text settings an empty value in the file does replace the default,
                    // unlike an empty environment variable.
                    if (key == u"server_name")
                        s.serverName = value;
                    else if (key == u"user_name")
                        s.userName = value;
                    else if (key == u"password")
                        s.password = value;
                    else if (key == u"role_password")
                        s.rolePassword = value;
                    else if (key == u"limite_criterio_ms")
                        readTimeout(value, s.criterionTimeoutMs);
                    else if (key == u"cpi_padrao")
                        s.cpiPadrao = value;
                    else if (key == u"pagina_codigo")
                        s.paginaCodigo = value;
                    else if (key == u"lp")
                        s.programaLp = value;
                    else if (key == u"lpstat")
                        s.programaLpstat = value;
                    else if (key == u"fila")
                        s.filaImpressao = value;
                    else if (key == u"direito_conta_fornecedor")
                        s.direitoContaFornecedor = value == u"1";
                    else if (const int n = numeroPortaCom(key, u"com"); n > 0)
                        s.portasCom.insert(n, value);
                }
            }
        }
    }
    // An empty variable counts as unset, so it cannot blank out a value from the file.
    auto env = [](const char* name, QString& target) {
        QString v = qEnvironmentVariable(name);
        if (!v.isEmpty())
            target = v;
    };
    env("ZORVA_FIN_SERVER", s.serverName);
    env("ZORVA_FIN_USER", s.userName);
    env("ZORVA_FIN_PASSWORD", s.password);
    env("ZORVA_FIN_ROLE_PASSWORD", s.rolePassword);
    // Read into a text first, so that the number passes the same range check as in the file.
    QString limite;
    env("ZORVA_FIN_LIMITE_CRITERIO_MS", limite);
    if (!limite.isEmpty())
        readTimeout(limite, s.criterionTimeoutMs);
    env("ZORVA_FIN_CPI_PADRAO", s.cpiPadrao);
    env("ZORVA_FIN_PAGINA_CODIGO", s.paginaCodigo);
    env("ZORVA_FIN_LP", s.programaLp);
    env("ZORVA_FIN_LPSTAT", s.programaLpstat);
    env("ZORVA_FIN_FILA", s.filaImpressao);
    QString direito;
    env("ZORVA_FIN_DIREITO_CONTA_FORNECEDOR", direito);
    // Any non-empty value decides: "1" grants the right, and another such as "0" takes away one
    // the file gave.
    if (!direito.isEmpty())
        s.direitoContaFornecedor = direito.trimmed() == u"1";
    const QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Port numbers are not known beforehand, so all variable names are scanned. ZORVA_FIN_COM3
    // replaces the com3 of the file, while ports named only in the file remain.
    for (const QString& nome : ambiente.keys())
        if (const int n = numeroPortaCom(nome, u"ZORVA_FIN_COM"); n > 0 && !ambiente.value(nome).isEmpty())
            s.portasCom.insert(n, ambiente.value(nome));
    return s;
}
