#pragma once
// What a statement is given before it runs: its text as lines, the types of
// the values it binds, and its parameters by name.
#include "platform/db/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Lines of text (SQL statements, parameter lists); a change notifies the owner.
class TStrings {
public:
    void Clear();
    void Add(const QString& line);
    void Insert(int index, const QString& line);
    void Delete(int index);
    int Count() const { return int(lines_.size()); }
    const QString& operator[](int i) const { return lines_[i]; }
    void Set(int i, const QString& line);
    // Lines joined with CR LF after each line, as the platform's text.
    QString Text() const;
    void SetText(const QString& text);
    const QStringList& Lines() const { return lines_; }
    void SetLines(const QStringList& lines);
    // NAME=VALUE lines.
    QString Values(const QString& name) const;
    int IndexOfName(const QString& name) const;

    std::function<void()> OnChange;

private:
    void changed();
    QStringList lines_;
};

enum class TFieldType {
    Unknown,
    String,
    Memo,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    BCD,     // fixed point with at most four decimals: Currency
    FMTBcd,  // exact decimal of any size, kept as its digits
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
};

bool IsNumericType(TFieldType t);
bool IsTextType(TFieldType t);

enum class TParamType { Unknown, Input, Output, InputOutput };

class TParam {
public:
    TParam(const QString& name = QString(), TFieldType type = TFieldType::Unknown,
           TParamType paramType = TParamType::Input)
        : name_(name), dataType_(type), paramType_(paramType) {}

    const QString& Name() const { return name_; }
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType t) { dataType_ = t; }
    TParamType ParamType() const { return paramType_; }
    void SetParamType(TParamType t) { paramType_ = t; }

    const Variant& Value() const { return value_; }
    // Sets the value; the type follows the value unless one was set.
    void SetValue(const Variant& v);
    bool IsNull() const { return VarIsNull(value_); }
    void Clear() { value_ = Variant(); }

    void SetAsString(const QString& s) { dataType_ = TFieldType::String; value_ = s.isEmpty() ? Variant() : Variant(s); }
    void SetAsInteger(qint64 n) { dataType_ = TFieldType::LargeInt; value_ = Variant::fromValue<qlonglong>(n); }
    void SetAsFloat(double d) { dataType_ = TFieldType::Float; value_ = d; }
    void SetAsCurrency(Currency c) { dataType_ = TFieldType::BCD; value_ = Variant::fromValue(c); }
    void SetAsDate(const QDate& d) { dataType_ = TFieldType::Date; value_ = d.isValid() ? Variant(d) : Variant(); }
    void SetAsDateTime(const QDateTime& d) { dataType_ = TFieldType::DateTime; value_ = d.isValid() ? Variant(d) : Variant(); }
    void SetAsBoolean(bool b) { dataType_ = TFieldType::Boolean; value_ = b; }
    void SetAsBlob(const QByteArray& b) { dataType_ = TFieldType::Blob; value_ = b; }

    QString AsString() const { return VarToStr(value_); }
    qint64 AsInteger() const { return VarToInt(value_); }
    double AsFloat() const { return VarToFloat(value_); }
    Currency AsCurrency() const { return VarToCurrency(value_); }
    QDateTime AsDateTime() const { return VarToDateTime(value_); }

private:
    QString name_;
    TFieldType dataType_;
    TParamType paramType_;
    Variant value_;
};

// Parameters by name, without regard to case.
class TParams {
public:
    int Count() const { return int(items_.size()); }
    TParam& operator[](int i) { return *items_[i]; }
    const TParam& operator[](int i) const { return *items_[i]; }
    TParam* FindParam(const QString& name) const;
    // Raises EDatabaseError "Parâmetro 'X' não encontrado" when there is none.
    TParam& ParamByName(const QString& name) const;
    TParam& CreateParam(TFieldType type, const QString& name, TParamType paramType = TParamType::Input);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TParam>> items_;
};
