// zorva-host: a stand-in for the ERP. It opens the session, hands it to the
// library and calls the library's exports, by command or from a small window.
// The same program built as zorva-telas runs the library's screens that have
// no export on the copy of the library linked into it (beside the loaded one,
// bound as the host binds it); zorva-host hands their commands to it.
#include "HostCommands.h"
#include "HostLibrary.h"
#include "HostSession.h"
#include "HostWindow.h"

#include <zorva/errors.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

int runDemo(HostSession& session, HostLibrary& lib)
{
    out() << "Sessão aberta" << (session.embeddedFolder().isEmpty() ? QString() : " (banco embutido em " + session.embeddedFolder() + ")") << Qt::endl;
    session.writeSessionRows(1, 1);
    out() << "Linhas *BDE* gravadas na tabela de sessão: "
          << session.scalar("select count(*) from zorva.zorva_session where name like '*BDE*%'") << Qt::endl;
    lib.DBSync(nullptr, session.conn(), nullptr);
    out() << "DBSync: a biblioteca adotou a sessão; linhas *BDE* restantes: "
          << session.scalar("select count(*) from zorva.zorva_session where name like '*BDE*%'") << Qt::endl;
    // The main job: the sample batch sent to Banco do Brasil. The sample database
    // was built anew, so the files of earlier runs in its folder go first.
    if (!session.embeddedFolder().isEmpty()) {
        QDir folder(QStringLiteral(ZORVA_SOURCE_DIR "/var/remessa"));
        for (const QString& f : folder.entryList({QStringLiteral("*.REM")}, QDir::Files))
            folder.remove(f);
    }
    HostContext ctx{session, lib, {QStringLiteral("brasil"), QStringLiteral("--lote"), QStringLiteral("1")}, out(), false};
    for (const HostCommandDef& c : hostCommands())
        if (c.name == "remessa")
            c.run(ctx);
    lib.LibExit();
    out() << "LibExit: objetos da biblioteca liberados; sessão do host ainda ativa: "
          << (session.scalar("select 1") == "1" ? "sim" : "não") << Qt::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        QByteArray dir = QByteArray("/tmp/zorva-host-runtime-") + QByteArray::number(getuid());
        mkdir(dir.constData(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.constData(), 1);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("zorva-host");

    QCommandLineParser parser;
    parser.setApplicationDescription("Stand-in host of the zorvafin library");
    parser.addHelpOption();
    QCommandLineOption dbOption("db", "Connection string of the host database (default: ZORVA_DB or the embedded one).", "conninfo");
    QCommandLineOption libOption("library", "Path of the library to load.", "path", QStringLiteral(ZORVA_LIBRARY_PATH));
    parser.addOption(dbOption);
    parser.addOption(libOption);
    QCommandLineOption shotOption("screenshot", "With janela: write a picture of the window and quit.", "png");
    QCommandLineOption windowsOption("janelas", "Commands may show their windows.");
    parser.addOption(shotOption);
    parser.addOption(windowsOption);
    QCommandLineOption respostaOption("resposta",
                                      "Without windows: the answer to a question that has a default (Sim or Não); "
                                      "without it such a question is answered Cancelar.",
                                      "Sim|Não");
    parser.addOption(respostaOption);
#ifdef ZORVA_TELAS
    QString help = "janela";
#else
    QString help = "demo (default) | janela";
#endif
    for (const HostCommandDef& c : hostCommands())
        help += " | " + c.usage;
#ifndef ZORVA_TELAS
    help += " | telas da biblioteca: zorva-telas --help";
#endif
    parser.addPositionalArgument("command", help);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.process(app);

    QStringList args = parser.positionalArguments();
    const QString command = args.isEmpty() ? QStringLiteral("demo") : args.takeFirst();
    // The host's own options may come after the command as well as before it:
    // they are taken out of the command's arguments wherever they stand.
    bool janelas = parser.isSet(windowsOption);
    QString conninfo = parser.value(dbOption);
    QString libraryPath = parser.value(libOption);
    QString screenshot = parser.value(shotOption);
    QString resposta = parser.value(respostaOption);
    for (qsizetype i = 0; i < args.size();) {
        const QString& a = args.at(i);
        QString* valor = nullptr;
        QString nome = a;
        const qsizetype igual = a.indexOf(u'=');
        if (igual > 0)
            nome = a.left(igual);
        if (nome == u"--janelas" && igual < 0) {
            janelas = true;
            args.removeAt(i);
            continue;
        }
        if (nome == u"--db")
            valor = &conninfo;
        else if (nome == u"--library")
            valor = &libraryPath;
        else if (nome == u"--screenshot")
            valor = &screenshot;
        else if (nome == u"--resposta")
            valor = &resposta;
        if (!valor) {
            ++i;
            continue;
        }
        if (igual > 0) {
            *valor = a.mid(igual + 1);
            args.removeAt(i);
        } else if (i + 1 < args.size()) {
            *valor = args.at(i + 1);
            args.remove(i, 2);
        } else {
            std::fprintf(stderr, "zorva-host: falta o valor da opção %s\n", a.toUtf8().constData());
            return 2;
        }
    }
    if (conninfo.isEmpty())
        conninfo = qEnvironmentVariable("ZORVA_DB");
    if (!resposta.isNull()) {
        const QString r = resposta.trimmed().toLower();
        if (r == u"sim")
            setenv("ZORVA_RESPOSTA", "Sim", 1);
        else if (r == u"não" || r == u"nao")
            setenv("ZORVA_RESPOSTA", "Não", 1);
        else {
            std::fprintf(stderr, "zorva-host: a opção --resposta aceita Sim ou Não, não \"%s\"\n", resposta.toUtf8().constData());
            return 2;
        }
    }
#ifdef ZORVA_TELAS
    if (command == "demo") {
        std::fprintf(stderr, "zorva-telas: comando demo é do zorva-host\n");
        return 2;
    }
#else
    // A command of the library's screens runs in their tool, with the same arguments.
    if (command != "demo" && command != "janela" &&
        std::none_of(hostCommands().begin(), hostCommands().end(), [&](const HostCommandDef& c) { return c.name == command; })) {
        argv[0] = const_cast<char*>(ZORVA_TELAS_PATH);
        execv(ZORVA_TELAS_PATH, argv);
        std::fprintf(stderr, "zorva-host: não foi possível executar %s\n", ZORVA_TELAS_PATH);
        return 1;
    }
#endif

    // A command run without windows answers the library's dialogs on the console.
    if (!janelas && command != "janela" && !std::getenv("ZORVA_DIALOGOS"))
        setenv("ZORVA_DIALOGOS", "console", 1);
    try {
        HostSession session(conninfo, command == "demo");
        HostLibrary lib(libraryPath);
        if (command == "demo")
            return runDemo(session, lib);
        // Every other command works in a bound library, as the host's screens do.
        session.writeSessionRows(1, 1);
        lib.DBSync(nullptr, session.conn(), nullptr);
        HostContext ctx{session, lib, args, out(), janelas || command == "janela"};
        int rc = 2;
        if (command == "janela") {
            HostWindow w(ctx);
            w.show();
            if (!screenshot.isEmpty()) {
                QApplication::processEvents();
                rc = w.grab().save(screenshot) ? 0 : 1;
            } else {
                rc = app.exec();
            }
        } else {
            bool found = false;
            for (const HostCommandDef& c : hostCommands())
                if (c.name == command) {
                    found = true;
                    rc = c.run(ctx);
                }
            if (!found)
                std::fprintf(stderr, "comando desconhecido: %s\n", command.toUtf8().constData());
        }
        lib.LibExit();
        return rc;
    } catch (const EAbort&) {
        out() << "Operação cancelada" << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorva-host: %s\n", e.what());
        return 1;
    }
}
