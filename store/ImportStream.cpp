/*
 * Encodes the messages that carry an Access file's tables from the reader to the writer, and
 * decodes them into an SQLite copy. Each message is a tag byte followed by little-endian 32-bit
 * counts and length-prefixed bytes. A message is either a table definition, a row of tagged
 * values, or an index given by column positions. CopyWriter runs every message through a
 * bounds-checked Reader into one transaction: the first Apply or Finish begins it, a table message
 * creates the table and prepares its insert, later rows and indexes use that table, and Finish
 * records the source hash and commits. Each failure comes back as a non-empty reason.
 */
#include "store/ImportStream.h"

#include <sqlite3.h>

#include <cstring>
#include <optional>

namespace {

constexpr char kTableMessage = 'T';
constexpr char kIndexMessage = 'I';
constexpr char kRowMessage = 'R';

constexpr char kNullValue = 'n';
constexpr char kIntegerValue = 'i';
constexpr char kRealValue = 'r';
constexpr char kTextValue = 't';
constexpr char kBlobValue = 'b';

// Jet allows 64 characters in a name and 255 columns in a table, 10 columns in an index.
constexpr size_t kMaxNameBytes = 256;
constexpr std::uint32_t kMaxColumns = 255;
constexpr std::uint32_t kMaxIndexKeys = 10;
// Bounds an index message's number, which becomes part of the index's name in AddIndex.
constexpr std::uint32_t kMaxIndexNumber = 1000;

// The low byte is written first whatever the machine's order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    out.append(bytes, 4);
}

// The length goes first so that Reader::Bytes can take exactly that many bytes.
void PutBytes(std::string& out, std::string_view bytes) {
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

// Reads a message front to back; any read past its end marks it short.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool Short() const { return short_; }
    bool AtEnd() const { return data_.empty(); }

    char Byte() {
        if (data_.empty()) return Fail(), '\0';
        const char c = data_.front();
        data_.remove_prefix(1);
        return c;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        // Returns 0 on a short read, so callers must check Short() before trusting the value.
        if (Take(&v, 4)) return v;  // little-endian, as every machine this runs on
        return 0;
    }
    std::optional<std::int64_t> I64() {
        std::int64_t v;
        if (!Take(&v, 8)) return std::nullopt;
        return v;
    }
    std::optional<double> F64() {
        double v;
        if (!Take(&v, 8)) return std::nullopt;
        return v;
    }
    std::string_view Bytes() {
        const std::uint32_t n = U32();
        // SQLite takes lengths as int.
        if (short_ || n > data_.size() || n > 0x7fffffffu) return Fail(), std::string_view();
        std::string_view out = data_.substr(0, n);
        data_.remove_prefix(n);
        return out;
    }

private:
    bool Take(void* out, size_t n) {
        if (data_.size() < n) return Fail(), false;
        std::memcpy(out, data_.data(), n);
        data_.remove_prefix(n);
        return true;
    }
    // Dropping the rest of the data makes every later read fail too, so a single short read leaves
    // the whole message short.
    void Fail() {
        short_ = true;
        data_ = {};
    }
    std::string_view data_;
    bool short_ = false;
};

// Accepts names of 1 to 256 bytes with no control characters. Any other byte, quotes included, is
// allowed because QuoteName escapes it.
bool SoundName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Each double quote inside the name is doubled: a"b becomes "a""b".
std::string QuoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

const char* DeclaredType(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Integer:
            return "INTEGER";
        case ColumnKind::Real:
            return "REAL";
        case ColumnKind::JetText:
            // Only JetText columns compare without regard to ASCII case. The other texts, such as
            // currency, dates and GUIDs, keep binary comparison.
            return "TEXT COLLATE NOCASE";
        case ColumnKind::OtherText:
            return "TEXT";
        case ColumnKind::Blob:
            return "BLOB";
    }
    // Reached only for a kind that is none of the enumerators.
    return "TEXT";
}

}  // namespace

// Writes 'T', the name, the column count, then each column's name and its kind as one byte.
// StartTable reads the fields back in this same order.
std::string ImportEncoder::Table(std::string_view name, const std::vector<ImportColumn>& columns) {
    std::string out(1, kTableMessage);
    PutBytes(out, name);
    PutU32(out, static_cast<std::uint32_t>(columns.size()));
    for (const ImportColumn& c : columns) {
        PutBytes(out, c.name);
        out.push_back(static_cast<char>(c.kind));
    }
    return out;
}

