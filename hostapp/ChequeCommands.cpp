// Cheque printing through the library's export: "cheques" opens the form
// (modally with --modal); "cheques imprimir --conta N --inicial K" fills the
// form with the account, prints its pending cheques answering on the
// console, and with --saida DIR leaves each job's bytes in DIR with the PDF of
// its pages beside them (and a PNG a page with --png). Menu "Financeiro ›
// Impressão de Cheques".
#include "HostCommands.h"
#include "HostLibrary.h"
#include "HostSession.h"

#include <zorva/RDprint.h>
#include <zorva/exports.h>

#include "platform/textprint/TextRender.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QSpinBox>

#include <libpq-fe.h>

namespace {

// Finds the form by object name among the visible top-level windows, because the export's result
// is not used here. A hidden form of the same name is passed over, and null means that none is
// showing.
QWidget* formularioAberto()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("F_Impressao_Cheque_Drumeta") && w->isVisible())
            return w;
    return nullptr;
}

// The word after the option is returned as it stands, even if it is another option: "--conta
// --png" gives "--png". An option that is absent or comes last gives an empty string, which
// callers treat as not given.
QString argumento(const QStringList& args, const char* nome)
{
    const qsizetype i = args.indexOf(QString::fromLatin1(nome));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// The focus arriving at a control, as the user moving on: the control left
// runs its exit check.
void foca(QWidget* w)
{
    // The event is delivered directly, without moving the real keyboard focus, and processEvents
    // then runs whatever the form queued in answer before the caller goes on.
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

// Drives the form as a clerk would: looks up the account, opens the form, fills it field by field,
// clicks its two buttons, then turns the job files into PDFs. Returns 2 for wrong usage, and 1
// when the account or form is not found, no cheque was numbered or a file could not be converted.
int imprimir(HostContext& ctx)
{
    const QString conta = argumento(ctx.args, "--conta");
    const QString inicial = argumento(ctx.args, "--inicial");
    const QString saida = argumento(ctx.args, "--saida");
    const bool png = ctx.args.contains(QStringLiteral("--png"));
    if (conta.isEmpty()) {
        ctx.out << "uso: cheques imprimir --conta N [--inicial K] [--saida PASTA [--png]]" << Qt::endl;
        return 2;
    }
    // The account's bank and agency, of the session's company.
    const QByteArray numero = conta.toUtf8();
    // Only a pointer is held here, so numero must stay alive until the query has run.
    const char* valores[] = {numero.constData()};
    PGresult* r = PQexecParams(ctx.session.conn(),
                               "select a.codigo_banco, a.codigo_agencia from zorva_fin.conta_corrente c"
                               " join zorva_fin.agencia a on a.sequencial_agencia = c.sequencial_agencia"
                               " where c.numero_conta = $1 and c.codigo_empresa = zorva.pkg_zorva__get_empresa()",
                               1, nullptr, valores, nullptr, nullptr, 0);
    const bool achou = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
    // Bank and agency are copied out before PQclear, which frees the memory that PQgetvalue points
    // into.
    const int banco = achou ? QByteArray(PQgetvalue(r, 0, 0)).toInt() : 0;
    const QString agencia = achou ? QString::fromUtf8(PQgetvalue(r, 0, 1)) : QString();
    PQclear(r);
    if (!achou) {
        ctx.out << "Conta " << conta << " não encontrada na empresa atual." << Qt::endl;
        return 1;
    }

    // Opened with 0, not modally, so that the call returns and the lines below can work the form.
    ctx.lib.proc<TituloPagarProc>("ex_impressao_cheque_drumeta")(nullptr, 0);
    // QPointer turns null if the form is destroyed during the event processing below, which is why
    // f is tested again before its later uses.
    QPointer<QWidget> f = formularioAberto();
    if (!f) {
        ctx.out << "O formulário de impressão de cheques não foi aberto." << Qt::endl;
        return 1;
    }
    auto* eBanco = f->findChild<QSpinBox*>(QStringLiteral("E_Banco"));
    auto* eAgencia = f->findChild<QLineEdit*>(QStringLiteral("E_Agencia"));
    auto* eConta = f->findChild<QSpinBox*>(QStringLiteral("E_Conta"));
    auto* eInicial = f->findChild<QSpinBox*>(QStringLiteral("E_Inicial"));
    auto* executa = f->findChild<QAbstractButton*>(QStringLiteral("b_executa"));
    auto* imprime = f->findChild<QAbstractButton*>(QStringLiteral("B_Print"));
    // The form's text printer, whose set-up this command answers.
    auto* rd = static_cast<TRDprint*>(f->findChild<QObject*>(QStringLiteral("RDprint1")));
    // The controls are found by object name, so renaming one in the form ends the command here,
    // before anything is filled in.
    if (!eBanco || !eAgencia || !eConta || !eInicial || !executa || !imprime || !rd) {
        ctx.out << "O formulário de impressão de cheques não tem os campos esperados." << Qt::endl;
        f->close();
        return 1;
    }
    QStringList arquivos;
    if (!saida.isEmpty()) {
        const QString pasta = QFileInfo(saida).absoluteFilePath();
        QDir().mkpath(pasta);
        // Runs once for each set-up the printer asks for, and the length of arquivos tells which
        // job it is: 0 gives cheques.prn, 1 gives versos.prn and 2 gives copias.txt. The list is
        // captured by reference, the folder by value.
        rd->AoConfigurar = [pasta, &arquivos](textprint::Destination& d) {
            static const char* const nomes[] = {"cheques", "versos", "copias"};
            const int n = int(arquivos.size());
            d.kind = textprint::DestinationKind::File;
            d.file = pasta + u'/' + QString::fromLatin1(nomes[qMin(n, 2)]) + (n > 2 ? QString::number(n) : QString())
                     + (n == 2 ? QStringLiteral(".txt") : QStringLiteral(".prn"));
            arquivos << d.file;
            return true;
        };
    } else {
        // Without --saida the destination is accepted unchanged and arquivos stays empty, so the
        // conversion loop has nothing to do.
        rd->AoConfigurar = [](textprint::Destination&) { return true; };
    }

    // What this run numbered, as the form counts it: the pending count of
    // the account would also take in what another user numbered meanwhile,
    // and cannot be read once the database was lost.
    f->setProperty("ChequesNumerados", QVariant());

    // Each field is entered before its value is set, and entering the next one runs the exit check
    // of the one just filled. Keep this order: bank, agency, account, initial number.
    foca(eBanco);
    eBanco->setValue(banco);
    foca(eAgencia);
    eAgencia->setText(agencia);
    foca(eConta);
    eConta->setValue(conta.toInt());
    foca(eInicial);
    // Set after the account's exit check has run, so a number given with --inicial replaces
    // whatever the form holds by then. Without it the form's own number stands.
    if (!inicial.isEmpty())
        eInicial->setValue(inicial.toInt());
    executa->click();
    QApplication::processEvents();
    // Read back from the form, so the number shown is the one in effect after the first button,
    // not the one typed.
    ctx.out << "Número inicial: " << eInicial->value() << Qt::endl;
    imprime->click();
    QApplication::processEvents();

    // A form already gone counts as zero numbered, and so does a property still unset, since an
    // invalid QVariant converts to 0.
    const int numerados = f ? f->property("ChequesNumerados").toInt() : 0;
    bool gravados = true;
    for (const QString& a : arquivos) {
        QFile in(a);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = in.readAll();
        // The extension chosen when the job was set up decides the paper: the .txt copy has a
        // fixed size of its own, the others take the printer's format.
        const bool copia = a.endsWith(QStringLiteral(".txt"));
        textprint::PaperSize papel = textprint::PaperSize::of(rd->Formato());
        if (copia)
            papel = textprint::PaperSize{80 * 12, 34, 6};
        const QFileInfo fi(a);
        const QString base = fi.absolutePath() + u'/' + fi.completeBaseName();
        // A file that fails to convert is reported and marks the run as failed, but the remaining
        // files are still converted.
        try {
            const auto paginas = textprint::readEscP(bytes, TRDprint::CodigoDePagina(), papel);
            textprint::writePdf(paginas, base + QStringLiteral(".pdf"));
            ctx.out << "Gravado: " << a << " (" << bytes.size() << " bytes, " << paginas.size() << " páginas)" << Qt::endl;
            if (png)
                for (const QString& p : textprint::writePngs(paginas, base))
                    ctx.out << "Imagem: " << p << Qt::endl;
            ctx.out << "PDF: " << base << ".pdf" << Qt::endl;
        } catch (const Exception& e) {
            ctx.out << e.Message() << Qt::endl;
            gravados = false;
        }
    }
    ctx.out << "Cheques numerados: " << numerados << Qt::endl;
    // The handler refers to the local arquivos, so it is removed before this function returns, in
    // case the printer outlives it.
    rd->AoConfigurar = nullptr;
    if (f)
        f->close();
    // None numbered: the print did not happen.
    return numerados <= 0 || !gravados ? 1 : 0;
}

// "imprimir" counts only as the first argument; anything else opens the form.
int cheques(HostContext& ctx)
{
    if (!ctx.args.isEmpty() && ctx.args[0] == QStringLiteral("imprimir"))
        return imprimir(ctx);
    auto exporta = ctx.lib.proc<TituloPagarProc>("ex_impressao_cheque_drumeta");
    const bool modal = ctx.args.contains(QStringLiteral("--modal"));
    exporta(nullptr, modal ? 1 : 0);
    QPointer<QWidget> f = formularioAberto();
    if (ctx.interactive) {
        // Keeps a non-modal form alive when there is a window to show, sleeping between events.
        // The loop ends whether closing the form hides it or destroys it.
        while (f && f->isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return 0;
    }
    // With no one to use the form, its title is printed as proof that it opened, and it is closed
    // so that the command can end.
    if (f) {
        ctx.out << f->windowTitle() << ": aberto" << Qt::endl;
        f->close();
    }
    return 0;
}

const HostRegistrar comando(QStringLiteral("cheques"),
                            QStringLiteral("cheques [--modal] | cheques imprimir --conta N [--inicial K] [--saida PASTA [--png]]"), cheques);
// The trailing 0 has no value of its own: the fourth argument selects the constructor that
// registers a menu entry instead of a command.
const HostRegistrar menu(
    QStringLiteral("&Financeiro"), QStringLiteral("Impressão de Cheques"),
    [](HostContext& ctx) { ctx.lib.proc<TituloPagarProc>("ex_impressao_cheque_drumeta")(nullptr, 0); }, 0);

}  // namespace
