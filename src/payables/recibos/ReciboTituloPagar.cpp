// The list's "&Recibo": one receipt per payee and settled/open group of the
// selected titles, in the layout the configuration names.
#include "payables/U_Titulo_Pagar.h"

#include "framework/U_Preview.h"
#include "framework/U_Rotinas_Banco.h"
#include "payables/recibos/U_Titulo_Pagar_DataPagamento.h"
#include "platform/app/Application.h"
#include "platform/app/FormatFloat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitPanel.h"

#include <memory>
#include <set>

namespace {

// Up to this many titles a receipt is composed without asking first.
constexpr size_t kRecibosSemPergunta = 300;

// The configured name is trimmed and upper-cased before the comparison, so " layout_c " selects C.
// A null, blank or unknown value falls through to A, which B_ReciboClick prints from a query of
// its own without checking payments.
QChar layoutDoRecibo()
{
    const Variant v = ValorConfiguracao(QStringLiteral("IMPRIME_RECIBO_PAGAR"));
    const QString nome = VarIsNull(v) ? QString() : VarToStr(v).trimmed().toUpper();
    for (QChar l : {u'B', u'C', u'D', u'E', u'F'})
        if (nome == QStringLiteral("LAYOUT_") + l)
            return l;
    return u'A';
}

// The date of the title's last payment of a payable settlement type; none without one.
QDate ultimoPagamento(qint64 titulo)
{
    // MAX without GROUP BY returns one row even when neither table has a matching payment. DATA is
    // then null, so the caller tells that case by isValid() and not by an empty result.
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetLines({QStringLiteral("SELECT /*PRG #4043*/ MAX(D)::date AS DATA FROM ("),
                      QStringLiteral(" SELECT P.DATA AS D FROM ZORVA_FIN.PAGAMENTO_TITULO P"),
                      QStringLiteral("   JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA"),
                      QStringLiteral("  WHERE P.SEQUENCIAL_TITULO_PAGAR = :titulo AND TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')"),
                      QStringLiteral(" UNION ALL"),
                      QStringLiteral(" SELECT F.DATA FROM ZORVA_FIN.PAGAMENTO_FATURA F"),
                      QStringLiteral("   JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA"),
                      QStringLiteral("  WHERE F.SEQUENCIAL_TITULO_PAGAR = :titulo AND TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')) X")});
    q.ParamByName(QStringLiteral("titulo")).SetValue(Variant(qlonglong(titulo)));
    q.Open();
    return q.FieldByName(QStringLiteral("DATA"))->AsDate();
}

}  // namespace

