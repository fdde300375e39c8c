#include "framework/LinhaComoLida.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParams.h"

#include <zorva/errors.h>

#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>
#include <vector>

namespace {

// What to blank in a statement's text before searching it: all but its code
// (literals, quoted names, comments), so that words, commas and brackets are
// found in code only; or its comments only, names and literals kept.
enum class Blank { AllButCode, Comments };

QString blanked(const QString& sql, bool standardStrings, Blank what)
{
    QString out = sql;
    for (const SqlSegment& s : scanSql(sql, standardStrings)) {
        const bool comment = s.kind == SqlSegmentKind::LineComment || s.kind == SqlSegmentKind::BlockComment;
        if (what == Blank::Comments ? comment : s.kind != SqlSegmentKind::Code)
            for (int i = s.start; i < s.start + s.length; ++i)
                out[i] = u' ';
    }
    return out;
}

// Position of a keyword at bracket depth 0 from a position on; -1 when absent.
int topLevelWord(const QString& code, const QString& word, int from)
{
    int depth = 0;
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (int i = from; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && (i == 0 || !isWord(code[i - 1])) &&
                 code.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                 (i + word.size() >= code.size() || !isWord(code[i + word.size()])))
            return i;
    }
    return -1;
}

// The pieces of a list cut at its top-level commas, as [start, end) pairs.
std::vector<std::pair<int, int>> topLevelItems(const QString& code, int from, int to)
{
    std::vector<std::pair<int, int>> out;
    int depth = 0, start = from;
    for (int i = from; i < to; ++i) {
        if (code[i] == u'(')
            ++depth;
        else if (code[i] == u')')
            --depth;
        else if (code[i] == u',' && depth == 0) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    out.emplace_back(start, to);
    return out;
}

}  // namespace

namespace {

// Each column the modify statement sets from parameters: the column, and its
// parameter when it is set from one only.
struct ColunaGravada {
    QString coluna, parametro;
};

// The columns a modify statement sets from parameters, with its table and its
// condition; nothing when the statement is not of the form.
std::vector<ColunaGravada> colunasGravadas(const QString& modifySql, bool standardStrings, QString* tabela, QString* condicao)
{
    const QString code = blanked(modifySql, standardStrings, Blank::AllButCode);
    const int update = topLevelWord(code, QStringLiteral("UPDATE"), 0);
    const int set = update < 0 ? -1 : topLevelWord(code, QStringLiteral("SET"), update + 6);
    const int where = set < 0 ? -1 : topLevelWord(code, QStringLiteral("WHERE"), set + 3);
    if (where < 0 || !code.left(update).trimmed().isEmpty() || topLevelWord(code, QStringLiteral("FROM"), set) >= 0)
        return {};
    // A comment beside the table's name ("UPDATE /*PRG*/ T SET") is no part of it.
    *tabela = blanked(modifySql, standardStrings, Blank::Comments).mid(update + 6, set - update - 6).simplified();
    *condicao = modifySql.mid(where + 5).trimmed();
    static const QRegularExpression parametro(QStringLiteral("(?<![:\\w]):([A-Za-z_][A-Za-z0-9_]*)"));
    std::vector<ColunaGravada> out;
    for (const auto& [from, to] : topLevelItems(code, set + 3, where)) {
        const QString itemCode = code.mid(from, to - from);
        const int eq = itemCode.indexOf(u'=');
        if (eq <= 0 || itemCode.left(eq).contains(u'('))
            return {};
        QStringList nomes;
        for (auto it = parametro.globalMatch(itemCode.mid(eq + 1)); it.hasNext();)
            nomes << it.next().captured(1);
        const bool umSo = nomes.size() == 1 && !nomes.first().startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        if (!nomes.isEmpty())
            out.push_back({modifySql.mid(from, eq).trimmed(), umSo ? nomes.first() : QString()});
    }
    return out;
}

}  // namespace

