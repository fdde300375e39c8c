// The payment parts of a title: "modalidades --titulo N" lists each part as
// the title's detail page reads it (payee defaults included) with its state
// at the bank, then the title's totals and its portfolio value; "--janelas"
// opens the title's detail form and, on its payment parts' page, the
// payment-method editor on the first part (a new one when there is none);
// "--banco B --modalidade M --foto ARQ.png" shows a new part of that paying
// bank and modality in that editor and photographs it.
// "--tabela BANCO" prints a bank's modality list: item, code and effects.
#include "BancoDoHost.h"
#include "HostCommands.h"

#include "payables/ListaNoTitulo.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payment_methods/codigos/CodigosModalidade.h"
#include "payment_methods/codigos/ListagemModalidades.h"
#include "payment_methods/editor/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payment_methods/modalidade/ModalidadesTitulo.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <zorva/errors.h>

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

// The title's detail form opened through the list, as its change button does;
// passos runs while it is shown, on its payment parts' page.
bool noDetalhe(HostContext& ctx, const Variant& t, const std::function<void(TF_Titulo_Pagar_Detalhe*)>& passos,
               ScriptedDialogs* roteiro)
{
    TF_Titulo_Pagar* lista = CreateForm<TF_Titulo_Pagar>(&TApplication::instance());
    struct Libera {
        TF_Titulo_Pagar* l;
        ~Libera() { l->Free(); }
    } libera{lista};
    if (!MostraTituloNaLista(*lista, VarToInt(t))) {
        ctx.out << "Título " << VarToStr(t) << " não encontrado." << Qt::endl;
        return false;
    }
    TF_Titulo_Pagar_Detalhe* detalhe = lista->F_Titulo_Pagar_Detalhe;
    auto executa = [&ctx, detalhe, passos] {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet4);
        try {
            passos(detalhe);
        } catch (const EAbort&) {
            // A refused step has shown its message.
        } catch (const std::exception& e) {
            ctx.out << e.what() << Qt::endl;
        }
    };
    if (roteiro)
        roteiro->modalScripts.push_back([executa](QWidget*) {
            executa();
            return int(mrCancel);
        });
    else
        // Once the detail form is on screen.
        QTimer::singleShot(0, detalhe, executa);
    lista->B_AlteraClick(nullptr);
    return true;
}

// A fixed list shows the stored description, not the code: the picture gets
// the text of the list item of that code on the bank tab now shown, as if the
// user had chosen it (the view-driven banks find theirs by code).
void descreveModalidade(TF_Titulo_Pagar_Detalhe_Modalidade* editor, TQuery* linha, const QString& modalidade)
{
    TTabSheet* aba = editor->PageControl1->ActivePage();
    if (!aba)
        return;
    for (const TabelaModalidades* t : TabelasModalidades()) {
        auto* lista = editor->findChild<TDBComboBox*>(t->Controle);
        if (!lista || !aba->isAncestorOf(lista))
            continue;
        for (const ItemModalidade& item : t->Itens)
            if (item.Codigo == modalidade) {
                linha->FieldByName(QStringLiteral("DESCRICAO_MODALIDADE"))->SetValue(item.Texto);
                return;
            }
    }
}

int fotografa(HostContext& ctx, const Variant& t, const QString& arquivo)
{
    bool okBanco = false;
    const int banco = opcao(ctx.args, "--banco").toInt(&okBanco);
    const QString modalidade = opcao(ctx.args, "--modalidade");
    if (!okBanco || modalidade.isEmpty()) {
        ctx.out << "uso: modalidades --banco B --modalidade M --foto ARQ.png [--titulo N]" << Qt::endl;
        return 2;
    }
    ScriptedDialogs roteiro;
    QString aba;
    const bool achou = noDetalhe(
        ctx, t,
        [&](TF_Titulo_Pagar_Detalhe* detalhe) {
            ModalidadesTitulo* m = detalhe->Modalidades;
            TQuery* linha = m->Q_Titulo_Modalidade;
            // The part's own defaults first, then the bank and modality asked for.
            const auto padroes = linha->AfterInsert;
            linha->AfterInsert = [&, padroes](TDataSet* d) {
                if (padroes)
                    padroes(d);
                d->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE"))->SetValue(banco);
                d->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO"))->SetValue(modalidade);
            };
            struct Devolve {
                TQuery* q;
                std::function<void(TDataSet*)> f;
                ~Devolve() { q->AfterInsert = f; }
            } devolve{linha, padroes};
            roteiro.modalScripts.push_back([&](QWidget* w) {
                auto* editor = detalhe->F_Modalidade;
                // The bank as if typed: its name, layout and the payee bank's default.
                try {
                    editor->DBEdit2Exit(editor->DBEdit2);
                } catch (const EAbort&) {
                }
                descreveModalidade(editor, linha, modalidade);
                // The modality's screen rules, as the user's choice runs them
                // (the Santander sub-tab takes its caption from the list's text).
                try {
                    editor->AjustaTelaModalidade();
                } catch (const EAbort&) {
                }
                w->show();
                QApplication::processEvents();
                QDir().mkpath(QFileInfo(arquivo).absolutePath());
                w->grab().save(arquivo);
                if (TTabSheet* a = editor->PageControl1->ActivePage(); a && a->TabVisible())
                    aba = a->Caption();
                // Only a picture: the new part is given up without a question.
                linha->Cancel();
                return int(mrCancel);
            });
            m->Editor.Titulo(detalhe->MainTable);
            m->Editor.Form->NovoRegistro(linha);
            // Nor is the title stored when its editor closes.
            if (detalhe->MainTable->State() != TDataSetState::Browse)
                detalhe->MainTable->Cancel();
        },
        &roteiro);
    if (!achou)
        return 1;
    for (const QString& msg : roteiro.messages())
        ctx.out << msg << Qt::endl;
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
    // The first part, as the page's Modify opens it (a new one when there is none).
    return noDetalhe(
               ctx, t,
               [](TF_Titulo_Pagar_Detalhe* detalhe) {
                   detalhe->Modalidades->Q_Titulo_Modalidade->First();
                   detalhe->Modalidades->SpeedButton2Click();
               },
               nullptr)
               ? 0
               : 1;
}

const HostRegistrar comando(QStringLiteral("modalidades"),
                            QStringLiteral("modalidades --titulo N | --janelas [--titulo N] | --banco B --modalidade M --foto ARQ.png"
                                           " | --tabela BANCO"),
                            modalidades);

}  // namespace
