// The payment parts of a title: "modalidades --titulo N" lists each part as
// the title's detail page reads it (payee defaults included) with its state
// at the bank, then the title's totals and its portfolio value; "--janelas"
// opens the payment-method editor on the title's first part (or a new one);
// "--banco B --modalidade M --foto ARQ.png" shows a new part of that paying
// bank and modality and photographs it.
// "--tabela BANCO" prints a bank's modality list: item, code and effects.
#include "BancoDoHost.h"
#include "HostCommands.h"

#include "payment_methods/codigos/ListagemModalidades.h"
#include "payment_methods/editor/LinhaModalidade.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payment_methods/modalidade/ModalidadesTitulo.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

QString opcao(const QStringList& args, const char* nome)
{
    const int at = int(args.indexOf(QString::fromLatin1(nome)));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

QString dinheiro(const TField* f) { return f->IsNull() ? QStringLiteral("0,00") : f->AsCurrency().toString(2, u','); }

int lista(HostContext& ctx, qint64 titulo)
{
    TQuery t;
    t.SetDatabaseName(QStringLiteral("Data_Base"));
    t.SQL().Add(QStringLiteral("SELECT T.NUMERO_TITULO, T.VALOR, T.VALOR_CARTEIRA, T.DATA_BAIXA, F.RAZAO_SOCIAL"
                               " FROM ZORVA_FIN.TITULO_PAGAR T LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
                               " WHERE T.SEQUENCIAL_TITULO_PAGAR = :TITULO"));
    t.ParamByName(QStringLiteral("TITULO")).SetAsInteger(titulo);
    t.Open();
    if (t.IsEmpty()) {
        ctx.out << "Título " << titulo << " não encontrado." << Qt::endl;
        return 1;
    }
    ctx.out << "Título " << titulo << " \"" << t.FieldByName("NUMERO_TITULO")->AsString() << "\" de "
            << t.FieldByName("RAZAO_SOCIAL")->AsString() << ", valor " << dinheiro(t.FieldByName("VALOR")) << Qt::endl;

    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(ModalidadesTitulo::SqlModalidades());
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsInteger(titulo);
    q.Open();
    TQuery situacao;
    situacao.SetDatabaseName(QStringLiteral("Data_Base"));
    situacao.SQL().Add(QStringLiteral(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO P WHERE P.ID_TITULO_PAGAR_MODALIDADE = :PARTE) THEN 'liquidada'"
        " WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE = :PARTE AND I.RETORNO = 'R') THEN 'rejeitada'"
        " WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO E"
        "  ON E.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO WHERE I.ID_TITULO_PAGAR_MODALIDADE = :PARTE AND E.SITUACAO = 'E') THEN 'enviada'"
        " WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE = :PARTE) THEN 'em lote aberto'"
        " ELSE 'livre' END"));
    ctx.out << "Modalidades: " << q.RecordCount() << Qt::endl;
    for (q.First(); !q.Eof(); q.Next()) {
        situacao.Close();
        situacao.ParamByName(QStringLiteral("PARTE")).SetValue(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->Value());
        situacao.Open();
        ctx.out << "  " << q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString().rightJustified(6) << "  banco "
                << q.FieldByName("CODIGO_BANCO_MODALIDADE")->AsString().rightJustified(3) << "  "
                << q.FieldByName("MODALIDADE_PAGAMENTO")->AsString().leftJustified(3) << " "
                << q.FieldByName("DESCRICAO_MODALIDADE")->AsString().left(45).leftJustified(45) << " "
                << dinheiro(q.FieldByName("VALOR")).rightJustified(12) << "  favorecido " << q.FieldByName("CODIGO_BANCO_FORNECEDOR")->AsString()
                << "/" << q.FieldByName("CODIGO_AGENCIA_FORNECEDOR")->AsString() << "-" << q.FieldByName("DIGITO_AGENCIA_FORNECEDOR")->AsString()
                << "/" << q.FieldByName("CONTA_CORRENTE_FORNECEDOR")->AsString() << "-" << q.FieldByName("DIGITO_CONTA_FORNECEDOR")->AsString()
                << "  (" << situacao.Field(0)->AsString() << ")" << Qt::endl;
    }
    TQuery total;
    total.SetDatabaseName(QStringLiteral("Data_Base"));
    total.SQL().SetText(ModalidadesTitulo::SqlTotalModalidades());
    total.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsInteger(titulo);
    total.Open();
    if (!q.IsEmpty()) {
        q.First();
        ctx.out << "Lançado " << dinheiro(q.FieldByName("VALOR_TOTAL_LANCADO")) << ", liquidado " << dinheiro(q.FieldByName("VALOR_TOTAL_LIQUIDADO"))
                << ", rejeitado " << dinheiro(q.FieldByName("VALOR_TOTAL_REJEITADO")) << Qt::endl;
    }
    const Currency comprometido = total.FieldByName("VALOR_TOTAL")->AsCurrency() - total.FieldByName("VALOR_MODALIDADE_BAIXADA")->AsCurrency();
    ctx.out << "Comprometido em modalidades abertas " << comprometido.toString(2, u',') << ", em carteira "
            << dinheiro(t.FieldByName("VALOR_CARTEIRA")) << Qt::endl;
    return 0;
}

