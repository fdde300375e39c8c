/*
 * Holds a statement's text as lines and its parameters as typed values. An edit of the lines goes
 * through changed(), so the owner's OnChange runs with the new text already in place; a query uses
 * this to rebuild its parameters. Parameters are found by a linear search that ignores case, and
 * the first match wins.
 */
#include "platform/db/Params.h"

#include <zorva/errors.h>

// ---------------------------------------------------------------- TStrings

void TStrings::changed()
{
    // Runs once per call, even when the text stays the same: five Add calls notify five times, one
    // SetText once.
    if (OnChange)
        OnChange();
}

void TStrings::Clear()
{
    lines_.clear();
    changed();
}

void TStrings::Add(const QString& line)
{
    lines_ << line;
    changed();
}

void TStrings::Insert(int index, const QString& line)
{
    lines_.insert(index, line);
    changed();
}

void TStrings::Delete(int index)
{
    lines_.removeAt(index);
    changed();
}

void TStrings::Set(int i, const QString& line)
{
    lines_[i] = line;
    changed();
}

QString TStrings::Text() const
{
    QString t;
    for (const QString& l : lines_)
        t += l + QStringLiteral("\r\n");
    return t;
}

// CR LF is folded first so that it does not count as two breaks. "a\r\nb\r\n" splits into "a", "b"
// and an empty tail, which is dropped, so what Text() wrote comes back as the same lines. Only one
// empty tail goes.
void TStrings::SetText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines_ = lines;
    changed();
}

void TStrings::SetLines(const QStringList& lines)
{
    lines_ = lines;
    changed();
}

int TStrings::IndexOfName(const QString& name) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        int eq = int(lines_[i].indexOf(u'='));
        if (eq >= 0 && lines_[i].left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Cuts at the first equals sign, so "A=b=c" gives "b=c". A missing name and an empty value both
// give an empty text.
QString TStrings::Values(const QString& name) const
{
    int i = IndexOfName(name);
    return i < 0 ? QString() : lines_[i].mid(lines_[i].indexOf(u'=') + 1);
}

// ---------------------------------------------------------------- types

bool IsNumericType(TFieldType t)
{
    switch (t) {
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::LargeInt:
    case TFieldType::Float:
    case TFieldType::BCD:
    case TFieldType::FMTBcd: return true;
    default: return false;
    }
}

bool IsTextType(TFieldType t) { return t == TFieldType::String || t == TFieldType::Memo; }

// ---------------------------------------------------------------- TParam(s)

void TParam::SetValue(const Variant& v)
{
    if (VarKindOf(v) == VarKind::String && v.toString().isEmpty())
        value_ = Variant();
    else
        value_ = v;
    if (dataType_ != TFieldType::Unknown)
        return;
    // Looks at v, not at the stored value: an empty text is stored as Null yet still makes the
    // type String.
    switch (VarKindOf(v)) {
    case VarKind::String: dataType_ = TFieldType::String; break;
    case VarKind::SmallInt:
    case VarKind::Integer:
    case VarKind::Int64: dataType_ = TFieldType::LargeInt; break;
    case VarKind::Double: dataType_ = TFieldType::Float; break;
    case VarKind::Currency: dataType_ = TFieldType::BCD; break;
    case VarKind::Date: dataType_ = TFieldType::Date; break;
    case VarKind::DateTime: dataType_ = TFieldType::DateTime; break;
    case VarKind::Boolean: dataType_ = TFieldType::Boolean; break;
    case VarKind::Bytes: dataType_ = TFieldType::Blob; break;
    default: break;
    }
}

// The pointer stays good while parameters are added, since each has its own allocation, but not
// after Clear.
TParam* TParams::FindParam(const QString& name) const
{
    for (const auto& p : items_)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const
{
    if (TParam* p = FindParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

TParam& TParams::CreateParam(TFieldType type, const QString& name, TParamType paramType)
{
    items_.push_back(std::make_unique<TParam>(name, type, paramType));
    return *items_.back();
}
