#include "platform/db/Query.h"

#include "platform/db/PgValues.h"
#include "platform/db/SqlParams.h"
#include "platform/db/OriginalValues.h"

#include <zorva/errors.h>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
#include <unordered_map>

TQuery::TQuery(QObject* owner) : TDataSet(owner)
{
    sql_.OnChange = [this] { sqlChanged(); };
}

TQuery::~TQuery()
{
    if (registeredOn_ && TDatabase::Exists(registeredOn_))
        registeredOn_->UnregisterDataSet(this);
}

void TQuery::SetDatabaseName(const QString& name)
{
    Close();
    databaseName_ = name;
    database_ = nullptr;
}

void TQuery::SetDatabase(TDatabase* db)
{
    Close();
    database_ = db;
    if (db)
        databaseName_ = db->DatabaseName();
}

TDatabase* TQuery::Database() const
{
    if (database_)
        return database_;
    TDatabase* db = TDatabase::FindDatabase(databaseName_);
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados '%1' não encontrado").arg(databaseName_));
    return db;
}

void TQuery::sqlChanged()
{
    Close();
    ParsedSql p = parseSqlParameters(sql_.Text());
    TParams fresh;
    for (const QString& name : p.names) {
        TParam& np = fresh.CreateParam(TFieldType::Unknown, name);
        if (TParam* old = params_.FindParam(name)) {
            np.SetDataType(old->DataType());
            np.SetValue(old->Value());
        }
    }
    params_ = std::move(fresh);
}

TPgResult TQuery::run(const QString& sql, const std::vector<const TParam*>& params)
{
    TDatabase* db = Database();
    if (registeredOn_ != db) {
        db->RegisterDataSet(this);
        registeredOn_ = db;
    }
    return db->Execute(sql, params);
}

void TQuery::defineFields(const PGresult* res)
{
    const int nf = PQnfields(res);
    columns_.clear();
    columns_.resize(size_t(nf));
    for (int c = 0; c < nf; ++c) {
        PgColumnType ct = pgColumnType(PQftype(res, c), PQfmod(res, c));
        addField(QString::fromUtf8(PQfname(res, c)), ct.type, ct.size, ct.precision);
        columns_[size_t(c)].type = ct.type;
        columns_[size_t(c)].origin = {quint32(PQftable(res, c)), PQftablecol(res, c)};
        if (ct.type == TFieldType::Date || ct.type == TFieldType::DateTime || ct.type == TFieldType::Time)
            columns_[size_t(c)].dates = std::make_unique<std::unordered_map<std::string_view, Variant>>();
    }
}

void TQuery::doOpen()
{
    ParsedSql p = parseSqlParameters(sql_.Text(), Database()->StandardConformingStrings());
    std::vector<const TParam*> bound;
    for (const QString& name : p.names)
        bound.push_back(&params_.ParamByName(name));
    chunked_ = false;
    emptyTexts_.clear();
    if (rowsPerFetch_ > 0 && Database()->InTransaction()) {
        openInChunks(p.text, bound);
        return;
    }
    useCompactRows(false);
    TPgResult r = run(p.text, bound);
    const PGresult* res = r.get();
    defineFields(res);
    // The rows hold no value until one is read: most readers read some of
    // the columns of each row, and only once.
    const int nr = PQntuples(res);
    rows_.reserve(size_t(nr));
    for (int row = 0; row < nr; ++row)
        appendLazyRow(row);
    result_ = std::move(r);
}

