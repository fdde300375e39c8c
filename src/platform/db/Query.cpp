/*
 * Runs SQL text with named parameters through a TDatabase and serves the result as data set rows.
 * doOpen picks one of three ways: the whole result kept in memory with cells converted on demand,
 * blocks from a cursor converted at once, or a window over one block at a time with earlier blocks
 * in a temporary file. Conversions go through per-column caches that point into the current
 * result's memory, so forgetCellCaches must run whenever that memory is replaced or freed. Changed
 * records go back through the update object's statements, bound from the row's current and as-read
 * values.
 */
#include "platform/db/Query.h"

#include "platform/db/PgValues.h"
#include "platform/db/SqlParams.h"
#include "platform/db/OriginalValues.h"

#include <zorva/errors.h>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// The counter is shared by all queries of the process, so two cursors open in one session never
// get the same name until it wraps.
QString nextCursorName()
{
    static std::atomic<unsigned> cursores{0};
    return QStringLiteral("zorva_leitura_%1").arg(++cursores);
}

// Reads errno, so it has to be called straight after the call that failed.
[[noreturn]] void spoolError()
{
    throw EInOutError(QStringLiteral("Não foi possível usar o arquivo temporário da leitura: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

}  // namespace

// A result read a block at a time (SetWindowed). The block in use holds each
// cell's text as the server sent it, ended by a zero byte, in one buffer (a
// Null has length -1); the blocks after the first go to the spool as they
// come, so a pass made again reads them back from there.
struct TQuery::Window {
    struct Block {
        std::int32_t rows = 0;
        std::int32_t columns = 0;
        std::vector<std::int32_t> starts, lengths;
        std::vector<char> bytes;

        // Measures first, then copies, so the buffer is sized once. A row of "ab", Null and ""
        // gives starts 0, 3, 3 and lengths 2, -1, 0. A Null takes no room in the copy, though the
        // measuring counts one byte for it, so the buffer may end with unused bytes.
        void From(const PGresult* res)
        {
            rows = PQntuples(res);
            columns = PQnfields(res);
            const size_t cells = size_t(rows) * size_t(columns);
            starts.resize(cells);
            lengths.resize(cells);
            size_t total = 0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    total += size_t(PQgetlength(res, r, c)) + 1;
            bytes.resize(total);
            size_t at = 0, k = 0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c, ++k) {
                    starts[k] = std::int32_t(at);
                    if (PQgetisnull(res, r, c)) {
                        lengths[k] = -1;
                        continue;
                    }
                    const int n = PQgetlength(res, r, c);
                    std::memcpy(bytes.data() + at, PQgetvalue(res, r, c), size_t(n));
                    bytes[at + size_t(n)] = 0;
                    lengths[k] = n;
                    at += size_t(n) + 1;
                }
        }
        size_t cell(int row, int column) const { return size_t(row) * size_t(columns) + size_t(column); }
    };

    // A block read from the cursor, spooled when others may follow; true
    // when it is the last.
    bool Take(const PGresult* res, Block& into, int rowsPerFetch)
    {
        into.From(res);
        if (into.rows > 0)
            ++count;
        // A short block means the cursor has reached its end. With 100 rows a fetch, 250 rows come
        // as 100, 100 and 50; 200 rows need a third, empty fetch to show the end, and that one is
        // not counted.
        const bool last = into.rows < rowsPerFetch;
        // A result of one block is never read back.
        if (into.rows > 0 && (count > 1 || !last))
            Spool(into);
        return last;
    }

    ~Window()
    {
        if (spool)
            std::fclose(spool);
    }

    // Appends one block as a header of three numbers, then starts, lengths and bytes; Read relies
    // on this order. The seek to the end is needed because Read moves the position, and C requires
    // a seek between reading and writing the same stream. Since the first block is spooled
    // whenever another may follow, block n is found at places[n].
    void Spool(const Block& b)
    {
        if (!spool && !(spool = std::tmpfile()))
            spoolError();
        if (fseeko(spool, 0, SEEK_END) != 0)
            spoolError();
        places.push_back(qint64(ftello(spool)));
        const std::int64_t head[3] = {b.rows, b.columns, std::int64_t(b.bytes.size())};
        const size_t cells = b.starts.size();
        if (std::fwrite(head, sizeof head, 1, spool) != 1
            || (cells && std::fwrite(b.starts.data(), sizeof(std::int32_t), cells, spool) != cells)
            || (cells && std::fwrite(b.lengths.data(), sizeof(std::int32_t), cells, spool) != cells)
            || (!b.bytes.empty() && std::fwrite(b.bytes.data(), 1, b.bytes.size(), spool) != b.bytes.size()))
            spoolError();
    }

    void Read(int index, Block& b)
    {
        std::int64_t head[3];
        // The index is checked before the file is touched, so a spool that was never created is
        // not used.
        if (size_t(index) >= places.size() || fseeko(spool, off_t(places[size_t(index)]), SEEK_SET) != 0
            || std::fread(head, sizeof head, 1, spool) != 1)
            spoolError();
        b.rows = std::int32_t(head[0]);
        b.columns = std::int32_t(head[1]);
        const size_t cells = size_t(head[0]) * size_t(head[1]);
        b.starts.resize(cells);
        b.lengths.resize(cells);
        b.bytes.resize(size_t(head[2]));
        if ((cells && std::fread(b.starts.data(), sizeof(std::int32_t), cells, spool) != cells)
            || (cells && std::fread(b.lengths.data(), sizeof(std::int32_t), cells, spool) != cells)
            || (!b.bytes.empty() && std::fread(b.bytes.data(), 1, b.bytes.size(), spool) != b.bytes.size()))
            spoolError();
    }

    QString cursor;
    QString fetch;
    bool open = false;  // the cursor, until its last block came
    Block block;        // the one in use
    Block spare;        // the next one from the server comes here
    int current = 0;    // its place among the blocks
    int count = 0;      // blocks read from the server
    std::FILE* spool = nullptr;
    std::vector<qint64> places;  // of the spooled blocks, by place
};

TQuery::TQuery(QObject* owner) : TDataSet(owner)
{
    // From here on, any change of the SQL text closes the query and rebuilds its parameters.
    sql_.OnChange = [this] { sqlChanged(); };
}

TQuery::~TQuery()
{
    // The database may have been destroyed before the query, so the pointer is checked with Exists
    // before it is used.
    if (registeredOn_ && TDatabase::Exists(registeredOn_))
        registeredOn_->UnregisterDataSet(this);
}

void TQuery::SetDatabaseName(const QString& name)
{
    Close();
    databaseName_ = name;
    database_ = nullptr;
}

// With nullptr the earlier name stays, and Database() goes back to looking it up.
void TQuery::SetDatabase(TDatabase* db)
{
    Close();
    database_ = db;
    if (db)
        databaseName_ = db->DatabaseName();
}

// A database found by name is not remembered: each call looks again, so one created or renamed
// later is picked up.
TDatabase* TQuery::Database() const
{
    if (database_)
        return database_;
    TDatabase* db = TDatabase::FindDatabase(databaseName_);
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados '%1' não encontrado").arg(databaseName_));
    return db;
}

// Parses without asking a database, as none may be reachable while the text is being set.
// Parameters are rebuilt in the order of the new text; those whose name remains keep their type
// and value, the others are dropped. References to parameters taken before the change are no
// longer valid.
void TQuery::sqlChanged()
{
    Close();
    ParsedSql p = parseSqlParameters(sql_.Text());
    TParams fresh;
    for (const QString& name : p.names) {
        TParam& np = fresh.CreateParam(TFieldType::Unknown, name);
        if (TParam* old = params_.FindParam(name)) {
            // The type goes first, so that SetValue keeps it instead of deriving one from the
            // value.
            np.SetDataType(old->DataType());
            np.SetValue(old->Value());
        }
    }
    params_ = std::move(fresh);
}

// The query registers with a database only when it first runs a statement there; from then on the
// database can close it along with itself.
TPgResult TQuery::run(const QString& sql, const std::vector<const TParam*>& params)
{
    TDatabase* db = Database();
    if (registeredOn_ != db) {
        db->RegisterDataSet(this);
        registeredOn_ = db;
    }
    return db->Execute(sql, params);
}

// Builds the fields and columns_ side by side, so a field's index is also its column's. It needs
// only the result's description and works for a result without rows.
void TQuery::defineFields(const PGresult* res)
{
    const int nf = PQnfields(res);
    columns_.clear();
    columns_.resize(size_t(nf));
    for (int c = 0; c < nf; ++c) {
        PgColumnType ct = pgColumnType(PQftype(res, c), PQfmod(res, c));
        addField(QString::fromUtf8(PQfname(res, c)), ct.type, ct.size, ct.precision);
        columns_[size_t(c)].type = ct.type;
        // For a computed column libpq reports table 0 and column 0.
        columns_[size_t(c)].origin = {quint32(PQftable(res, c)), PQftablecol(res, c)};
        if (ct.type == TFieldType::Date || ct.type == TFieldType::DateTime || ct.type == TFieldType::Time)
            columns_[size_t(c)].dates = std::make_unique<std::unordered_map<std::string_view, Variant>>();
    }
}

// Names are bound in the order the parser numbered them, and a missing parameter raises before
// anything is sent. The parser is told how the session treats backslashes, so that it finds the
// end of a literal where the server does.
void TQuery::doOpen()
{
    ParsedSql p = parseSqlParameters(sql_.Text(), Database()->StandardConformingStrings());
    std::vector<const TParam*> bound;
    for (const QString& name : p.names)
        bound.push_back(&params_.ParamByName(name));
    chunked_ = false;
    emptyTexts_.clear();
    window_.reset();
    // The cursor is used up before the unit ends, so it can live in a transaction of its own. A
    // windowed read cannot: its cursor has to outlast this method.
    if (rowsPerFetch_ > 0 && readUnit_ && !windowed_) {
        TLocalTransaction unidade(*Database());
        // SET LOCAL lasts no longer than the unit. If a setting or the read throws, the unit's
        // destructor rolls back.
        for (const QString& s : localSettings_)
            run(QStringLiteral("SET LOCAL ") + s, {});
        openInChunks(p.text, bound);
        // Nothing to keep: inside the session's transaction the savepoint
        // goes back, and the settings with it.
        if (unidade.OwnsTransaction())
            unidade.Commit();
        else
            unidade.Rollback();
        return;
    }
    // A cursor declared without HOLD exists only inside a transaction. Outside one, the whole
    // result is read below, whatever rowsPerFetch_ says.
    if (rowsPerFetch_ > 0 && Database()->InTransaction()) {
        if (windowed_)
            openWindowed(p.text, bound);
        else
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
    // Each row keeps just its number in this result, so the result has to stay until doClose for
    // convertCell to read from it.
    result_ = std::move(r);
}

// Reads the whole result through a cursor, converting each block as it comes and freeing it before
// the next, so the server's text never takes more than one block of memory. The parameters are
// bound by DECLARE; FETCH takes none.
void TQuery::openInChunks(const QString& sql, const std::vector<const TParam*>& params)
{
    const QString cursor = nextCursorName();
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
            // The block before was freed at the end of its turn, and the caches still point into
            // it.
            forgetCellCaches();
            const int nr = PQntuples(res);
            const int nf = std::min(PQnfields(res), int(valores.size()));
            for (int row = 0; row < nr; ++row) {
                const quint64 fonte = quint64(rows_.size());
                for (int c = 0; c < nf; ++c) {
                    if (PQgetlength(res, row, c) == 0) {
                        if (PQgetisnull(res, row, c))
                            continue;
                        // The conversion turns an empty text into Null, so its place is noted for
                        // sourceIsEmptyText. With 5 columns, row 2 and column 3 give 2 * 5 + 3 =
                        // 13.
                        emptyTexts_.insert(fonte * valores.size() + quint64(c));
                    }
                    valores[size_t(c)] = cellValue(res, row, c);
                }
                appendReadRow(valores.data());
            }
            // Fewer rows than asked for means the end; an exact multiple costs one more, empty
            // fetch.
            if (nr < rowsPerFetch_)
                break;
        }
        forgetCellCaches();
        run(QStringLiteral("CLOSE ") + cursor, {});
    } catch (...) {
        forgetCellCaches();
        // Statements run under savepoints, so the transaction may have survived with the cursor
        // still open. An error of this CLOSE is swallowed so that the first one reaches the
        // caller.
        try {
            run(QStringLiteral("CLOSE ") + cursor, {});
        } catch (...) {
            // Gone with the failed statement, or with the transaction.
        }
        throw;
    }
}