QString SqlLinhaComoLida(const QString& modifySql, bool standardStrings, const QStringList& naoConferidas)
{
    const QString code = blanked(modifySql, standardStrings, Blank::AllButCode);
    const int update = topLevelWord(code, QStringLiteral("UPDATE"), 0);
    if (update < 0 || !code.left(update).trimmed().isEmpty())
        return QString();
    const int set = topLevelWord(code, QStringLiteral("SET"), update + 6);
    const int where = set < 0 ? -1 : topLevelWord(code, QStringLiteral("WHERE"), set + 3);
    if (where < 0 || topLevelWord(code, QStringLiteral("FROM"), set) >= 0 ||
        topLevelWord(code, QStringLiteral("RETURNING"), where) >= 0)
        return QString();
    const QString table = modifySql.mid(update + 6, set - update - 6).trimmed();
    // A parameter (":name", never the "::" of a cast) in the code of a piece.
    static const QRegularExpression parametro(QStringLiteral("(?<![:\\w]):([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList conditions;
    for (const auto& [from, to] : topLevelItems(code, set + 3, where)) {
        const QString itemCode = code.mid(from, to - from);
        const int eq = itemCode.indexOf(u'=');
        if (eq <= 0 || itemCode.left(eq).contains(u'('))
            return QString();
        const QString column = modifySql.mid(from, eq).trimmed();
        if (naoConferidas.contains(column.section(u'.', -1), Qt::CaseInsensitive))
            continue;
        const QString exprCode = itemCode.mid(eq + 1);
        QString expr = modifySql.mid(from + eq + 1, to - from - eq - 1);
        QStringList names;
        // Each parameter taken as read; the text is rewritten from the end.
        std::vector<QRegularExpressionMatch> found;
        for (auto it = parametro.globalMatch(exprCode); it.hasNext();)
            found.push_back(it.next());
        for (auto m = found.rbegin(); m != found.rend(); ++m) {
            const QString name = m->captured(1);
            names << name;
            if (!name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive))
                expr.replace(m->capturedStart(1), m->capturedLength(1), QStringLiteral("OLD_") + name);
        }
        if (names.isEmpty())
            continue;
        expr = expr.trimmed();
        const QString comoLido = QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(column);
        if (names.size() == 1 && exprCode.trimmed() == u':' + names.first())
            conditions << comoLido.arg(expr);
        else if (names.size() == 1 && !names.first().startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive))
            conditions << QStringLiteral("(%1 OR %2)").arg(comoLido.arg(QStringLiteral(":OLD_") + names.first()),
                                                          comoLido.arg(u'(' + expr + u')'));
        else
            conditions << comoLido.arg(u'(' + expr + u')');
    }
    QString out = QStringLiteral("SELECT 1 FROM %1 WHERE (%2)").arg(table, modifySql.mid(where + 5).trimmed());
    for (const QString& c : conditions)
        out += QStringLiteral("\n   AND ") + c;
    return out + QStringLiteral("\n   FOR UPDATE");
}