// Writes 'I', the number, the key count, then each key as a 0-based column position in the table
// sent last.
std::string ImportEncoder::Index(unsigned number, const std::vector<unsigned>& keys) {
    std::string out(1, kIndexMessage);
    PutU32(out, number);
    PutU32(out, static_cast<std::uint32_t>(keys.size()));
    for (unsigned k : keys) PutU32(out, k);
    return out;
}

void ImportEncoder::Null() {
    row_.push_back(kNullValue);
    ++values_;
}

// Integers and reals are sent as 8 raw bytes in the machine's order, which I64 and F64 read back
// the same way.
void ImportEncoder::Integer(std::int64_t value) {
    row_.push_back(kIntegerValue);
    row_.append(reinterpret_cast<const char*>(&value), sizeof value);
    ++values_;
}

void ImportEncoder::Real(double value) {
    row_.push_back(kRealValue);
    row_.append(reinterpret_cast<const char*>(&value), sizeof value);
    ++values_;
}

void ImportEncoder::Text(std::string_view utf8) {
    row_.push_back(kTextValue);
    PutBytes(row_, utf8);
    ++values_;
}

void ImportEncoder::Blob(std::string_view bytes) {
    row_.push_back(kBlobValue);
    PutBytes(row_, bytes);
    ++values_;
}

// Prefixes the values added since the last call with 'R' and their count, then empties the encoder
// for the next row. AddRow refuses a count that differs from the table's column count.
std::string ImportEncoder::Row() {
    std::string out(1, kRowMessage);
    PutU32(out, values_);
    out += row_;
    row_.clear();
    values_ = 0;
    return out;
}

// begun and finished guard the two ends of the transaction, and tables counts the tables created.
// insert is the current table's prepared INSERT, replaced on each table message.
struct CopyWriter::State {
    sqlite3* db;
    bool begun = false;
    bool finished = false;
    unsigned tables = 0;
    std::string table;  // the current table
    std::vector<std::string> columnNames;
    sqlite3_stmt* insert = nullptr;

    // sqlite3_finalize accepts a null statement, so a writer that never saw a table is freed
    // without error.
    ~State() { sqlite3_finalize(insert); }

    std::string Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return {};
        // The message from sqlite3_exec is used first; when it set none, the connection's message
        // is used instead.
        std::string why = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        return "cannot write the imported copy (" + why + ")";
    }

    std::string Begin() {
        // Runs once, on the first Apply or Finish, so even an empty stream creates the source
        // table before Finish judges it.
        if (begun) return {};
        begun = true;
        // The copy is written under a temporary name and discarded unless complete: no journal.
        return Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN; CREATE TABLE " +
                    QuoteName(kSourceTable) + " (sha256 TEXT NOT NULL)");
    }

    std::string StartTable(Reader& in) {
        const std::string_view name = in.Bytes();
        const std::uint32_t count = in.U32();
        // Both fields are read before checking, so a cut message shows up in Short() whatever its
        // length.
        if (in.Short() || !SoundName(name)) return "a table without a sound name";
        // A count of 0 or 300 is refused; 255 is the highest accepted.
        if (count == 0 || count > kMaxColumns) return "a table of " + std::to_string(count) + " columns";
        std::string create = "CREATE TABLE " + QuoteName(name) + " (";
        std::string insertSql = "INSERT INTO " + QuoteName(name) + " VALUES (";
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string_view column = in.Bytes();
            const auto kind = static_cast<unsigned char>(in.Byte());
            if (in.Short() || !SoundName(column)) return "a column without a sound name";
            // The compare treats Blob as the highest ColumnKind value, so any byte above it is
            // refused.
            if (kind > static_cast<unsigned char>(ColumnKind::Blob)) return "a column of an unknown kind";
            create += (i ? ", " : "") + QuoteName(column) + " " + DeclaredType(static_cast<ColumnKind>(kind));
            names.emplace_back(column);
            insertSql += i ? ", ?" : "?";
        }
        // A message holds exactly one definition, so leftover bytes mean the two ends disagree on
        // the layout.
        if (!in.AtEnd()) return "a table definition with bytes left over";
        if (std::string why = Exec(create + ")"); !why.empty()) return why;
        // The previous table's statement is finalised before the next one is prepared, so at most
        // one insert is open at a time.
        sqlite3_finalize(insert);
        insert = nullptr;
        if (sqlite3_prepare_v2(db, (insertSql + ")").c_str(), -1, &insert, nullptr) != SQLITE_OK)
            return std::string("cannot prepare rows: ") + sqlite3_errmsg(db);
        // These change only once the table exists and its insert is ready.
        table = name;
        columnNames = std::move(names);
        ++tables;
        return {};
    }

    std::string AddRow(Reader& in) {
        if (!insert) return "a row before any table";
        // The count must match exactly: a 3-column table refuses a row that announces 2 or 4
        // values.
        if (in.U32() != columnNames.size() || in.Short()) return "a row of the wrong width";
        // Reset and clear drop the previous row's values so none of them carry over.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        for (size_t i = 1; i <= columnNames.size(); ++i) {
            const int n = static_cast<int>(i);
            switch (in.Byte()) {
                case kNullValue:
                    sqlite3_bind_null(insert, n);
                    break;
                case kIntegerValue:
                    // After a short read nothing is bound, and the Short check below the switch
                    // rejects the row.
                    if (auto v = in.I64()) sqlite3_bind_int64(insert, n, *v);
                    break;
                case kRealValue:
                    if (auto v = in.F64()) sqlite3_bind_double(insert, n, *v);
                    break;
                case kTextValue: {
                    const std::string_view text = in.Bytes();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the view points into
                    // the message, which lives only for this Apply.
                    sqlite3_bind_text(insert, n, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT);
                    break;
                }
                case kBlobValue: {
                    const std::string_view bytes = in.Bytes();
                    sqlite3_bind_blob(insert, n, bytes.data(), static_cast<int>(bytes.size()),
                                      SQLITE_TRANSIENT);
                    break;
                }
                // This includes the '\0' that Byte returns when the message ends early.
                default:
                    return "a value of an unknown kind";
            }
            if (in.Short()) return "a row cut short";
        }
        if (!in.AtEnd()) return "a row with bytes left over";
        if (sqlite3_step(insert) != SQLITE_DONE)
            return std::string("cannot write a row: ") + sqlite3_errmsg(db);
        return {};
    }

    std::string AddIndex(Reader& in) {
        // Keys refer to the table of the last table message, so each index has to follow its
        // table's definition.
        if (table.empty()) return "an index before any table";
        const std::uint32_t number = in.U32();
        const std::uint32_t count = in.U32();
        if (in.Short() || number >= kMaxIndexNumber || count == 0 || count > kMaxIndexKeys)
            return "an index out of bounds";
        std::string keys;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t column = in.U32();
            if (in.Short() || column >= columnNames.size()) return "an index on a column the table lacks";
            keys += (k ? ", " : "") + QuoteName(columnNames[column]);
        }
        if (!in.AtEnd()) return "an index with bytes left over";
        // The name joins the table name and the number with '#', so index 3 on Orders becomes
        // "Orders#3". Equal numbers on different tables still give distinct names.
        return Exec("CREATE INDEX " + QuoteName(table + "#" + std::to_string(number)) + " ON " +
                    QuoteName(table) + " (" + keys + ")");
    }
};