// Declares the cursor and shows its first block; later blocks come through nextWindow. Until
// DECLARE succeeds the window stays local, so a failure there leaves no cursor to close and no
// window behind.
void TQuery::openWindowed(const QString& sql, const std::vector<const TParam*>& params)
{
    auto w = std::make_unique<Window>();
    w->cursor = nextCursorName();
    w->fetch = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rowsPerFetch_).arg(w->cursor);
    run(QStringLiteral("DECLARE ") + w->cursor + QStringLiteral(" NO SCROLL CURSOR FOR ") + sql, params);
    w->open = true;
    window_ = std::move(w);
    try {
        TPgResult r = run(window_->fetch, {});
        defineFields(r.get());
        // When the first block is also the last, the cursor closes at once and no spool file is
        // made.
        if (window_->Take(r.get(), window_->block, rowsPerFetch_))
            closeCursor();
    } catch (...) {
        forgetCellCaches();
        // Must come before the reset, as the cursor's name is kept in the window.
        closeCursor();
        window_.reset();
        throw;
    }
    setWindowed(true);
    showWindow();
}

void TQuery::closeCursor()
{
    if (!window_ || !window_->open)
        return;
    // Cleared before the statement runs, so a CLOSE that fails is not tried again. Errors stay
    // here because callers use this while handling another error or while closing.
    window_->open = false;
    try {
        run(QStringLiteral("CLOSE ") + window_->cursor, {});
    } catch (...) {
        // Gone with a failed statement, or with the transaction.
    }
}

