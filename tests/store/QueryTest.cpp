#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>

#include "store/ConnStr.h"
#include "store/Engines.h"
#include "store/Errors.h"
#include "store/JetSql.h"
#include "store/Lookup.h"
#include "store/Query.h"
#include "tests/support/SqliteFixture.h"
#include "tests/support/Unprivileged.h"

namespace {

const char* kFixtureSql = R"(
CREATE TABLE bihua (hanzi TEXT, num TEXT);
INSERT INTO bihua VALUES ('张章', '11'), ('王', '4'), ('张', '99'), ('O''K', '2'), ('%', '1');
CREATE TABLE sancai (title TEXT, content TEXT);
INSERT INTO sancai VALUES ('木火土', '  甲乙  ');
CREATE TABLE huangdao (gn TEXT, nn TEXT, yi TEXT);
INSERT INTO huangdao VALUES ('2010-05-01', '庚寅年', '嫁娶'), ('2024-02-10', '甲辰年', '祭祀');
CREATE TABLE chenggu1 (year TEXT, weight REAL);
INSERT INTO chenggu1 VALUES ('1984', 1.2), ('1985', 0.9);
CREATE TABLE namefx (num TEXT, content TEXT);
INSERT INTO namefx VALUES ('7', 'seven'), ('07', 'wrong');
CREATE INDEX bihua_hanzi ON bihua(hanzi);
)";

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MakeSqliteDb(dir.File("VorFile.dll"), kFixtureSql);
        programDir = std::make_unique<ScopedProgramDir>(dir.path().string() + "/");
    }
    std::vector<std::string> Row(const std::string& sql) {
        auto row = LookupRow(GetFileConnStr(), sql);
        EXPECT_TRUE(row.has_value()) << sql;
        return row.value_or(std::vector<std::string>{});
    }
    TempDir dir;
    std::unique_ptr<ScopedProgramDir> programDir;
};

TEST_F(StoreFixture, ProgramStatementsFindTheirRows) {
    EXPECT_EQ(Row("Select num from bihua where hanzi like " + Quote("%王%")), std::vector<std::string>{"4"});
    // The first row the engine returns wins when a character stands in several rows.
    EXPECT_EQ(Row("Select num from bihua where hanzi like " + Quote("%张%")), std::vector<std::string>{"11"});
    EXPECT_EQ(Row("Select num from bihua where hanzi like " + Quote("%O'K%")), std::vector<std::string>{"2"});
    // The sancai statement keeps its trailing blank; texts come back trimmed.
    EXPECT_EQ(Row("Select content from sancai where title = " + Quote("木火土") + " "),
              std::vector<std::string>{"甲乙"});
    EXPECT_EQ(Row("Select weight from chenggu1 where year =" + Quote("1984")),
              std::vector<std::string>{"1.2"});
    EXPECT_EQ(Row("Select content from namefx where num = " + Quote("7")), std::vector<std::string>{"seven"});
}

TEST_F(StoreFixture, PercentKeyMatchesEveryRow) {
    Query q;
    q.SetConnectionString(GetFileConnStr());
    q.SetSql("Select num from bihua where hanzi like " + Quote("%%%"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 5);
}

TEST_F(StoreFixture, AlmanacStatementFindsPaddedAndUnpaddedDates) {
    for (const char* date : {"2010-5-1", "2010-05-01", "2010-5-01"}) {
        Query q;
        q.SetConnectionString(GetFileConnStr());
        q.SetSql(std::string("Select top 1 * from huangdao where gn = #") + date + "#");
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << date;
        EXPECT_EQ(q.FieldByName("nn").AsString(), "庚寅年");
        EXPECT_EQ(q.FieldByName("YI").AsString(), "嫁娶");  // names are case-insensitive
        EXPECT_THROW(q.FieldByName("nope"), QueryError);
    }
}

TEST_F(StoreFixture, EmptyResultAndValues) {
    EXPECT_FALSE(LookupRow(GetFileConnStr(), "Select num from bihua where hanzi like '%龘%'").has_value());
    Query q;
    q.SetConnectionString(GetFileConnStr());
    q.SetSql("Select weight from chenggu1 where year ='1985'");
    q.Open();
    EXPECT_DOUBLE_EQ(q.FieldAt(0).AsFloat(), 0.9);
    EXPECT_THROW(q.FieldAt(1), QueryError);
    q.SetSql("Select weight from chenggu1 where year ='2100'");
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_THROW(q.FieldAt(0), QueryError);
}

TEST_F(StoreFixture, FailingStatementsAbortTheCommand) {
    for (const char* sql :
         {"select nope from bihua", "select * from missing_table", "", "   ", "delete from bihua",
          "select * from huangdao where gn = #2010-2-30#", "not sql at all"}) {
        EXPECT_THROW(LookupRow(GetFileConnStr(), sql), AbortCommand) << sql;
    }
    // Nothing was written by the statement that tried.
    EXPECT_EQ(Row("Select count(*) from bihua"), std::vector<std::string>{"5"});
}

// A typed text is bound as a value: quotes, "%" and "_" mean themselves, and the SQL text
// cannot be broken out of.
TEST_F(StoreFixture, BoundValuesAreTakenAsThemselves) {
    Query q;
    q.SetConnectionString(GetFileConnStr());
    auto hanziContaining = [&](const std::string& key) {
        q.SetSql("select hanzi from bihua where instr(hanzi, ?1) > 0 order by rowid");
        q.SetParams({key});
        q.Open();
        std::vector<std::string> found;
        for (bool more = !q.IsEmpty(); more; more = q.Next()) found.push_back(q.FieldAt(0).AsString());
        return found;
    };
    EXPECT_EQ(hanziContaining("张"), (std::vector<std::string>{"张章", "张"}));
    EXPECT_EQ(hanziContaining("O'K"), std::vector<std::string>{"O'K"});
    EXPECT_EQ(hanziContaining("%"), std::vector<std::string>{"%"});
    EXPECT_TRUE(hanziContaining("_").empty());
    EXPECT_TRUE(hanziContaining("') or 1=1 --").empty());

    // Numbers keep their type; a missing value is null.
    q.SetSql("select ?1 + 1, ?2 * 2, ?3 is null");
    q.SetParams({Value{41LL}, Value{1.25}});
    q.Open();
    EXPECT_EQ(q.FieldAt(0).AsString(), "42");
    EXPECT_DOUBLE_EQ(q.FieldAt(1).AsFloat(), 2.5);
    EXPECT_EQ(q.FieldAt(2).AsString(), "1");

    // Counting the rows runs the statement again, with the same values.
    q.SetSql("select hanzi from bihua where instr(hanzi, ?1) > 0");
    q.SetParams({std::string("张")});
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);

    // A new SQL text starts without values; more values than parameters fail the open.
    q.SetSql("select count(*) from bihua where hanzi = ?1");
    q.Open();
    EXPECT_EQ(q.FieldAt(0).AsString(), "0");
    q.SetSql("select count(*) from bihua");
    q.SetParams({std::string("王")});
    EXPECT_THROW(q.Open(), QueryError);
    EXPECT_FALSE(q.Active());
}