CopyWriter::CopyWriter(sqlite3* db) : state_(std::make_unique<State>()) { state_->db = db; }

CopyWriter::~CopyWriter() = default;

std::string CopyWriter::Apply(std::string_view message) {
    State& s = *state_;
    // Once Finish has run, whether or not it succeeded, every message is refused.
    if (s.finished) return "a message after the end";
    if (std::string why = s.Begin(); !why.empty()) return why;
    Reader in(message);
    switch (in.Byte()) {
        case kTableMessage:
            return s.StartTable(in);
        case kRowMessage:
            return s.AddRow(in);
        case kIndexMessage:
            return s.AddIndex(in);
        default:
            return "a message of an unknown kind";
    }
}

std::string CopyWriter::Finish(const std::string& sourceHash) {
    State& s = *state_;
    if (s.finished) return "finished twice";
    if (std::string why = s.Begin(); !why.empty()) return why;
    // The writer is marked finished before the table check, so a failed Finish cannot be tried
    // again.
    s.finished = true;
    // A content file without tables serves no lookup; in practice its catalogue is damaged.
    if (s.tables == 0) return "the file holds no tables";
    sqlite3_finalize(s.insert);
    s.insert = nullptr;
    sqlite3_stmt* put = nullptr;
    if (sqlite3_prepare_v2(s.db, ("INSERT INTO " + QuoteName(kSourceTable) + " VALUES (?)").c_str(), -1, &put,
                           nullptr) != SQLITE_OK)
        return std::string("cannot record the source: ") + sqlite3_errmsg(s.db);
    // Since Finish runs only once, the hash becomes the only row of the source table created in
    // Begin.
    sqlite3_bind_text(put, 1, sourceHash.data(), static_cast<int>(sourceHash.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(put);
    sqlite3_finalize(put);
    if (rc != SQLITE_DONE) return std::string("cannot record the source: ") + sqlite3_errmsg(s.db);
    // Commit is the last step. Any earlier failure returns before it and leaves the transaction
    // uncommitted.
    return s.Exec("COMMIT");
}
