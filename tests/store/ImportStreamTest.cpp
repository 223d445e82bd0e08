/*
 * Tests CopyWriter, which applies encoded table, row and index messages to an SQLite database and
 * returns an empty string on success or a non-empty reason on refusal. Finish then records a
 * source hash. MemoryDb gives each test an empty in-memory database and reads results back as
 * strings. U32 and Bytes hand-build malformed messages, and TextRow uses ImportEncoder for rows
 * that are valid in shape. A table must come before its rows and indexes. Finish comes last and
 * needs at least one table.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store/ImportStream.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// An in-memory database, as the import's empty copy is before the first message.
struct MemoryDb {
    sqlite3* db = nullptr;
    // ":memory:" gives each MemoryDb a private database, so every case starts from an empty copy.
    MemoryDb() { sqlite3_open(":memory:", &db); }
    ~MemoryDb() { sqlite3_close(db); }

    Rows Select(const std::string& sql) const {
        Rows rows;
        sqlite3_stmt* stmt = nullptr;
        // A prepare failure comes back as a single one-cell row, so a failed expectation shows
        // SQLite's message instead of an empty result.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return {{std::string("failed: ") + sqlite3_errmsg(db)}};
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // Every value is read as text, so numbers appear in SQLite's text form, such as
                // "-0.125". A NULL gives a null pointer and becomes "<null>". The length comes
                // from column_bytes, so embedded zero bytes survive.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i)))
                                      : "<null>");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return rows;
    }
};

// Raw pieces of a message, for what the encoder would never build.
std::string U32(std::uint32_t v) {
    // Little-endian: U32(5) yields the bytes 05 00 00 00.
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
// A length prefix, then the bytes: Bytes("t") is 01 00 00 00 't'. The cut-short cases give a
// prefix larger than what follows.
std::string Bytes(const std::string& s) { return U32(static_cast<std::uint32_t>(s.size())) + s; }

std::string TextRow(const std::vector<std::string>& values) {
    ImportEncoder row;
    for (const std::string& v : values) row.Text(v);
    return row.Row();
}

// What a sound child sends arrives whole: names that need quoting stay names, every kind of
// value keeps its type, indexes come along, and the copy records its source's hash.
TEST(CopyWriter, WritesEverySoundMessage) {
    MemoryDb copy;
    CopyWriter writer(copy.db);
    // Non-ASCII text, a double quote, a statement separator and a comment marker show that names
    // are quoted as identifiers, not spliced into SQL.
    const std::string table = "黄道\"); DROP TABLE x; --";
    ASSERT_EQ(writer.Apply(ImportEncoder::Table(table, {{"名", ColumnKind::JetText},
                                                        {"n", ColumnKind::Integer},
                                                        {"r", ColumnKind::Real},
                                                        {"d", ColumnKind::OtherText},
                                                        {"b", ColumnKind::Blob}})),
              "");
    ImportEncoder row;
    row.Text("宜嫁娶");
    // The smallest 64-bit integer, written as -max - 1 because 9223372036854775808 does not fit a
    // long long.
    row.Integer(-9223372036854775807LL - 1);
    row.Real(-0.125);
    row.Text("2024-02-29 18:00:00");
    // A blob holding a zero byte and 0xff, which reads back as hex "00FF".
    row.Blob(std::string("\0\xff", 2));
    ASSERT_EQ(writer.Apply(row.Row()), "");
    // The encoder is reused after Row(), and the five nulls are accepted as a row of the
    // five-column table.
    for (int i = 0; i < 5; ++i) row.Null();
    ASSERT_EQ(writer.Apply(row.Row()), "");
    // Keys column 1 and then column 0 of the table defined last. The index is read back under the
    // table name plus "#0", with n listed before 名.
    ASSERT_EQ(writer.Apply(ImportEncoder::Index(0, {1, 0})), "");
    // Rows after this table go to "second", so a row always fills the most recently defined table.
    ASSERT_EQ(writer.Apply(ImportEncoder::Table("second", {{"x", ColumnKind::JetText}})), "");
    ASSERT_EQ(writer.Apply(TextRow({""})), "");
    ASSERT_EQ(writer.Apply(TextRow({"Abc"})), "");
    // The hash is stored in the copy's own source table, which is checked below.
    ASSERT_EQ(writer.Finish("ab12"), "");

    EXPECT_EQ(copy.Select("select name from sqlite_master where type = 'table' order by name"),
              (Rows{{"kelvaro!source"}, {"second"}, {table}}));
    // The inner double quote is doubled to form the quoted identifier.
    const std::string quoted = "\"黄道\"\"); DROP TABLE x; --\"";
    EXPECT_EQ(copy.Select("select typeof(名), 名, n, r, d, hex(b) from " + quoted + " order by rowid"),
              (Rows{{"text", "宜嫁娶", "-9223372036854775808", "-0.125", "2024-02-29 18:00:00", "00FF"},
                    {"null", "<null>", "<null>", "<null>", "<null>", ""}}));
    // An empty text stays a text, and text columns compare as Jet does, without regard to case.
    EXPECT_EQ(copy.Select("select typeof(x) from second where x = ''"), (Rows{{"text"}}));
    EXPECT_EQ(copy.Select("select x from second where x = 'aBC'"), (Rows{{"Abc"}}));
    EXPECT_EQ(copy.Select("select name from pragma_index_info('" + std::string("黄道\"); DROP TABLE x; --") +
                          "#0')"),
              (Rows{{"n"}, {"名"}}));
    EXPECT_EQ(copy.Select("select sha256 from \"kelvaro!source\""), (Rows{{"ab12"}}));
}

// What a child taken over by a hostile file could send instead. Each message is refused with
// a reason; none reaches past the writer's checks.
TEST(CopyWriter, RefusesWhatNoSoundChildSends) {
    const std::string table =
        ImportEncoder::Table("t", {{"a", ColumnKind::JetText}, {"b", ColumnKind::Integer}});
    // Sound in shape, so where it fails, only what came before it (no table, or a table of other
    // width) is the cause.
    const std::string sound = TextRow({"x", "y"});
    std::vector<ImportColumn> wide;
    // 256 integer columns, for the case of more columns than the writer accepts.
    for (int i = 0; i < 256; ++i) wide.push_back({"c" + std::to_string(i), ColumnKind::Integer});
    struct Case {
        const char* name;
        std::vector<std::string> before;  // accepted first
        std::string message;
    } cases[] = {
        {"an empty message", {}, ""},
        {"a message of no known kind", {}, "Z"},
        {"a table without a name", {}, ImportEncoder::Table("", {{"a", ColumnKind::Integer}})},
        {"a table name with a control character",
         {},
         ImportEncoder::Table("t\n", {{"a", ColumnKind::Integer}})},
        {"a table name longer than Jet allows",
         {},
         ImportEncoder::Table(std::string(257, 'n'), {{"a", ColumnKind::Integer}})},
        {"a table of no columns", {}, ImportEncoder::Table("t", {})},
        {"a table of more columns than Jet allows", {}, ImportEncoder::Table("t", wide)},
        {"a column of an unknown kind", {}, "T" + Bytes("t") + U32(1) + Bytes("a") + "\x05"},
        {"a column name cut short", {}, "T" + Bytes("t") + U32(1) + U32(5) + "ab"},
        {"a table definition with bytes left over", {}, table + "x"},
        {"the copy's own record of its source",
         {},
         ImportEncoder::Table(kSourceTable, {{"sha256", ColumnKind::JetText}})},
        {"the same table twice", {table}, table},
        {"a row before any table", {}, sound},
        {"a row of too few values", {table}, TextRow({"x"})},
        {"a row of too many values", {table}, TextRow({"x", "y", "z"})},
        {"a row whose text runs past its end", {table}, "R" + U32(2) + "t" + U32(100) + "abc"},
        {"a row whose text claims 4 GB", {table}, "R" + U32(2) + "t" + U32(0xffffffffu) + "abc"},
        {"a row whose integer is cut short", {table}, "R" + U32(2) + "n" + "i" + "1234"},
        {"a value of an unknown kind", {table}, "R" + U32(2) + "n" + "q"},
        {"a row with bytes left over", {table}, sound + "x"},
        {"an index before any table", {}, ImportEncoder::Index(0, {0})},
        {"an index on a column the table lacks", {table}, ImportEncoder::Index(0, {2})},
        {"an index of no keys", {table}, ImportEncoder::Index(0, {})},
        {"an index of eleven keys", {table}, ImportEncoder::Index(0, std::vector<unsigned>(11, 0))},
        {"an index numbered past any file's", {table}, ImportEncoder::Index(1000, {0})},
        {"the same index twice", {table, ImportEncoder::Index(3, {0})}, ImportEncoder::Index(3, {1})},
        {"an index with bytes left over", {table}, ImportEncoder::Index(0, {0}) + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database and writer per case, so no refusal leaves state behind for the next
        // case.
        MemoryDb copy;
        CopyWriter writer(copy.db);
        // The messages in before must be accepted, so the refusal can be pinned on the final
        // message alone.
        for (const std::string& m : c.before) ASSERT_EQ(writer.Apply(m), "");
        // Only that some reason is given is checked, not its wording.
        EXPECT_NE(writer.Apply(c.message), "");
    }

    // Nothing may follow the end, and an end without a table is no copy.
    MemoryDb copy;
    CopyWriter writer(copy.db);
    EXPECT_NE(writer.Finish("ab12"), "");
    // The refused Finish still ends the writer: a sound table that a new writer would accept is
    // now refused.
    EXPECT_NE(writer.Apply(table), "");
    EXPECT_NE(writer.Finish("ab12"), "");
}

}  // namespace