// Moves one block on, from the spool if the block was read before, otherwise from the server.
// False means there is no further block, and the one in use stays shown. After 250 rows in blocks
// of 100, current is 2 and count is 3, so the next call finds the cursor closed and returns false.
bool TQuery::nextWindow()
{
    Window* w = window_.get();
    if (!w)
        return false;
    const int next = w->current + 1;
    if (next < w->count) {
        w->Read(next, w->block);
    } else {
        if (!w->open)
            return false;
        // Into the spare block, whose memory the blocks before it left.
        Window::Block& b = w->spare;
        try {
            TPgResult r = run(w->fetch, {});
            if (w->Take(r.get(), b, rowsPerFetch_))
                closeCursor();
        } catch (...) {
            // With the cursor marked closed, a later call returns false instead of fetching again.
            // The block in use was not touched.
            closeCursor();
            throw;
        }
        // The empty fetch after an exact multiple of the block size.
        if (b.rows == 0)
            return false;
        // Trades buffers without copying; the old block's memory takes the next fetch.
        std::swap(w->block, b);
    }
    w->current = next;
    showWindow();
    return true;
}

// Goes back to the start for another pass. False also means that the first block is already in
// use. Once current is above 0 the first block is surely in the spool, since another one followed
// it.
bool TQuery::firstWindow()
{
    Window* w = window_.get();
    if (!w || w->current == 0)
        return false;
    w->Read(0, w->block);
    w->current = 0;
    showWindow();
    return true;
}