void TQuery::openInChunks(const QString& sql, const std::vector<const TParam*>& params)
{
    static std::atomic<unsigned> cursores{0};
    const QString cursor = QStringLiteral("zorva_leitura_%1").arg(++cursores);
    run(QStringLiteral("DECLARE ") + cursor + QStringLiteral(" NO SCROLL CURSOR FOR ") + sql, params);
    chunked_ = true;
    useCompactRows(true);
    const QString fetch = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rowsPerFetch_).arg(cursor);
    try {
        std::vector<Variant> valores;
        for (bool primeiro = true;; primeiro = false) {
            TPgResult r = run(fetch, {});
            const PGresult* res = r.get();
            if (primeiro) {
                defineFields(res);
                valores.resize(fields_.size());
            }
            forgetCellCaches();
            const int nr = PQntuples(res);
            const int nf = std::min(PQnfields(res), int(valores.size()));
            for (int row = 0; row < nr; ++row) {
                const quint64 fonte = quint64(rows_.size());
                for (int c = 0; c < nf; ++c) {
                    if (PQgetlength(res, row, c) == 0) {
                        if (PQgetisnull(res, row, c))
                            continue;
                        emptyTexts_.insert(fonte * valores.size() + quint64(c));
                    }
                    valores[size_t(c)] = cellValue(res, row, c);
                }
                appendReadRow(valores.data());
            }
            if (nr < rowsPerFetch_)
                break;
        }
        forgetCellCaches();
        run(QStringLiteral("CLOSE ") + cursor, {});
    } catch (...) {
        forgetCellCaches();
        try {
            run(QStringLiteral("CLOSE ") + cursor, {});
        } catch (...) {
            // Gone with the failed statement, or with the transaction.
        }
        throw;
    }
}

void TQuery::forgetCellCaches() const
{
    for (ColumnCache& c : columns_) {
        c.lastText = nullptr;
        c.lastLength = -1;
        c.last = Variant();
        if (c.dates)
            c.dates->clear();
    }
}

Variant TQuery::cellValue(const PGresult* res, int row, int c) const
{
    const char* text = PQgetvalue(res, row, c);
    const int length = PQgetlength(res, row, c);
    ColumnCache& col = columns_[size_t(c)];
    if (length == col.lastLength && std::memcmp(text, col.lastText, size_t(length)) == 0)
        return col.last;
    Variant v;
    if (col.dates) {
        // Dates repeat across the rows (a few due dates for a whole batch).
        constexpr size_t DatasPorColuna = 4096;
        const std::string_view key(text, size_t(length));
        if (const auto seen = col.dates->find(key); seen != col.dates->end()) {
            v = seen->second;
        } else {
            v = pgCellValue(res, row, c, col.type);
            if (col.dates->size() < DatasPorColuna)
                col.dates->emplace(key, v);
        }
    } else {
        v = pgCellValue(res, row, c, col.type);
    }
    col.lastText = text;
    col.lastLength = length;
    col.last = v;
    return v;
}

void TQuery::convertCell(Row& row, size_t fieldIndex) const
{
    const PGresult* res = result_.get();
    const int c = int(fieldIndex);
    if (!res || row.source < 0 || row.source >= PQntuples(res) || c >= PQnfields(res))
        return;
    // A Null reads as an empty text: only an empty one is asked which it is.
    if (PQgetlength(res, row.source, c) == 0 && PQgetisnull(res, row.source, c))
        return;
    row.values[fieldIndex] = cellValue(res, row.source, c);
}

bool TQuery::sourceIsEmptyText(int source, int fieldIndex) const
{
    if (chunked_)
        return source >= 0 && fieldIndex >= 0
               && emptyTexts_.contains(quint64(source) * fields_.size() + quint64(fieldIndex));
    const PGresult* res = result_.get();
    return res && source >= 0 && source < PQntuples(res) && fieldIndex < PQnfields(res)
           && !PQgetisnull(res, source, fieldIndex) && PQgetlength(res, source, fieldIndex) == 0;
}

void TQuery::doClose()
{
    result_ = TPgResult();
    columns_.clear();
    chunked_ = false;
    emptyTexts_.clear();
}


void TQuery::ExecSQL()
{
    Close();
    ParsedSql p = parseSqlParameters(sql_.Text(), Database()->StandardConformingStrings());
    std::vector<const TParam*> bound;
    for (const QString& name : p.names)
        bound.push_back(&params_.ParamByName(name));
    TPgResult r = run(p.text, bound);
    rowsAffected_ = r.affected();
}

