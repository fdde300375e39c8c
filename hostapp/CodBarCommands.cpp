// Bar codes and typed lines checked and cut as the payment-method editor does,
// and the serial bar-code reader's packets, from the console.
#include "BancoDoHost.h"
#include "HostCommands.h"
#include "HostSession.h"

#include "payment_methods/codbar/CodBarFEBRABAN.h"
#include "payment_methods/codbar/ConsultasCodBar.h"
#include "payment_methods/codbar/LeitorCodBar.h"
#include "payment_methods/codbar/SecoesCodBar.h"
#include "platform/serial/ComLed.h"

#include <QEventLoop>

namespace {

// Puts a message of several lines on one console line. Each break character becomes a space, so
// "\r\n" leaves two.
QString legivel(QString s) { return s.replace(u'\r', u' ').replace(u'\n', u' '); }

// Gives the word after the option, or an empty string when the option is absent or last.
QString opcao(const QStringList& args, const QString& nome)
{
    const qsizetype i = args.indexOf(nome);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// With --conta the text is only decoded as a bill or tax. Otherwise it is checked as a capture
// and, if --tipo is given, also cut into the columns of that payment type. Returns 2 for wrong
// usage, 1 for a refusal and 0 when accepted.
int codbar(HostContext& ctx)
{
    const QStringList& a = ctx.args;
    // The text has to come first: "codbar --linha TEXTO" gets the usage message.
    if (a.isEmpty() || a[0].startsWith(QStringLiteral("--"))) {
        ctx.out << "uso: codbar TEXTO [--tipo ID] [--linha] [--conta]" << Qt::endl;
        return 2;
    }
    const QString texto = a[0];
    const int layout = a.contains(QStringLiteral("--linha")) ? LayoutLinhaDigitavel : LayoutCodigoBarra;
    if (a.contains(QStringLiteral("--conta"))) {
        const auto r = DecodificaCodBarFEBRABAN(texto, QDate());
        // The result holds either a message or the decoded data. Returning on the message is what
        // makes the std::get below certain to succeed.
        if (const QString* erro = std::get_if<QString>(&r)) {
            ctx.out << "Recusado: " << legivel(*erro) << Qt::endl;
            return 1;
        }
        const auto& f = std::get<TCodBarFEBRABAN>(r);
        ctx.out << "Aceito (conta ou tributo)" << Qt::endl
                << "Linha digitável: " << f.linhaDigitavelBloco1 << ' ' << f.linhaDigitavelBloco2 << ' '
                << f.linhaDigitavelBloco3 << ' ' << f.linhaDigitavelBloco4 << Qt::endl
                << "Valor: " << f.Valor.toString(2, u',') << Qt::endl
                << "Vencimento: " << (f.DataVencimento.isValid() ? f.DataVencimento.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("(nenhum)"))
                << Qt::endl;
        return 0;
    }
    const auto r = VerificaCapturaCodBar(layout, texto);
    if (const QString* erro = std::get_if<QString>(&r)) {
        ctx.out << "Recusado: " << legivel(*erro) << Qt::endl;
        return 1;
    }
    const auto& c = std::get<CodBarCapturado>(r);
    ctx.out << "Aceito (" << (c.conta ? "conta ou tributo" : "boleto") << ")" << Qt::endl
            << "Código de barras: " << c.codigoBarras << Qt::endl;
    if (!c.linhaDigitavel.isEmpty())
        ctx.out << "Linha digitável: " << c.linhaDigitavel << Qt::endl;
    const QString tipo = opcao(a, QStringLiteral("--tipo"));
    // The check alone ends here, before the host's database is brought in.
    if (tipo.isEmpty())
        return 0;
    // Not mentioned again, but kept for its lifetime: it has to be in place before the layout
    // lookups below, which are handed no connection.
    BancoDoHost banco(ctx.session);
    // Cuts the digits that the check returned, not the text as typed.
    const auto plano = PlanoDivisaoCodBar(CamposLayoutCodBar(tipo, layout), c.digitos, tipo, ColunasModalidadeCodBar());
    if (const QString* erro = std::get_if<QString>(&plano)) {
        ctx.out << "Divisão recusada: " << legivel(*erro) << Qt::endl;
        return 1;
    }
    // Currency values are shown with two decimals and a comma, as in 12,50; other kinds use their
    // plain text form.
    for (const auto& [coluna, valor] : std::get<GravacaoCodBar>(plano))
        ctx.out << "  " << coluna << " = "
                << (VarKindOf(valor) == VarKind::Currency ? VarToCurrency(valor).toString(2, u',') : VarToStr(valor)) << Qt::endl;
    return 0;
}

// Opens the reader's port, then prints packets and lamp changes from an event loop until the
// requested number has arrived.
int leitor(HostContext& ctx)
{
    BancoDoHost banco(ctx.session);
    TLeitorCodBar leitor;
    bool ok = false;
    // A missing or non-numeric count converts to 0 and is raised to 1, so "--pacotes 3" waits for
    // three packets and "--pacotes abc" for one.
    const int pacotes = std::max(1, opcao(ctx.args, QStringLiteral("--pacotes")).toInt(&ok));
    int recebidos = 0;
    QEventLoop laco;
    // No editor here: the codes are only printed.
    leitor.DefineEditor({[] { return false; }, [](const QString&) { return Variant(); }, [] { return QString(); },
                         [](const QString&, const QString&) {}});
    // With --pacotes 2 the first packet leaves recebidos at 1 and the second brings it to 2, which
    // ends the loop. The lambda uses locals by reference, and laco as context ends the connection
    // with it.
    QObject::connect(leitor.ComDataPacketLeitor, &TComDataPacket::Packet, &laco, [&](const QString& s) {
        ctx.out << "Pacote: " << s.trimmed() << Qt::endl;
        if (++recebidos >= pacotes)
            laco.quit();
    });
    // Declared after leitor and so destroyed before it: the lamp never outlasts the port it is
    // attached to.
    TComLed lampada;
    lampada.SetComPort(leitor.ComPortLeitor);
    QObject::connect(&lampada, &TComLed::Change, &laco, [&](bool acesa) { ctx.out << TextoLampadaLeitor(acesa) << Qt::endl; });
    const QString porta = opcao(ctx.args, QStringLiteral("--porta"));
    // Without --porta the port comes from the workstation's parameters; with it, only the port
    // name is set and the port is opened directly.
    if (porta.isEmpty()) {
        leitor.ConfiguraLeitorCodBar();
    } else {
        leitor.ComPortLeitor->Port = porta;
        try {
            leitor.ComPortLeitor->Open();
        } catch (const std::exception& e) {
            ctx.out << legivel(MensagemFalhaLeitor()) << " (" << e.what() << ")" << Qt::endl;
            return 1;
        }
    }
    // Needed for the path through the parameters, which may come back without an open port and
    // without an exception.
    if (!leitor.ComPortLeitor->Connected()) {
        ctx.out << "Leitor não aberto (sem parâmetros para esta estação, ou a porta falhou)." << Qt::endl;
        return 1;
    }
    ctx.out << "Lendo " << TComPort::Caminho(leitor.ComPortLeitor->Port, leitor.ComPortLeitor->PortasCom) << "..." << Qt::endl;
    // Blocks with no time limit; in this function only the packet handler ends it.
    laco.exec();
    leitor.ComPortLeitor->Close();
    return 0;
}

HostRegistrar c1(QStringLiteral("codbar"), QStringLiteral("codbar TEXTO [--tipo ID] [--linha] [--conta]"), codbar);
HostRegistrar c2(QStringLiteral("leitor"), QStringLiteral("leitor [--porta P] [--pacotes N]"), leitor);
// The reader's settings dialog on the port the workstation's parameters give;
// what is chosen there lasts until the port is set up again.
HostRegistrar m1(QStringLiteral("Dispositivos"), QStringLiteral("Leitor CodBar"),
                 [](HostContext& ctx) {
                     // Declared first, so it is destroyed last, after the reader that is set up
                     // while it is in place.
                     BancoDoHost banco(ctx.session);
                     TLeitorCodBar leitor;
                     leitor.ConfiguraLeitorCodBar();
                     leitor.B_LeitorClick();
                     leitor.ComPortLeitor->Close();
                 },
                 0);

}  // namespace