// Replaces the rows with those of the block in use. Their sources count from 0 within the block,
// not within the whole result. The caches go first, because they may point into a buffer that was
// just overwritten or swapped out.
void TQuery::showWindow()
{
    forgetCellCaches();
    clearWindowRows();
    const int n = window_->block.rows;
    rows_.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        appendLazyRow(i);
}

void TQuery::forgetCellCaches() const
{
    for (ColumnCache& c : columns_) {
        // The last text and the keys of the date map are views into a result or block and own
        // nothing. A length of -1 matches no cell, so the null pointer is never compared.
        c.lastText = nullptr;
        c.lastLength = -1;
        c.last = Variant();
        if (c.dates)
            c.dates->clear();
    }
}

Variant TQuery::cellValue(const PGresult* res, int row, int c) const
{
    return cellValue(PQgetvalue(res, row, c), PQgetlength(res, row, c), c);
}

Variant TQuery::cellValue(const char* text, int length, int c) const
{
    ColumnCache& col = columns_[size_t(c)];
    // A column often repeats the value of the row before; then the bytes are compared and nothing
    // is converted.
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
            v = pgTextValue(text, length, col.type);
            // Once the map is full, further new dates are still converted but no longer
            // remembered.
            if (col.dates->size() < DatasPorColuna)
                col.dates->emplace(key, v);
        }
    } else {
        v = pgTextValue(text, length, col.type);
    }
    col.lastText = text;
    col.lastLength = length;
    col.last = v;
    return v;
}