// The title given, else the first one of the database.
Variant tituloEscolhido(HostContext& ctx)
{
    bool ok = false;
    const qint64 n = opcao(ctx.args, "--titulo").toLongLong(&ok);
    if (ok)
        return Variant(n);
    const QString primeiro = ctx.session.scalar(QStringLiteral(
        "SELECT min(t.sequencial_titulo_pagar) FROM zorva_fin.titulo_pagar t"
        " JOIN zorva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor"));
    return primeiro.isEmpty() ? Null() : Variant(primeiro.toLongLong());
}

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
    e.linha->AfterInsert = [&](TDataSet* d) {
        d->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->SetValue(t);
        d->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE"))->SetValue(banco);
        d->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO"))->SetValue(modalidade);
    };
    ScriptedDialogs roteiro;
    QString aba;
    roteiro.modalScripts.push_back([&](QWidget* w) {
        w->show();
        QApplication::processEvents();
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        w->grab().save(arquivo);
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
    const QString uso = QStringLiteral("uso: modalidades --titulo N | modalidades --janelas [--titulo N]"
                                       " | modalidades --banco B --modalidade M --foto ARQ.png [--titulo N]"
                                       " | modalidades --tabela BANCO");
    // A bank's list: item -> code -> effects, from the code tables alone.
    if (ctx.args.contains(QStringLiteral("--tabela"))) {
        const TabelaModalidades* tabela = TabelaModalidadesPorNome(opcao(ctx.args, "--tabela"));
        if (!tabela) {
            QStringList nomes;
            for (const TabelaModalidades* t : TabelasModalidades())
                nomes << NomeBancoModalidade(t->Banco);
            ctx.out << "uso: modalidades --tabela BANCO (" << nomes.join(u", ") << ")" << Qt::endl;
            return 2;
        }
        for (const QString& linha : ListagemModalidades(*tabela))
            ctx.out << linha << Qt::endl;
        return 0;
    }
    const bool janelas = ctx.interactive || ctx.args.contains(QStringLiteral("--janelas"));
    const QString foto = opcao(ctx.args, "--foto");
    BancoDoHost sessao(ctx.session);
    if (foto.isEmpty() && !janelas) {
        bool ok = false;
        const qint64 titulo = opcao(ctx.args, "--titulo").toLongLong(&ok);
        if (!ok) {
            ctx.out << uso << Qt::endl;
            return 2;
        }
        return lista(ctx, titulo);
    }
    const Variant t = tituloEscolhido(ctx);
    if (VarIsNull(t)) {
        ctx.out << "Nenhum título a pagar na base." << Qt::endl;
        return 1;
    }
    if (!foto.isEmpty())
        return fotografa(ctx, t, foto);
    Editor e(t);
    TQuery* linha = e.linha.get();
    if (linha->IsEmpty())
        e.form->NovoRegistro(linha);
    else
        e.form->AlteraRegistro(linha);
    return 0;
}

const HostRegistrar comando(QStringLiteral("modalidades"),
                            QStringLiteral("modalidades --titulo N | --janelas [--titulo N] | --banco B --modalidade M --foto ARQ.png"
                                           " | --tabela BANCO"),
                            modalidades);

}  // namespace
