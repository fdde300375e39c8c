#pragma once
// Queries with SQL text as lines and parameters bound by name, on the database
// found by name ("Data_Base") or given directly; cached updates are written
// through the insert, modify and delete statements of an update object, whose
// ":OLD_x" parameters take the values the record had when read.
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TUpdateSQL : public QObject {
public:
    explicit TUpdateSQL(QObject* owner = nullptr) : QObject(owner) {}
    TStrings InsertSQL;
    TStrings ModifySQL;
    TStrings DeleteSQL;
    // Re-reads the current record (the refresh of one row).
    TStrings RefreshSQL;
};

class TQuery : public TDataSet {
public:
    explicit TQuery(QObject* owner = nullptr);
    ~TQuery() override;

    // The database by name, matched without regard to case when the query runs.
    const QString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& name);
    // The database directly (a host form's query on the host's own database).
    void SetDatabase(TDatabase* db);
    TDatabase* Database() const;

    // Statement text; changing it closes the query and rebuilds the parameters,
    // keeping the values of the names that remain.
    TStrings& SQL() { return sql_; }
    const TStrings& SQL() const { return sql_; }
    TParams& Params() { return params_; }
    TParam& ParamByName(const QString& name) { return params_.ParamByName(name); }

    // Runs a statement that returns no rows.
    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }
    void Prepare() {}
    void UnPrepare() {}

    // Inside a transaction, the next openings read the result through a
    // cursor, that many rows at a time (0, the default: the whole result at
    // once), and keep the records by column, each value converted as it
    // arrives: a query of very many rows never holds its whole result, nor a
    // value object per cell. Outside a transaction the result comes whole.
    void SetRowsPerFetch(int rows) { rowsPerFetch_ = rows; }
    int RowsPerFetch() const { return rowsPerFetch_; }
    // With SetRowsPerFetch, the next openings hold only the block being read
    // instead of every record: the reading moves on a block at a time, and a
    // pass made again (First) reads the blocks back from a spool file of the
    // process's own, deleted when the query closes, so the server runs the
    // statement and sends its rows once. The records are read forward:
    // First, Next, Eof, IsEmpty and FilterRowsAt work over the whole result;
    // RecordCount, RecNo, Last, Prior, Locate and bookmarks see the current
    // block only, and past the last record none is current. For a result of
    // any size in bounded memory.
    void SetWindowed(bool on) { windowed_ = on; }
    bool Windowed() const { return windowed_; }
    // With SetRowsPerFetch (not windowed), the next openings read through the
    // cursor outside a transaction too: the read runs in a unit of work of
    // its own (TLocalTransaction: a transaction, or a savepoint inside the
    // session's), which ends once the last block came. Each setting given
    // ("jit = off") holds for that unit's statements only and ends with it.
    // For a query that only reads.
    void SetReadUnit(bool on, const QStringList& localSettings = {})
    {
        readUnit_ = on;
        localSettings_ = localSettings;
    }

    TUpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TUpdateSQL* u) { updateObject_ = u; }

    // Re-reads the current record through RefreshSQL; the other records and
    // their pending changes are left alone.
    void RefreshRecord() override;
    // The same with a statement of the caller's, whose parameters are bound by
    // name from the list given; false (the record left as it was) when the
    // statement returns no row.
    bool RefreshRecord(const QString& sql, const TParams& params);

    // Where a field's value was read from, as the server tells it: the
    // table's identifier and the column's number in it; table 0 for a value
    // the query works out (an expression, a call, a constant) or a field not
    // read from the database.
    struct ColumnOrigin {
        quint32 table = 0;
        int column = 0;
    };
    ColumnOrigin FieldOrigin(const TField* field) const;

protected:
    void doOpen() override;
    void doClose() override;
    void applyRow(const Row& row, TUpdateStatus kind) override;
    bool canModify() const override { return updateObject_ != nullptr; }
    bool nextWindow() override;
    bool firstWindow() override;
    // Cells are converted from the result, kept while the query is open,
    // when they are first read.
    void convertCell(Row& row, size_t fieldIndex) const override;
    bool sourceIsEmptyText(int source, int fieldIndex) const override;

private:
    void sqlChanged();
    // The fields of a result's columns, and the caches of their conversion.
    void defineFields(const PGresult* res);
    // The open through a cursor (SetRowsPerFetch).
    void openInChunks(const QString& sql, const std::vector<const TParam*>& params);
    // The same, a block at a time (SetWindowed).
    void openWindowed(const QString& sql, const std::vector<const TParam*>& params);
    // The window's block into the records.
    void showWindow();
    void closeCursor();
    // A cell's value through its column's cache; the cell is not Null.
    Variant cellValue(const PGresult* res, int row, int column) const;
    Variant cellValue(const char* text, int length, int column) const;
    // What the caches point into goes (the result they were read from).
    void forgetCellCaches() const;
    TPgResult run(const QString& sql, const std::vector<const TParam*>& params);
    // Parameters of a statement of the update object, from a record.
    void bindRow(const QStringList& names, const Row& row, std::vector<TParam>& out) const;
    // Runs a statement of the update object with the parameters of a record.
    TPgResult runForRow(const TStrings& text, const Row& row);
    int currentRowIndex();
    // Takes the first row of a result into a record; false when there is none.
    bool refreshRow(int index, const TPgResult& r);
    // What each column has converted lately: a text equal to the last one
    // converted shares its value, and a date or time already seen in the
    // column is not converted (nor taken through the local time zone) again.
    struct ColumnCache {
        TFieldType type = TFieldType::Unknown;
        const char* lastText = nullptr;
        int lastLength = -1;
        Variant last;
        std::unique_ptr<std::unordered_map<std::string_view, Variant>> dates;
        ColumnOrigin origin;
    };
    TPgResult result_;
    mutable std::vector<ColumnCache> columns_;
    QString databaseName_;
    TDatabase* database_ = nullptr;
    TDatabase* registeredOn_ = nullptr;
    TStrings sql_;
    TParams params_;
    TUpdateSQL* updateObject_ = nullptr;
    int rowsAffected_ = 0;
    int rowsPerFetch_ = 0;
    // Read through a cursor: the cells that held an empty text (not a Null),
    // by row source times the column count plus the column.
    bool chunked_ = false;
    std::unordered_set<quint64> emptyTexts_;
    bool windowed_ = false;
    bool readUnit_ = false;
    QStringList localSettings_;
    struct Window;
    std::unique_ptr<Window> window_;
};

// A data set held in memory only (host grids, work tables). Define its fields,
// then open it.
class TMemDataSet : public TDataSet {
public:
    explicit TMemDataSet(QObject* owner = nullptr) : TDataSet(owner) {}
    struct FieldDef {
        QString name;
        TFieldType type;
        int size;
    };
    void AddFieldDef(const QString& name, TFieldType type, int size = 0);
    void ClearFieldDefs() { defs_.clear(); }
    const std::vector<FieldDef>& FieldDefs() const { return defs_; }
    // Removes every record.
    void EmptyTable();

protected:
    void doOpen() override;
    void applyRow(const Row&, TUpdateStatus) override {}

private:
    std::vector<FieldDef> defs_;
};