// Fills one value of a lazy row from the window's block or the whole result. A Null, or a source
// or column outside the data, leaves the value as it was.
void TQuery::convertCell(Row& row, size_t fieldIndex) const
{
    const int c = int(fieldIndex);
    if (window_) {
        const Window::Block& b = window_->block;
        if (row.source < 0 || row.source >= b.rows || c >= b.columns)
            return;
        const size_t k = b.cell(row.source, c);
        // Length -1 is a Null and falls through both branches. An empty text is converted
        // directly, without going through the caches.
        if (b.lengths[k] > 0)
            row.values[fieldIndex] = cellValue(b.bytes.data() + b.starts[k], b.lengths[k], c);
        else if (b.lengths[k] == 0)
            row.values[fieldIndex] = pgTextValue(b.bytes.data() + b.starts[k], 0, columns_[fieldIndex].type);
        return;
    }
    const PGresult* res = result_.get();
    if (!res || row.source < 0 || row.source >= PQntuples(res) || c >= PQnfields(res))
        return;
    // A Null reads as an empty text: only an empty one is asked which it is.
    if (PQgetlength(res, row.source, c) == 0 && PQgetisnull(res, row.source, c))
        return;
    row.values[fieldIndex] = cellValue(res, row.source, c);
}

// Tells an empty text from a Null, which the converted value no longer does. Each way of reading
// keeps this elsewhere: the block's lengths, the set filled by openInChunks, or the result itself.
bool TQuery::sourceIsEmptyText(int source, int fieldIndex) const
{
    if (window_) {
        const Window::Block& b = window_->block;
        return source >= 0 && source < b.rows && fieldIndex >= 0 && fieldIndex < b.columns
               && b.lengths[b.cell(source, fieldIndex)] == 0;
    }
    if (chunked_)
        return source >= 0 && fieldIndex >= 0
               && emptyTexts_.contains(quint64(source) * fields_.size() + quint64(fieldIndex));
    const PGresult* res = result_.get();
    return res && source >= 0 && source < PQntuples(res) && fieldIndex < PQnfields(res)
           && !PQgetisnull(res, source, fieldIndex) && PQgetlength(res, source, fieldIndex) == 0;
}

// The caches go before the buffers they point into, and the cursor closes while the window still
// holds its name. Dropping the window also closes its spool file.
void TQuery::doClose()
{
    forgetCellCaches();
    closeCursor();
    window_.reset();
    result_ = TPgResult();
    columns_.clear();
    chunked_ = false;
    emptyTexts_.clear();
}