namespace {

const char* const kPropriedade = "zorva_linhas_como_lidas";
const char* const kNaoConferidas = "zorva_colunas_nao_conferidas";

using Registro = TDataSet::RecordView;

// The values of a record as read, by parameter ("OLD_VALOR"), kept on the
// query by the record's bookmark.
QVariantMap lembradas(TQuery* t, TDataSet::TBookmark b)
{
    return t->property(kPropriedade).toMap().value(QString::number(b)).toMap();
}

void guarda(TQuery* t, TDataSet::TBookmark b, const QVariantMap& valores)
{
    QVariantMap todas = t->property(kPropriedade).toMap();
    todas.insert(QString::number(b), valores);
    t->setProperty(kPropriedade, todas);
}

// Binds a statement's parameters from a record of Tabela (the current one
// when none is given): OLD_x from what was read (remembered, else the
// field's original), x from the field.
void liga(TQuery& q, TQuery* Tabela, const QVariantMap& lidas, const Registro* registro = nullptr)
{
    for (int i = 0; i < q.Params().Count(); ++i) {
        TParam& p = q.Params()[i];
        const bool antigo = p.Name().startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        if (TField* f = Tabela->FindField(antigo ? p.Name().mid(4) : p.Name())) {
            const QString nome = QStringLiteral("OLD_") + f->FieldName().toUpper();
            const Variant valor = !antigo               ? (registro ? registro->Value(*f) : f->Value())
                                  : lidas.contains(nome) ? lidas.value(nome)
                                  : registro             ? registro->OldValue(*f)
                                                         : f->OldValue();
            if (f->DataType() == TFieldType::Time) {
                // A time goes as a timestamp, which the server assigns to a
                // time column but does not compare with one: it goes as the
                // time's text, typed by the column it is compared with.
                p.SetDataType(TFieldType::String);
                p.SetValue(VarIsNull(valor) ? valor : Variant(VarToDateTime(valor).time().toString(QStringLiteral("HH:mm:ss.zzz"))));
            } else {
                p.SetDataType(f->DataType());
                p.SetValue(valor);
            }
        } else if (const TParam* dela = Tabela->Params().FindParam(p.Name())) {
            p = *dela;
        } else {
            throw EDatabaseError(QStringLiteral("%1: Campo '%2' não encontrado").arg(Tabela->Name(), p.Name()));
        }
    }
}

bool modificavel(TQuery* t)
{
    return t && t->UpdateObject() && t->Active() && !t->IsEmpty() && t->State() != TDataSetState::Insert &&
           t->UpdateStatus() != TUpdateStatus::Inserted;
}

// The row's columns as they are stored, each named as its parameter.
QString leitura(const std::vector<ColunaGravada>& colunas, const QString& tabela, const QString& condicao)
{
    QStringList lista;
    for (const ColunaGravada& c : colunas)
        lista << QStringLiteral("%1 AS %2").arg(c.coluna, c.parametro);
    return QStringLiteral("SELECT %1 FROM %2 WHERE (%3)").arg(lista.join(QStringLiteral(", ")), tabela, condicao);
}

// A column's name as the catalogue holds it: folded to lower case unless quoted.
QString nomeNoCatalogo(const QString& coluna)
{
    const QString nome = coluna.section(u'.', -1).trimmed();
    if (nome.size() >= 2 && nome.startsWith(u'"') && nome.endsWith(u'"'))
        return nome.mid(1, nome.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return nome.toLower();
}

// The columns the claim compares: those the modify statement sets from one
// parameter whose field the reading query took straight from that column of
// that table, less the ones marked. A value the query worked out (a default
// from another register, a total) or read from another table says nothing of
// what the row held, so comparing it would refuse a save no one else touched.
std::vector<ColunaGravada> conferidas(TQuery* Tabela, QString* tabela, QString* condicao, QStringList* naoConferidas)
{
    std::vector<ColunaGravada> colunas = colunasGravadas(Tabela->UpdateObject()->ModifySQL.Text(),
                                                         Tabela->Database()->StandardConformingStrings(), tabela, condicao);
    const QStringList marcadas = Tabela->property(kNaoConferidas).toStringList();
    if (naoConferidas)
        *naoConferidas = marcadas;
    if (colunas.empty())
        return colunas;
    TQuery catalogo;
    catalogo.SetDatabase(Tabela->Database());
    catalogo.SQL().SetText(QStringLiteral("SELECT CAST(A.ATTRELID AS BIGINT) AS TABELA, A.ATTNUM, CAST(A.ATTNAME AS TEXT) AS NOME"
                                          " FROM PG_CATALOG.PG_ATTRIBUTE A"
                                          " WHERE A.ATTRELID = TO_REGCLASS(CAST(:TABELA AS TEXT)) AND A.ATTNUM > 0 AND NOT A.ATTISDROPPED"));
    catalogo.ParamByName(QStringLiteral("TABELA")).SetAsString(*tabela);
    catalogo.Open();
    QHash<QString, TQuery::ColumnOrigin> origens;
    for (catalogo.First(); !catalogo.Eof(); catalogo.Next())
        origens.insert(catalogo.FieldByName(QStringLiteral("NOME"))->AsString(),
                       {quint32(catalogo.FieldByName(QStringLiteral("TABELA"))->AsInteger()),
                        int(catalogo.FieldByName(QStringLiteral("ATTNUM"))->AsInteger())});
    std::vector<ColunaGravada> out;
    for (const ColunaGravada& c : colunas) {
        const TField* f = c.parametro.isEmpty() ? nullptr : Tabela->FindField(c.parametro);
        const TQuery::ColumnOrigin lida = Tabela->FieldOrigin(f);
        const auto daTabela = origens.constFind(nomeNoCatalogo(c.coluna));
        const bool direta = f && lida.table != 0 && daTabela != origens.cend() && daTabela->table == lida.table &&
                            daTabela->column == lida.column;
        if (direta && !marcadas.contains(c.coluna.section(u'.', -1), Qt::CaseInsensitive))
            out.push_back(c);
        else if (naoConferidas)
            *naoConferidas << c.coluna.section(u'.', -1);
    }
    return out;
}

// The claim of every modified record an apply is about to write, each against
// its values as read: as remembered when it was read, or as the record's
// originals hold it now (this session's own writes that a rule stored in the
// record, too). One that fails refuses the whole apply. A record given as
// nullptr is the current one.
void reivindica(TQuery* Tabela, const std::vector<const Registro*>& registros)
{
    if (registros.empty() || !Tabela->UpdateObject())
        return;
    QString tabela, condicao;
    QStringList naoConferidas;
    conferidas(Tabela, &tabela, &condicao, &naoConferidas);
    const QString sql = SqlLinhaComoLida(Tabela->UpdateObject()->ModifySQL.Text(), Tabela->Database()->StandardConformingStrings(),
                                         naoConferidas);
    if (sql.isEmpty())
        return;
    TQuery q;
    q.SetDatabase(Tabela->Database());
    q.SQL().SetText(sql);
    for (const Registro* r : registros) {
        const QVariantMap lidas = lembradas(Tabela, r ? r->Bookmark() : Tabela->GetBookmark());
        bool achou = false;
        for (const QVariantMap& valores : {lidas, QVariantMap()}) {
            liga(q, Tabela, valores, r);
            q.Open();
            achou = !q.IsEmpty();
            q.Close();
            if (achou || lidas.isEmpty())
                break;
        }
        if (!achou)
            throw EDatabaseError(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
    }
}

}  // namespace

void ColunaNaoConferida(TQuery* Tabela, const QString& Coluna)
{
    QStringList colunas = Tabela->property(kNaoConferidas).toStringList();
    if (!colunas.contains(Coluna, Qt::CaseInsensitive))
        Tabela->setProperty(kNaoConferidas, colunas << Coluna);
}

void LembraLinhaComoLida(TQuery* Tabela)
{
    if (!modificavel(Tabela))
        return;
    QString tabela, condicao;
    QVariantMap valores;
    for (const ColunaGravada& c : colunasGravadas(Tabela->UpdateObject()->ModifySQL.Text(),
                                                  Tabela->Database()->StandardConformingStrings(), &tabela, &condicao))
        if (TField* f = c.parametro.isEmpty() ? nullptr : Tabela->FindField(c.parametro))
            valores.insert(QStringLiteral("OLD_") + f->FieldName().toUpper(), f->OldValue());
    guarda(Tabela, Tabela->GetBookmark(), valores);
}

void ExigeLinhaAtualComoLida(TQuery* Tabela)
{
    if (modificavel(Tabela))
        reivindica(Tabela, {nullptr});
}

void ExigeLinhasComoLidas(TQuery* Tabela)
{
    if (Tabela)
        Tabela->BeforeApplyModified = [Tabela](const std::vector<Registro>& registros) {
            std::vector<const Registro*> lista;
            for (const Registro& r : registros)
                lista.push_back(&r);
            reivindica(Tabela, lista);
        };
}

void LembraLinhaGravada(TQuery* Tabela)
{
    if (!modificavel(Tabela))
        return;
    QString tabela, condicao;
    std::vector<ColunaGravada> colunas = colunasGravadas(Tabela->UpdateObject()->ModifySQL.Text(),
                                                         Tabela->Database()->StandardConformingStrings(), &tabela, &condicao);
    std::erase_if(colunas, [](const ColunaGravada& c) { return c.parametro.isEmpty(); });
    if (colunas.empty())
        return;
    TQuery q;
    q.SetDatabase(Tabela->Database());
    q.SQL().SetText(leitura(colunas, tabela, condicao));
    liga(q, Tabela, {});
    q.Open();
    if (q.IsEmpty())
        return;
    QVariantMap valores;
    for (const ColunaGravada& c : colunas)
        if (TField* f = Tabela->FindField(c.parametro); f && q.FindField(c.parametro))
            valores.insert(QStringLiteral("OLD_") + f->FieldName().toUpper(), q.FindField(c.parametro)->Value());
    guarda(Tabela, Tabela->GetBookmark(), valores);
}

void RecarregaLinhaComoLida(TQuery* Tabela)
{
    if (!modificavel(Tabela))
        return;
    QString tabela, condicao;
    const std::vector<ColunaGravada> colunas = conferidas(Tabela, &tabela, &condicao, nullptr);
    if (!colunas.empty()) {
        const QString sql = leitura(colunas, tabela, condicao);
        TQuery q;
        q.SetDatabase(Tabela->Database());
        q.SQL().SetText(sql);
        liga(q, Tabela, {});
        Tabela->RefreshRecord(sql, q.Params());
    }
    LembraLinhaComoLida(Tabela);
}
