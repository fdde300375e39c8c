/*
 * Shows a lookup over a statement the caller has already put in Query and gives back one column of
 * the chosen row. Open shows the dialog; FormShow runs the query, after binding the WordSearch
 * parameter when the caller asked for a search panel. The search button binds and runs it again,
 * and a click on a column title rewrites the statement's ordering. An accepted Open also copies
 * the whole row into Results, which GetResults reads after the query is closed.
 */
#include "framework/C_PesquisaGlobal.h"
#include "platform/app/Application.h"

#include <zorva/errors.h>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal* PesquisaGlobal()
{
    if (!F_PesquisaGlobal)
        F_PesquisaGlobal = CreateForm<TF_PesquisaGlobal>(&TApplication::instance());
    return F_PesquisaGlobal;
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QObject* owner) : TF_PesquisaBase(owner, QStringLiteral("F_PesquisaGlobal"), 426, 336)
{
    B_Pesquisa = new TButton(Panel1, QStringLiteral("B_Pesquisa"));
    B_Pesquisa->SetCaption(QStringLiteral("&Pesquisar"));
    B_Pesquisa->SetBounds(330, 8, 86, 24);
    B_Pesquisa->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
    Word_Search = new TEdit(Panel1, QStringLiteral("Word_Search"));
    Word_Search->SetBounds(8, 9, 314, 22);
    Label1 = new TLabel(Panel1, QStringLiteral("Label1"));
    Label1->SetCaption(QStringLiteral("Modo de Pesquisa:"));
    Label1->SetBounds(8, 40, 116, 20);
    RadioButton1 = new TRadioButton(Panel1, QStringLiteral("RadioButton1"));
    RadioButton1->SetCaption(QStringLiteral("Conteúdo"));
    RadioButton1->SetHint(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton1->SetBounds(126, 40, 84, 20);
    RadioButton1->SetChecked(true);
    RadioButton2 = new TRadioButton(Panel1, QStringLiteral("RadioButton2"));
    RadioButton2->SetCaption(QStringLiteral("Iniciado por"));
    RadioButton2->SetHint(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton2->SetBounds(212, 40, 96, 20);
    RadioButton3 = new TRadioButton(Panel1, QStringLiteral("RadioButton3"));
    RadioButton3->SetCaption(QStringLiteral("Finalizado por"));
    RadioButton3->SetHint(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioButton3->SetBounds(310, 40, 112, 20);
    Pesquisar2 = PopupMenu2->Add(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"),
                                 QKeySequence(Qt::Key_Return), [this](QObject* s) { Pesquisar2Click(s); });
    Panel1->SetPopupMenu(PopupMenu2);

    DBGrid1 = criaGrade([this](TGridColumn* c) { DBGrid1TitleClick(c); });
}

// Turns the typed text into a LIKE pattern, the radio buttons deciding where the wildcards go:
// "ana" is bound as "%ANA%", "ANA%" or "%ANA". Empty text leaves nothing but wildcards. The new
// value takes effect when the caller reopens Query.
void TF_PesquisaGlobal::ligaParametro()
{
    // Full Unicode case mapping, as the database's Upper folds the column.
    const QString t = Word_Search->text().toUpper().trimmed();
    QString v;
    if (RadioButton1->isChecked())
        v = u'%' + t + u'%';
    else if (RadioButton2->isChecked())
        v = t + u'%';
    else
        v = u'%' + t;
    Query->ParamByName(QStringLiteral("WordSearch")).SetAsString(v);
}

void TF_PesquisaGlobal::FormShow(QObject*)
{
    Pesquisar1->SetEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->Show();
        if (Word_Search->CanFocus())
            Word_Search->SetFocus();
        // Bound before the query opens below, with the box just cleared, so a former search does
        // not carry over.
        ligaParametro();
    } else {
        Panel1->Hide();
    }
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject*)
{
    ligaParametro();
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::Pesquisar2Click(QObject*)
{
    B_Pesquisa->Click();
    if (DBGrid1->CanFocus())
        DBGrid1->SetFocus();
}

// Reads the row while the query is still open and closes it on both the normal and the throwing
// path. A cancelled dialog returns Null and leaves Results as the last accepted one filled it.
Variant TF_PesquisaGlobal::Open()
{
    Variant result;
    try {
        if (ShowModal() == mrOk) {
            result = valorColuna(ResultField);
            Results.clear();
            for (int i = 0; Query->Active() && !Query->IsEmpty() && i < Query->FieldCount(); ++i)
                Results.push_back(Query->Field(i)->Value());
        }
    } catch (...) {
        Query->Close();
        throw;
    }
    Query->Close();
    return result;
}

Variant TF_PesquisaGlobal::GetResults(int index) const
{
    // Index 1 reads Results[0]; zero, negative or too large indexes give Null.
    return index >= 1 && index <= int(Results.size()) ? Results[size_t(index - 1)] : Variant();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TGridColumn* Column)
{
    THourGlass hourGlass;
    const QString S = Query->SQL().Text();
    struct Kept {
        QString name;
        TFieldType type;
        Variant value;
    };
    // Copied before the statement changes, so restoreParams can put types and values back on the
    // parameters the new text still names; one that is gone is skipped.
    std::vector<Kept> params;
    for (int i = 0; i < Query->Params().Count(); ++i)
        params.push_back({Query->Params()[i].Name(), Query->Params()[i].DataType(), Query->Params()[i].Value()});
    auto restoreParams = [&] {
        for (const Kept& k : params)
            if (TParam* p = Query->Params().FindParam(k.name)) {
                p->SetDataType(k.type);
                p->SetValue(k.value);
            }
    };

    // The caller's statement split at its own top-level "where" and "order by"
    // (words inside sub-selects, literals, names or comments do not count).
    QString body = S;
    if (body.endsWith(QStringLiteral("\r\n")))
        body.chop(2);
    const TPartesSQL p = DivideSQL(body);
    // The head ends at the first part found. In "SELECT * FROM T where A = 1 order by B", where is
    // 16 and orderBy 28: the head is "SELECT * FROM T", the condition starts at 21, after the five
    // letters of "where", and the old order is "B".
    const int headEnd = p.where >= 0 ? p.where : (p.orderBy >= 0 ? p.orderBy : int(body.size()));
    QString head = body.left(headEnd);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    QString condition, oldOrder;
    if (p.where >= 0)
        condition = body.mid(p.where + 5, (p.orderBy >= 0 ? p.orderBy : int(body.size())) - (p.where + 5));
    if (p.orderBy >= 0)
        oldOrder = body.mid(p.orderByEnd).trimmed();

    const QString column = NomeColunaSQL(Column->FieldName());
    // The comment written after the direction marks this method's own ordering. The first click on
    // a title gives ASC, the second finds that mark and gives DESC, and the third no longer finds
    // it and gives ASC again.
    const QString direction = S.contains(QStringLiteral(" order by ") + column + QStringLiteral(" ASC /* ORDER ASC */"))
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : QStringLiteral(" ASC /* ORDER ASC */");
    // Each piece on a line of its own, so a line comment of the caller's
    // condition cannot swallow the ordering.
    QString text = head;
    if (!condition.trimmed().isEmpty())
        text += QStringLiteral("\r\n where ") + condition.trimmed();
    if (oldOrder != column)
        text += QStringLiteral("\r\n order by ") + column + direction;

    Query->Close();
    Query->SQL().SetText(text);
    restoreParams();
    try {
        // If the database rejects the rewritten statement, the former text and its parameter
        // values come back and the query is opened again, so the dialog goes on with its earlier
        // rows.
        Query->Open();
    } catch (const EDatabaseError&) {
        MessageDlg(QStringLiteral("Erro no filtro!"), TMsgDlgType::Error, mbOK);
        Query->Close();
        Query->SQL().SetText(S);
        restoreParams();
        Query->Open();
    }
}