TEST_F(StoreFixture, QueryStaysClosedAfterAFailedOpen) {
    Query q;
    q.SetConnectionString(GetFileConnStr());
    q.SetSql("select * from missing_table");
    EXPECT_THROW(q.Open(), QueryError);
    EXPECT_FALSE(q.Active());
    EXPECT_THROW(q.FieldAt(0), QueryError);
}

// Damaged and foreign files: each must fail the open quickly, never crash or hang.
TEST_F(StoreFixture, DamagedFilesFailTheOpen) {
    const std::string good = ReadFile(dir.File("VorFile.dll"));
    ASSERT_GT(good.size(), 4096u);
    std::mt19937 rng(42);
    std::string random(good.size(), '\0');
    for (char& c : random) c = static_cast<char>(rng());
    std::string headerOnly = good.substr(0, 100);
    std::string badPageSize = good;
    badPageSize[16] = 0x03;
    badPageSize[17] = 0x00;

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"zero bytes", ""},
        {"random bytes", random},
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"truncated by one page", good.substr(0, good.size() - 4096)},
        {"truncated mid-page", good.substr(0, good.size() - 100)},
        {"header only", headerOnly},
        {"bad page size", badPageSize},
        {"magic only", std::string("SQLite format 3\0", 16)},
        {"text file", "just some text\n"},
        {"jet header without engine",
         std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(4076, '\0')},
    };
    for (const Case& c : cases) {
        WriteFile(dir.File("VorFile.dll"), c.bytes);
        auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(LookupRow(GetFileConnStr(), "select num from bihua"), AbortCommand) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
    }
}

TEST(Store, MissingFileAndDirectoryFail) {
    TempDir dir;
    ScopedProgramDir programDir(dir.path().string());
    EXPECT_THROW(LookupRow(GetDreamConnStr(), "select 1"), AbortCommand);
    std::filesystem::create_directory(dir.File("dream.dll"));
    EXPECT_THROW(LookupRow(GetDreamConnStr(), "select 1"), AbortCommand);
    EXPECT_EQ(DetectDbKind(dir.File("dream.dll")), DbKind::Missing);
    EXPECT_THROW(LookupRow("Provider=x", "select 1"), AbortCommand);  // no data source at all
}

