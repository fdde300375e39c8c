// The bank register: the host's copy of the list and editor over its session
// (the library opens them only from the payment-method editor), the copy of a
// bar-code layout to another bank, and pictures of the editor's tabs.
#include "BancoDoHost.h"
#include "HostCommands.h"

#include "payment_methods/banco/RegrasBanco.h"
#include "payment_methods/banco/U_Banco.h"
#include "payment_methods/banco/U_Banco_Detalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>

namespace {

// Returns the argument right after the first occurrence of nome, or an empty string when nome is
// absent or comes last. The next argument is taken whatever it is: with "--tipo --destino 5", the
// value of --tipo is "--destino", which then fails as a number in copiaCodBar.
QString opcao(const QStringList& args, const char* nome)
{
    const int at = int(args.indexOf(QString::fromLatin1(nome)));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

int listaBancos(HostContext& ctx)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // The count is a subquery rather than a join, so a bank without bar-code layouts still gets
    // its row, with 0.
    q.SQL().Add(QStringLiteral("SELECT b.codigo_banco, b.nome, b.home_page, b.leiaute_pagfor,"
                               " (SELECT count(*) FROM zorva_fin.tipo_codbar t WHERE t.codigo_banco = b.codigo_banco) AS leiautes"
                               " FROM zorva_fin.banco b ORDER BY b.codigo_banco"));
    q.Open();
    ctx.out << "Bancos: " << q.RecordCount() << " (use --janelas para abrir o cadastro)" << Qt::endl;
    for (q.First(); !q.Eof(); q.Next())
        ctx.out << "  " << q.FieldByName("codigo_banco")->AsString().rightJustified(4) << "  "
                << q.FieldByName("nome")->AsString() << " — " << q.FieldByName("home_page")->AsString() << "  ("
                << q.FieldByName("leiaute_pagfor")->AsString() << ", " << q.FieldByName("leiautes")->AsString()
                << " leiaute(s) de código de barras)" << Qt::endl;
    return 0;
}

int copiaCodBar(HostContext& ctx)
{
    bool okTipo = false, okDestino = false;
    // A missing option arrives here as an empty string, which does not convert, so absent and
    // non-numeric values both end in the usage text and code 2.
    const qint64 tipo = opcao(ctx.args, "--tipo").toLongLong(&okTipo);
    const qint64 destino = opcao(ctx.args, "--destino").toLongLong(&okDestino);
    if (!okTipo || !okDestino) {
        ctx.out << "uso: bancos copia-codbar --tipo ID --destino BANCO" << Qt::endl;
        return 2;
    }
    // A null result means no layout was created; it returns 1, apart from the 2 of a wrong call.
    const Variant novo = CopiaTipoCodBar(tipo, destino);
    if (VarIsNull(novo)) {
        ctx.out << "Nada copiado: o tipo de CodBar " << tipo << " ou o banco " << destino << " não existe." << Qt::endl;
        return 1;
    }
    ctx.out << "Tipo de CodBar " << tipo << " copiado para o banco " << destino << ": novo tipo " << VarToStr(novo)
            << Qt::endl;
    return 0;
}

// The list and each tab of the editor on the first bank, as PNG files.
int fotografa(HostContext& ctx, const QString& pasta)
{
    QDir().mkpath(pasta);
    auto* lista = CreateForm<TF_Banco>(&TApplication::instance());
    // Frees the list form on every way out, an exception included.
    struct Libera {
        TForm* f;
        ~Libera() { f->Free(); }
    } libera{lista};
    lista->Q_Banco->Open();
    lista->show();
    // Lets the pending show and paint events run before the window is grabbed.
    QApplication::processEvents();
    lista->grab().save(pasta + QStringLiteral("/banco-lista.png"));
    QStringList gravadas{QStringLiteral("banco-lista.png")};
    ScriptedDialogs roteiro;
    // Queued before AlteraRegistro below, so that it is in place when the editor opens. It holds
    // gravadas by reference and adds each tab's file name for the final message.
    roteiro.modalScripts.push_back([&](QWidget* w) {
        auto* d = dynamic_cast<TF_Banco_Detalhe*>(w);
        // If the window is not the bank editor, d is null, no tab is visited and the dialog is
        // still cancelled.
        for (int i = 0; d && i < d->PageControl1->PageCount(); ++i) {
            d->PageControl1->SetActivePageIndex(i);
            QApplication::processEvents();
            const QString nome = QStringLiteral("banco-detalhe-%1.png").arg(i + 1);
            d->grab().save(pasta + u'/' + nome);
            gravadas << nome;
        }
        return int(mrCancel);
    });
    // With no bank there is no record to edit, so only the list is pictured.
    if (!lista->Q_Banco->IsEmpty())
        lista->F_Banco_Detalhe_->AlteraRegistro(lista->Q_Banco);
    ctx.out << "Fotos em " << pasta << ": " << gravadas.join(QStringLiteral(", ")) << Qt::endl;
    return 0;
}

int bancos(HostContext& ctx)
{
    // Must live through every branch below: the query and forms reach the session through its
    // "Data_Base", and its destructor closes the data sets and lets go of the connection.
    BancoDoHost banco(ctx.session);
    if (ctx.args.value(0) == u"copia-codbar")
        return copiaCodBar(ctx);
    const QString foto = opcao(ctx.args, "--foto");
    if (!foto.isEmpty())
        return fotografa(ctx, foto);
    if (ctx.interactive || ctx.args.contains(QStringLiteral("--janelas"))) {
        CadastrarBancos(QApplication::activeWindow());
        return 0;
    }
    return listaBancos(ctx);
}

HostRegistrar comando(QStringLiteral("bancos"),
                      QStringLiteral("bancos [--foto PASTA] | bancos copia-codbar --tipo ID --destino BANCO"), bancos);
// The menu entry does not pass through bancos, so it sets up its own BancoDoHost.
HostRegistrar menu(QStringLiteral("Cadastros"), QStringLiteral("Bancos"),
                   [](HostContext& ctx) {
                       BancoDoHost banco(ctx.session);
                       CadastrarBancos(QApplication::activeWindow());
                   },
                   0);

}  // namespace