void TQuery::ExecSQL()
{
    // Any open result is closed first; the statement leaves no rows, just the number it affected.
    Close();
    ParsedSql p = parseSqlParameters(sql_.Text(), Database()->StandardConformingStrings());
    std::vector<const TParam*> bound;
    for (const QString& name : p.names)
        bound.push_back(&params_.ParamByName(name));
    TPgResult r = run(p.text, bound);
    rowsAffected_ = r.affected();
}

// Makes one parameter for each name. ID takes the field's current value and OLD_ID the value as
// read. A name that matches no field is looked up, prefix included, among the query's own
// parameters, and raises if it is not there either.
void TQuery::bindRow(const QStringList& names, const Row& row, std::vector<TParam>& out) const
{
    // Lazy values are converted first, since the row's values are read directly below.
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
        // The field's type is already set, so it is kept even when the value is Null.
        p.SetValue(old ? original_values::Of(row, size_t(f->Index())) : row.values[size_t(f->Index())]);
        out.push_back(p);
    }
}

TPgResult TQuery::runForRow(const TStrings& text, const Row& row)
{
    ParsedSql p = parseSqlParameters(text.Text(), Database()->StandardConformingStrings());
    std::vector<TParam> values;
    bindRow(p.names, row, values);
    // The addresses are taken once the vector is complete; growing it later would move the
    // parameters. Both vectors live until run returns.
    std::vector<const TParam*> bound;
    for (const TParam& v : values)
        bound.push_back(&v);
    return run(p.text, bound);
}

// Writes one changed record with the update object's statement for its kind. A missing object or
// an empty statement raises before anything is sent.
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
    // No row touched means that the statement's WHERE found nothing, for instance because it
    // compares OLD_ values that someone else has since changed. Inserts are not checked.
    if (kind != TUpdateStatus::Inserted && r.affected() == 0)
        throw EDatabaseError(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

// Finds the record by its id, not its position. The index holds only until the rows change; -1
// means closed, empty or not found.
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

// Reads the current record again with the update object's RefreshSQL, bound from the row itself.
// Without a current record it does nothing; if the server returns no row it raises.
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

// Here the values come from the caller's parameters, not from the row, and a record that is gone
// gives false instead of an error.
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
    // A field of another data set, or one beyond the result's columns, has an empty origin.
    if (!field || field->DataSet() != this || size_t(field->Index()) >= columns_.size())
        return {};
    return columns_[size_t(field->Index())].origin;
}

// Copies the first row of the result into the record, matching columns to fields by name; fields
// the result does not name keep their values. False when no row came.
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
        // Converted by the field's type, not the column's, and past the caches, because this
        // result is freed soon after.
        Variant v = pgCellValue(res, 0, c, f->DataType());
        row.values[size_t(f->Index())] = v;
        // An unmodified record must have equal current and as-read values, so a separate copy
        // follows along. A modified one keeps its old values for the OLD_ parameters.
        if (row.status == TUpdateStatus::Unmodified && !row.original.empty())
            row.original[size_t(f->Index())] = v;
    }
    notifyRecordChanged(nullptr);
    return true;
}

// ---------------------------------------------------------------- TMemDataSet

void TMemDataSet::AddFieldDef(const QString& name, TFieldType type, int size)
{
    // Takes effect at the next opening; the fields of an open data set do not change.
    defs_.push_back({name, type, size});
}

// Opening only builds the fields from the definitions and adds no row.
void TMemDataSet::doOpen()
{
    for (const FieldDef& d : defs_)
        addField(d.name, d.type, d.size);
}

void TMemDataSet::EmptyTable()
{
    if (!Active())
        return;
    // A record being edited is given up, not posted. Reopening then builds the same fields again,
    // as the definitions outlive Close.
    if (State() != TDataSetState::Browse)
        Cancel();
    Close();
    Open();
}