void TQuery::bindRow(const QStringList& names, const Row& row, std::vector<TParam>& out) const
{
    materialize(const_cast<Row&>(row));
    out.clear();
    out.reserve(size_t(names.size()));
    for (const QString& name : names) {
        bool old = name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        QString fieldName = old ? name.mid(4) : name;
        TField* f = FindField(fieldName);
        if (!f) {
            if (const TParam* p = const_cast<TParams&>(params_).FindParam(name)) {
                out.push_back(*p);
                continue;
            }
            throw EDatabaseError(QStringLiteral("%1: Campo '%2' não encontrado").arg(Name(), fieldName));
        }
        TParam p(name, f->DataType());
        p.SetValue(old ? original_values::Of(row, size_t(f->Index())) : row.values[size_t(f->Index())]);
        out.push_back(p);
    }
}

TPgResult TQuery::runForRow(const TStrings& text, const Row& row)
{
    ParsedSql p = parseSqlParameters(text.Text(), Database()->StandardConformingStrings());
    std::vector<TParam> values;
    bindRow(p.names, row, values);
    std::vector<const TParam*> bound;
    for (const TParam& v : values)
        bound.push_back(&v);
    return run(p.text, bound);
}

void TQuery::applyRow(const Row& row, TUpdateStatus kind)
{
    if (!updateObject_)
        throw EDatabaseError(QStringLiteral("%1: consulta somente de leitura").arg(Name()));
    const TStrings& text = kind == TUpdateStatus::Inserted  ? updateObject_->InsertSQL
                           : kind == TUpdateStatus::Deleted ? updateObject_->DeleteSQL
                                                            : updateObject_->ModifySQL;
    if (text.Count() == 0)
        throw EDatabaseError(QStringLiteral("%1: não há comando de atualização para esta operação").arg(Name()));
    TPgResult r = runForRow(text, row);
    if (kind != TUpdateStatus::Inserted && r.affected() == 0)
        throw EDatabaseError(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

int TQuery::currentRowIndex()
{
    if (!Active() || IsEmpty())
        return -1;
    CheckBrowseMode();
    qint64 id = GetBookmark();
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[size_t(i)].id == id)
            return i;
    return -1;
}

void TQuery::RefreshRecord()
{
    if (!Active() || IsEmpty())
        return;
    if (!updateObject_ || updateObject_->RefreshSQL.Count() == 0)
        throw EDatabaseError(QStringLiteral("%1: não há comando para atualizar o registro").arg(Name()));
    int index = currentRowIndex();
    if (index < 0)
        return;
    if (!refreshRow(index, runForRow(updateObject_->RefreshSQL, rows_[size_t(index)])))
        throw EDatabaseError(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

bool TQuery::RefreshRecord(const QString& sql, const TParams& params)
{
    int index = currentRowIndex();
    if (index < 0)
        return false;
    ParsedSql p = parseSqlParameters(sql, Database()->StandardConformingStrings());
    std::vector<const TParam*> bound;
    for (const QString& name : p.names)
        bound.push_back(&params.ParamByName(name));
    return refreshRow(index, run(p.text, bound));
}

TQuery::ColumnOrigin TQuery::FieldOrigin(const TField* field) const
{
    if (!field || field->DataSet() != this || size_t(field->Index()) >= columns_.size())
        return {};
    return columns_[size_t(field->Index())].origin;
}

bool TQuery::refreshRow(int index, const TPgResult& r)
{
    const PGresult* res = r.get();
    if (PQntuples(res) < 1)
        return false;
    Row& row = rows_[size_t(index)];
    detach(row);
    for (int c = 0; c < PQnfields(res); ++c) {
        TField* f = FindField(QString::fromUtf8(PQfname(res, c)));
        if (!f)
            continue;
        Variant v = pgCellValue(res, 0, c, f->DataType());
        row.values[size_t(f->Index())] = v;
        if (row.status == TUpdateStatus::Unmodified && !row.original.empty())
            row.original[size_t(f->Index())] = v;
    }
    notifyRecordChanged(nullptr);
    return true;
}

// ---------------------------------------------------------------- TMemDataSet

void TMemDataSet::AddFieldDef(const QString& name, TFieldType type, int size)
{
    defs_.push_back({name, type, size});
}

void TMemDataSet::doOpen()
{
    for (const FieldDef& d : defs_)
        addField(d.name, d.type, d.size);
}

void TMemDataSet::EmptyTable()
{
    if (!Active())
        return;
    if (State() != TDataSetState::Browse)
        Cancel();
    Close();
    Open();
}
