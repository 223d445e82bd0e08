#pragma once
// The tables of an Access file on their way from the import's child, which reads them with
// libmdb, to the parent, which writes them into the SQLite copy. One message per table
// definition, row and index. The child may have been taken over by a hostile file, so the
// parent checks every message before any of it reaches SQLite.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

// How a column is stored in the copy.
enum class ColumnKind : unsigned char {
    Integer,    // integers and booleans
    Real,       // SINGLE and DOUBLE
    JetText,    // TEXT and MEMO, compared without regard to ASCII case as Jet compares them
    OtherText,  // currency, decimal, date, replication id: texts of their own form
    Blob,       // binary and OLE data
};

struct ImportColumn {
    std::string name;
    ColumnKind kind;
};

// Builds the messages in the child.
class ImportEncoder {
public:
    static std::string Table(std::string_view name, const std::vector<ImportColumn>& columns);
    // An index on the current table, with its key columns by position.
    static std::string Index(unsigned number, const std::vector<unsigned>& keys);

    // A row: values in column order, then Row() for the message.
    void Null();
    void Integer(std::int64_t value);
    void Real(double value);
    void Text(std::string_view utf8);
    void Blob(std::string_view bytes);
    std::string Row();

private:
    std::string row_;
    std::uint32_t values_ = 0;
};

// Writes the messages into an SQLite database in the parent, in one transaction.
class CopyWriter {
public:
    // `db` stays the caller's; it must be empty.
    explicit CopyWriter(sqlite3* db);
    ~CopyWriter();
    CopyWriter(const CopyWriter&) = delete;
    CopyWriter& operator=(const CopyWriter&) = delete;

    // Checks and applies one message; returns why it is refused, or an empty text.
    std::string Apply(std::string_view message);
    // Records `sourceHash` in the copy and commits; fails when no table came.
    std::string Finish(const std::string& sourceHash);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The table of the copy that holds the hash of the file it was made from. Its name has a
// character no Access table name can hold, so it never meets one of the file's tables.
inline constexpr char kSourceTable[] = "kelvaro!source";
