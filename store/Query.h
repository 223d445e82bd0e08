#pragma once
// The query object through which every lookup runs: bound to a connection string, given an
// SQL text, opened, read, closed. Opening reads the first row only and each Next one more, so
// a lookup costs one row however many match.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// No reading, article or picture of the content comes near this; a longer field is damage
// or a planted file, and reading it would hold the program for seconds and gigabytes.
inline constexpr std::size_t kMaxFieldBytes = std::size_t{1} << 20;

// One value of a row as SQLite hands it over.
using Value = std::variant<std::monostate, long long, double, std::string>;

class Field {
public:
    Field(std::string name, Value value) : name_(std::move(name)), value_(std::move(value)) {}
    const std::string& Name() const { return name_; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    // Text of the value; a null reads as "", numbers in their shortest decimal form.
    std::string AsString() const;
    // Floating-point value; a null reads as 0. Throws QueryError for text that is no number.
    double AsFloat() const;

private:
    std::string name_;
    Value value_;
};

class Query {
public:
    Query();
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void SetConnectionString(std::string connectionString);
    const std::string& ConnectionString() const { return connectionString_; }
    // A new SQL text drops the parameters of the one before.
    void SetSql(std::string sql);
    void ClearSql() {
        sql_.clear();
        params_.clear();
    }
    const std::string& Sql() const { return sql_; }
    // Values for the statement's parameters ?1, ?2, … in order, bound by Open: a text typed by
    // the user goes in as a value, never into the SQL text. Open fails when the statement has
    // fewer parameters than values; missing values are null.
    void SetParams(std::vector<Value> params);

    // Connects to the Data Source of the connection string, read only and taking the file
    // as immutable, runs the SQL text and reads the first row. Throws QueryError for a
    // missing, unreadable or foreign file, an empty or failing statement, a missing table or
    // column, a field longer than kMaxFieldBytes. On failure the query stays closed.
    void Open();
    void Close();
    bool Active() const { return active_; }

    bool IsEmpty() const { return !hasRow_; }
    // Rows of the whole result, counted by running the statement once more without reading
    // their values; the current row stays. 0 when closed.
    int RecordCount() const;
    int FieldCount() const { return static_cast<int>(columns_.size()); }
    // Fields of the current row. Throw QueryError when closed, past the end or out of range.
    Field FieldAt(int index) const;
    Field FieldByName(std::string_view name) const;
    // Reads the next row; false past the last row. Throws QueryError as Open does for the row.
    bool Next();
    // Rows read since Open, the current one included.
    long long RowsFetched() const { return fetched_; }

private:
    struct Cursor;
    bool Fetch();

    std::string connectionString_;
    std::string sql_;
    std::vector<Value> params_;
    bool active_ = false;
    std::unique_ptr<Cursor> cursor_;
    std::vector<std::string> columns_;
    std::vector<Value> row_;
    bool hasRow_ = false;
    long long fetched_ = 0;
    mutable int recordCount_ = -1;
};
