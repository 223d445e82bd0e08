/*
 * Runs read-only lookups against an SQLite file and hands each value over as a Field. Open
 * resolves the connection string's data source and translates the Jet SQL text. It prepares and
 * binds that text on a connection of its own, held in Cursor, and reads the first row through
 * Fetch. Next steps one row further, and RecordCount runs the same text again on that connection
 * to count the rows. Every step gets a fresh five-second deadline, enforced by the progress
 * handler. The setters and Open go through Close, which drops the cursor and all row state, so a
 * changed query must be opened again.
 */
#include "store/Query.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "store/ConnStr.h"
#include "store/Engines.h"
#include "store/Errors.h"
#include "store/JetSql.h"

namespace {

// No statement of the program needs long; a damaged file that sends SQLite in circles
// is cut off so the program never hangs.
constexpr auto kStatementDeadline = std::chrono::seconds(5);

// Finalizes the statement it holds when it leaves scope, so RecordCount's counting statement is
// released on every throw after it is made; sqlite3_finalize takes a null handle as a no-op.
struct Stmt {
    sqlite3_stmt* handle = nullptr;
    ~Stmt() { sqlite3_finalize(handle); }
};

// SQLite calls this every 1000 virtual machine steps with the cursor's deadline. A nonzero return
// interrupts the running statement, which then fails with an error that Fetch or RecordCount turns
// into a QueryError.
int OnProgress(void* deadline) {
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline);
}

// Strips spaces only, not tabs: "  1.5 " gives "1.5", and a text of spaces alone gives an empty
// text.
std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// SQLite parameters count from 1, so params[i] goes to ?(i+1). More values than parameters throw
// before anything is bound; fewer leave the rest unbound, which SQLite reads as null. Text is
// bound with SQLITE_TRANSIENT, so SQLite keeps its own copy.
void BindParams(sqlite3_stmt* stmt, const std::vector<Value>& params) {
    if (static_cast<int>(params.size()) > sqlite3_bind_parameter_count(stmt))
        throw QueryError("more values than the statement has parameters");
    for (size_t i = 0; i < params.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const Value& v = params[i];
        int rc = SQLITE_OK;
        if (const auto* text = std::get_if<std::string>(&v))
            rc = sqlite3_bind_text64(stmt, n, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else if (const auto* whole = std::get_if<long long>(&v))
            rc = sqlite3_bind_int64(stmt, n, *whole);
        else if (const auto* real = std::get_if<double>(&v))
            rc = sqlite3_bind_double(stmt, n, *real);
        else
            rc = sqlite3_bind_null(stmt, n);
        if (rc != SQLITE_OK) throw QueryError("cannot bind value " + std::to_string(n));
    }
}

}  // namespace

std::string Field::AsString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(long long v) const { return std::to_string(v); }
        // %.15g keeps at most 15 significant digits and drops trailing zeros: 0.1 + 0.2 prints as
        // "0.3", 2.5 as "2.5", 1e20 as "1e+20".
        std::string operator()(double v) const {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.15g", v);
            return buf;
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value_);
}

double Field::AsFloat() const {
    struct Visitor {
        double operator()(std::monostate) const { return 0; }
        double operator()(long long v) const { return static_cast<double>(v); }
        double operator()(double v) const { return v; }
        // strtod must consume the whole trimmed text: " 2.5 " gives 2.5, while "2.5kg" stops at
        // 'k' and throws.
        double operator()(const std::string& v) const {
            std::string t = Trimmed(v);
            if (t.empty()) throw QueryError("'' is not a floating point value");
            char* end = nullptr;
            double d = std::strtod(t.c_str(), &end);
            if (end != t.c_str() + t.size()) throw QueryError("'" + v + "' is not a floating point value");
            return d;
        }
    };
    return std::visit(Visitor{}, value_);
}

// Owns the connection and statement of one opened query; the destructor finalizes the statement
// before closing the connection it belongs to.
struct Query::Cursor {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::vector<Value> params;  // as bound by Open, for counting the rows again
    // OnProgress reads this through the pointer given at Open; Fetch and RecordCount set it before
    // each run.
    std::chrono::steady_clock::time_point deadline;
    ~Cursor() {
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }
};

Query::Query() = default;
Query::~Query() = default;

void Query::SetConnectionString(std::string connectionString) {
    Close();
    connectionString_ = std::move(connectionString);
}

void Query::SetSql(std::string sql) {
    Close();
    sql_ = std::move(sql);
    // Parameters belong to the old text and go with it, so SetParams must come after SetSql for
    // them to stay.
    params_.clear();
}

void Query::SetParams(std::vector<Value> params) {
    Close();
    params_ = std::move(params);
}

// A recordCount_ of -1 marks that no count was made, so RecordCount counts afresh after the next
// Open.
void Query::Close() {
    active_ = false;
    cursor_.reset();
    columns_.clear();
    row_.clear();
    hasRow_ = false;
    fetched_ = 0;
    recordCount_ = -1;
}

