// The payment-method editor from the host: opened on a title's first payment
// part (or a new one), or a new part of a paying bank and modality shown and
// photographed.
#include "BancoDoHost.h"
#include "HostCommands.h"

#include "payment_methods/editor/LinhaModalidade.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

// Returns the argument that follows the option's name, or an empty string when the option is
// absent or comes last. With "--titulo 15" the result is "15".
QString opcao(const QStringList& args, const char* nome)
{
    const int at = int(args.indexOf(QString::fromLatin1(nome)));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

// The title given, else the first one of the database.
Variant tituloEscolhido(HostContext& ctx)
{
    bool ok = false;
    const qint64 n = opcao(ctx.args, "--titulo").toLongLong(&ok);
    if (ok)
        return Variant(n);
    // The join leaves out titles without a matching supplier. With no title left, min gives NULL,
    // scalar turns it into an empty string and the result is Null.
    const QString primeiro = ctx.session.scalar(QStringLiteral(
        "SELECT min(t.sequencial_titulo_pagar) FROM zorva_fin.titulo_pagar t"
        " JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor"));
    return primeiro.isEmpty() ? Null() : Variant(primeiro.toLongLong());
}

// Ties the form to the two queries it works on. The destructor body frees the form before the
// members are destroyed, so the queries outlive the form that points to them.
struct Editor {
    std::unique_ptr<TQuery> titulo{NovoTituloDaModalidade(nullptr)};
    std::unique_ptr<TQuery> linha{NovaLinhaModalidade(nullptr)};
    TF_Titulo_Pagar_Detalhe_Modalidade* form = CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(&TApplication::instance());
    explicit Editor(const Variant& t)
    {
        form->Titulo = titulo.get();
        titulo->ParamByName(QStringLiteral("t")).SetValue(t);
        titulo->Open();
        linha->ParamByName(QStringLiteral("t")).SetValue(t);
        linha->Open();
    }
    ~Editor() { form->Free(); }
};

int fotografa(HostContext& ctx, const Variant& t, const QString& arquivo)
{
    bool okBanco = false;
    const int banco = opcao(ctx.args, "--banco").toInt(&okBanco);
    const QString modalidade = opcao(ctx.args, "--modalidade");
    if (!okBanco || modalidade.isEmpty()) {
        ctx.out << "uso: modalidades --banco B --modalidade M --foto ARQ.png [--titulo N]" << Qt::endl;
        return 2;
    }
    Editor e(t);
    // Set before NovoRegistro so that the inserted row already carries its title, bank and
    // modality when the form is shown.
    e.linha->AfterInsert = [&](TDataSet* d) {
        d->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->SetValue(t);
        d->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE"))->SetValue(banco);
        d->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO"))->SetValue(modalidade);
    };
    ScriptedDialogs roteiro;
    QString aba;
    // Queued before NovoRegistro because it has to run during that call: it shows the window,
    // saves the picture and answers with cancel, so nobody has to close the form.
    roteiro.modalScripts.push_back([&](QWidget* w) {
        w->show();
        // Lets pending layout and paint events run, so the picture shows the finished window.
        QApplication::processEvents();
        // Saving an image does not create missing folders.
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        w->grab().save(arquivo);
        // The name stays empty when there is no visible active page, and the final line then
        // reports "nenhuma".
        if (TTabSheet* a = e.form->PageControl1->ActivePage(); a && a->TabVisible())
            aba = a->Caption();
        // Only a picture: the new part is given up without a question.
        e.linha->Cancel();
        return int(mrCancel);
    });
    TQuery* linha = e.linha.get();
    e.form->NovoRegistro(linha);
    for (const QString& m : roteiro.messages())
        ctx.out << m << Qt::endl;
    ctx.out << "Foto em " << arquivo << " (aba " << (aba.isEmpty() ? QStringLiteral("nenhuma") : aba) << ")" << Qt::endl;
    return 0;
}

int modalidades(HostContext& ctx)
{
    // Declared ahead of the editor and its queries, so it is destroyed after them.
    BancoDoHost sessao(ctx.session);
    const Variant t = tituloEscolhido(ctx);
    if (VarIsNull(t)) {
        ctx.out << "Nenhum título a pagar na base." << Qt::endl;
        return 1;
    }
    // A picture request takes precedence over opening the windows, even in an interactive run.
    // Exit codes: 0 when done, 1 when there is no title, 2 for wrong usage.
    const QString foto = opcao(ctx.args, "--foto");
    if (!foto.isEmpty())
        return fotografa(ctx, t, foto);
    if (ctx.interactive || ctx.args.contains(QStringLiteral("--janelas"))) {
        Editor e(t);
        TQuery* linha = e.linha.get();
        // A title without payment parts opens the editor on a new one; otherwise the query's
        // current row, the first after opening, is changed.
        if (linha->IsEmpty())
            e.form->NovoRegistro(linha);
        else
            e.form->AlteraRegistro(linha);
        return 0;
    }
    ctx.out << "uso: modalidades --janelas [--titulo N] | modalidades --banco B --modalidade M --foto ARQ.png"
            << Qt::endl;
    return 2;
}

HostRegistrar comando(QStringLiteral("modalidades"),
                      QStringLiteral("modalidades --janelas [--titulo N] | modalidades --banco B --modalidade M --foto "
                                     "ARQ.png [--titulo N]"),
                      modalidades);

}  // namespace