// Runs in stages that depend on one another: collect the selection, open the company queries,
// settle the date, refill the title list, open the receipt query, preview. The date must be set or
// cleared before Q_Recibo opens, because its BeforeOpen handler reads it from the dialog.
void TF_Titulo_Pagar::B_ReciboClick(QObject*)
{
    TQuery* q = Q_TituloPagar;
    if (!q->Active() || q->IsEmpty())
        return;
    // The current row must itself be selected, since the company, the date offered for C and D and
    // the number in the refusal message are taken from it.
    if (DBGrid1->SelectedCount() == 0 || !DBGrid1->CurrentRowSelected()) {
        MessageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Título(s) !"), TMsgDlgType::Information, mbOK);
        DBGrid1->setFocus();
        return;
    }
    const qint64 tituloAtual = q->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->AsInteger();
    const QString numeroAtual = q->FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString();
    const Variant empresa = q->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
    std::vector<Variant> selecionados;
    {
        // The prefix keeps the two code ranges apart: supplier 10 is "F10" and customer 10 is
        // "C10", two payees. A title with a customer counts under the customer even if it also has
        // a supplier. The set serves just the count in the question below.
        std::set<QString> favorecidos;
        // The loop moves the list's own dataset, so the user's row is remembered here and restored
        // before the question, whatever the answer.
        const TDataSet::TBookmark atual = q->GetBookmark();
        for (const TDataSet::TBookmark& b : DBGrid1->SelectedRows()) {
            q->GotoBookmark(b);
            selecionados.push_back(q->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))->Value());
            const Variant cliente = q->FieldByName(QStringLiteral("CODIGO_CLIENTE"))->Value();
            favorecidos.insert(VarIsNull(cliente) ? u'F' + q->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->AsString()
                                                  : u'C' + VarToStr(cliente));
        }
        q->GotoBookmark(atual);
        // The limit itself passes without a question: 300 titles go straight on, 301 ask first.
        if (selecionados.size() > kRecibosSemPergunta &&
            MessageDlg(QStringLiteral("Foram selecionados %1 títulos de %2. Compor os recibos de tantos títulos pode "
                                      "demorar. Deseja continuar?")
                           .arg(FormatFloat(QStringLiteral(",0"), Currency::fromInteger(qint64(selecionados.size()))))
                           .arg(favorecidos.size() == 1
                                    ? QStringLiteral("1 favorecido")
                                    : FormatFloat(QStringLiteral(",0"), Currency::fromInteger(qint64(favorecidos.size()))) +
                                          QStringLiteral(" favorecidos")),
                       TMsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
            return;
    }

    TF_Titulo_Pagar_DataPagamento* d = F_Titulo_Pagar_DataPagamento;
    for (TQuery* e : {d->Q_Empresa_Report, d->Q_Firma}) {
        e->Close();
        e->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
        e->Open();
    }
    const QChar layout = layoutDoRecibo();
    if (layout == u'C' || layout == u'D') {
        // The dialog starts at the current title's last payment, not the latest of the whole
        // selection. The user may change it, and the confirmed date then applies to the receipts
        // of all selected titles.
        const QDate ultimo = ultimoPagamento(tituloAtual);
        if (!ultimo.isValid()) {
            MessageDlg(QStringLiteral("Não existe Pagamento nesta data!"), TMsgDlgType::Warning, mbOK);
            return;
        }
        d->data_pagamento->SetDate(ultimo);
        if (d->ShowModal() != mrOk)
            return;
    } else {
        // A date confirmed for an earlier C or D print is not this receipt's date.
        d->data_pagamento->clear();
    }

    // From here to the preview the statements can be cancelled at the server.
    auto espera = std::make_unique<TWaitPanel>(DBGrid1, *q->Database(),
                                               QStringLiteral("Lendo os recibos de %1 títulos…")
                                                   .arg(FormatFloat(QStringLiteral(",0"), Currency::fromInteger(qint64(selecionados.size())))),
                                               true);
    // Layout A's statement finds its titles in ZORVA.CLAUSULA_IN under CHAVE = 0, so the list is
    // emptied and refilled before the query opens. Titles left from an earlier print would
    // otherwise be printed too.
    LimpaClausulaIn(0);
    for (const Variant& t : selecionados)
        InsereClausulaIn(0, t);

    if (layout == u'A') {
        d->Q_Recibo_layoutA->Close();
        d->Q_Recibo_layoutA->Open();
    } else {
        // Closing first forces a new execution, which binds the date again through
        // Q_ReciboBeforeOpen.
        d->Q_Recibo->Close();
        d->Q_Recibo->Open();
        // Every receipt row must state a payment; the message names the
        // current title when it is on the refused receipt, else that one's first.
        bool semPagamento = d->Q_Recibo->IsEmpty();
        QString numero = numeroAtual;
        for (d->Q_Recibo->First(); !semPagamento && !d->Q_Recibo->Eof(); d->Q_Recibo->Next()) {
            // AbrePagamento takes its keys from the current Q_Recibo row, so the loop moves that
            // dataset itself. A total of zero or less refuses the whole print, not just this
            // receipt, and TitulosDoRecibo must run before Next leaves the row.
            if (d->AbrePagamento() > Currency())
                continue;
            semPagamento = true;
            const auto titulos = d->TitulosDoRecibo();
            const bool temAtual = std::any_of(titulos.begin(), titulos.end(), [&](const auto& t) { return t.first == tituloAtual; });
            if (!temAtual && !titulos.empty())
                numero = titulos.front().second;
        }
        if (semPagamento) {
            MessageDlg(QStringLiteral("Não existe pagamento para o título ") + numero + QStringLiteral("!"), TMsgDlgType::Warning, mbOK);
            return;
        }
        // The check has run Q_Recibo to its end, so it is put back on the first receipt for
        // printing.
        d->Q_Recibo->First();
    }

    espera.reset();
    auto* preview = CreateForm<TF_Preview>(this);
    // The destructor frees the preview when the method ends, even if Execute throws. The report it
    // shows stays with the dialog form.
    struct Libera {
        TForm* f;
        ~Libera() { f->Free(); }
    } libera{preview};
    preview->Execute(d->Relatorio(layout));
}