void Query::Open() {
    Close();
    if (Trimmed(sql_).empty()) throw QueryError("the query has no SQL text");
    const std::string source = DataSourceOf(connectionString_);
    if (source.empty()) throw QueryError("the connection string names no data source");
    const std::string file = ResolveDatabase(source);
    const std::string sql = TranslateJetSql(sql_);

    auto cursor = std::make_unique<Cursor>();
    // The cursor owns the connection from here on, so any throw below closes it through the
    // destructor, even after a failed open.
    if (sqlite3_open_v2(ImmutableSqliteUri(file).c_str(), &cursor->db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw QueryError("cannot open " + file + ": " + sqlite3_errmsg(cursor->db));
    sqlite3_exec(cursor->db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    sqlite3_progress_handler(cursor->db, 1000, OnProgress, &cursor->deadline);

    const char* tail = nullptr;
    if (sqlite3_prepare_v2(cursor->db, sql.c_str(), static_cast<int>(sql.size()), &cursor->stmt, &tail) !=
        SQLITE_OK)
        throw QueryError(std::string("statement failed: ") + sqlite3_errmsg(cursor->db));
    if (cursor->stmt == nullptr) throw QueryError("the SQL text holds no statement");
    if (!sqlite3_stmt_readonly(cursor->stmt)) throw QueryError("only reading statements are run");
    BindParams(cursor->stmt, params_);
    // Kept in the cursor so RecordCount binds the same values the open statement ran with.
    cursor->params = params_;

    const int n = sqlite3_column_count(cursor->stmt);
    std::vector<std::string> columns;
    for (int i = 0; i < n; ++i) columns.emplace_back(sqlite3_column_name(cursor->stmt, i));

    // Members are filled before Fetch because Fetch reads cursor_ and columns_; if the first row
    // fails, Close undoes them, and active_ stays false.
    cursor_ = std::move(cursor);
    columns_ = std::move(columns);
    try {
        Fetch();
    } catch (...) {
        Close();
        throw;
    }
    active_ = true;
}

bool Query::Fetch() {
    hasRow_ = false;
    row_.clear();
    if (!cursor_) return false;
    sqlite3_stmt* stmt = cursor_->stmt;
    // Each step gets its own five seconds, so a long result read slowly is not cut off, but a
    // single step that runs past the deadline is.
    cursor_->deadline = std::chrono::steady_clock::now() + kStatementDeadline;
    const int rc = sqlite3_step(stmt);
    // A result with no rows leaves hasRow_ false, so the query is open yet IsEmpty.
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) throw QueryError(std::string("reading failed: ") + sqlite3_errmsg(cursor_->db));
    ++fetched_;
    const int n = static_cast<int>(columns_.size());
    std::vector<Value> row;
    row.reserve(columns_.size());
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<long long>(sqlite3_column_int64(stmt, i)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_NULL:
                row.emplace_back(std::monostate{});
                break;
            default: {
                // The length is known before the value is read from the file.
                const auto bytes = static_cast<size_t>(sqlite3_column_bytes(stmt, i));
                // With kMaxFieldBytes at 1 MiB, a field of 1048577 bytes throws and one of 1048576
                // is kept; the throw leaves no current row.
                if (bytes > kMaxFieldBytes)
                    throw QueryError("field " + columns_[static_cast<size_t>(i)] + " holds " +
                                     std::to_string(bytes) + " bytes, more than any reading");
                const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                // A zero-length value can come back as a null pointer, which is replaced with ""
                // so the string is built from 0 bytes.
                row.emplace_back(std::string(p ? p : "", bytes));
            }
        }
    }
    row_ = std::move(row);
    hasRow_ = true;
    return true;
}

// Prepares the statement's own SQL text again on the same connection and steps it to the end,
// leaving the cursor's position and row untouched. The count is cached until Close: a three-row
// result returns 3 on later calls without running again.
int Query::RecordCount() const {
    if (!active_) return 0;
    if (recordCount_ >= 0) return recordCount_;
    sqlite3_stmt* counter = nullptr;
    if (sqlite3_prepare_v2(cursor_->db, sqlite3_sql(cursor_->stmt), -1, &counter, nullptr) != SQLITE_OK)
        throw QueryError(std::string("statement failed: ") + sqlite3_errmsg(cursor_->db));
    Stmt guard{counter};
    BindParams(counter, cursor_->params);
    // The counting statement shares the connection, so the same progress handler and deadline cut
    // it off.
    cursor_->deadline = std::chrono::steady_clock::now() + kStatementDeadline;
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(counter)) == SQLITE_ROW) ++count;
    if (rc != SQLITE_DONE) throw QueryError(std::string("reading failed: ") + sqlite3_errmsg(cursor_->db));
    recordCount_ = count;
    return count;
}

Field Query::FieldAt(int index) const {
    if (!active_) throw QueryError("the query is closed");
    // Bounds are checked before hasRow_, so index 5 on an empty three-column result reports out of
    // range rather than no record.
    if (index < 0 || index >= FieldCount()) throw QueryError("field index out of range");
    if (!hasRow_) throw QueryError("no current record");
    return Field(columns_[static_cast<size_t>(index)], row_[static_cast<size_t>(index)]);
}

// Compares bytes with ASCII case folded under the default C locale, and the first of two equal
// names wins. On a closed query columns_ is empty, so any name throws not found.
Field Query::FieldByName(std::string_view name) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const std::string& c = columns_[i];
        if (c.size() == name.size() && std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return FieldAt(static_cast<int>(i));
    }
    throw QueryError("field not found: " + std::string(name));
}

// Checking hasRow_ keeps a finished statement from being stepped again, which SQLite would answer
// by starting over at the first row.
bool Query::Next() {
    if (!active_ || !hasRow_) return false;
    return Fetch();
}