// Every file of a folder with its size and modification time: what a reader must leave as it was.
std::map<std::string, std::pair<std::uintmax_t, long long>> FolderState(const std::filesystem::path& dir) {
    std::map<std::string, std::pair<std::uintmax_t, long long>> state;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        struct stat st {};
        stat(e.path().c_str(), &st);
        state[e.path().filename().string()] = {static_cast<std::uintmax_t>(st.st_size),
                                               st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return state;
}

// A writer that dies inside a transaction leaves its journal beside the file, and pages of
// its own table already written into it; SQLite takes such a journal for one to roll back.
void LeaveJournalOfADeadWriter(const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(
            db,
            "PRAGMA cache_size = 2; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
            "n WHERE i < 400) INSERT INTO scratch SELECT randomblob(2000) FROM n;",
            nullptr, nullptr, nullptr);
        _exit(0);  // no commit, no close
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// Content files that SQLite would write beside: one in WAL mode, one with a live journal.
// Both are read as they lie, in a folder nobody may write too, and nothing beside them changes.
TEST(ContentFiles, ReadAsTheyLieAndNeverWrittenBeside) {
    struct Case {
        const char* name;
        std::string setupSql;
        bool deadWriter;
    } cases[] = {
        {"WAL mode", "PRAGMA journal_mode = WAL;", false},
        {"journal of a dead writer", "CREATE TABLE scratch (x BLOB);", true},
    };
    const std::string sql = "Select num from bihua where hanzi like " + Quote("%王%");
    auto lookup = [&]() -> std::string {
        try {
            return LookupRow(GetFileConnStr(), sql) == std::vector<std::string>{"4"} ? "" : "a wrong row";
        } catch (const AbortCommand&) {
            return "the lookup failed";
        }
    };
    for (const Case& c : cases) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (readOnly ? ", read-only folder" : ", writable folder"));
            TempDir dir;
            const std::string file = dir.File("VorFile.dll");
            MakeSqliteDb(file, std::string(kFixtureSql) + c.setupSql);
            if (c.deadWriter) {
                LeaveJournalOfADeadWriter(file);
                ASSERT_GT(std::filesystem::file_size(dir.File("VorFile.dll-journal")), 0u);
            } else {
                ASSERT_EQ(ReadFile(file)[18], 2) << "the fixture is not in WAL mode";
            }
            const auto before = FolderState(dir.path());
            ScopedProgramDir programDir(dir.path().string());
            if (readOnly) {
                namespace fs = std::filesystem;
                fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
                fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
                EXPECT_EQ(RunWithoutPrivileges(lookup), "");
                fs::permissions(dir.path(), fs::perms::owner_all);
            } else {
                EXPECT_EQ(lookup(), "");
            }
            EXPECT_EQ(FolderState(dir.path()), before);
        }
    }
}

// Results far larger than any content table holds, as a damaged or planted file can have.
class HugeContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        // Two million rows that all match the lookup's condition.
        MakeSqliteDb(dir_->File("VorFile.dll"),
                     "CREATE TABLE bihua (hanzi TEXT, num TEXT);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000) "
                     "INSERT INTO bihua SELECT '张', i FROM n;"
                     // A star-sign article of twenty million characters among ordinary ones, and
                     // two at the limit of a field and one byte beyond it.
                     "CREATE TABLE ndeq (title TEXT, content TEXT);"
                     "INSERT INTO ndeq VALUES ('金牛座', '踏实');"
                     "INSERT INTO ndeq VALUES ('白羊座', replace(hex(zeroblob(10000000)), '0', '星'));" +
                         std::string("INSERT INTO ndeq VALUES ('双子座', hex(zeroblob(") +
                         std::to_string(kMaxFieldBytes / 2) + ")));" +
                         "INSERT INTO ndeq VALUES ('巨蟹座', hex(zeroblob(" +
                         std::to_string(kMaxFieldBytes / 2) + ")) || 'x');");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { programDir_ = std::make_unique<ScopedProgramDir>(dir_->path().string()); }

    static TempDir* dir_;
    std::unique_ptr<ScopedProgramDir> programDir_;
};
TempDir* HugeContent::dir_ = nullptr;

TEST_F(HugeContent, AFirstRowLookupReadsOneRow) {
    Query q;
    q.SetConnectionString(GetFileConnStr());
    EXPECT_EQ(LookupRow(q, "Select num from bihua where hanzi like " + Quote("%张%")),
              std::vector<std::string>{"1"});
    EXPECT_EQ(q.RowsFetched(), 1);
    // Rows past the first are read only when asked for.
    EXPECT_TRUE(q.Next());
    EXPECT_EQ(q.FieldAt(0).AsString(), "2");
    EXPECT_EQ(q.RowsFetched(), 2);
}

TEST_F(HugeContent, AFieldLongerThanAnyReadingFailsTheLookup) {
    const std::string sql = "select content from ndeq where title = ";
    EXPECT_THROW(LookupRow(GetFileConnStr(), sql + Quote("白羊座")), AbortCommand);
    EXPECT_THROW(LookupRow(GetFileConnStr(), sql + Quote("巨蟹座")), AbortCommand);
    const auto atLimit = LookupRow(GetFileConnStr(), sql + Quote("双子座"));
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->at(0).size(), kMaxFieldBytes);
    EXPECT_EQ(LookupRow(GetFileConnStr(), sql + Quote("金牛座")), std::vector<std::string>{"踏实"});

    // A reader of several rows meets the long one on its way and fails there.
    Query q;
    q.SetConnectionString(GetFileConnStr());
    q.SetSql("select title, content from ndeq order by rowid");
    q.Open();
    EXPECT_EQ(q.FieldAt(0).AsString(), "金牛座");
    EXPECT_THROW(q.Next(), QueryError);
}

}  // namespace
