// kelvaro-content on small source folders: what it writes, and how it fails.
#include <gtest/gtest.h>
#include <lzma.h>
#include <sqlite3.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/Builder.h"
#include "content/Sources.h"
#include "numerology/Unscramble.h"
#include "tests/support/SqliteFixture.h"
#include "text/Gbk.h"

namespace fs = std::filesystem;

namespace {

// Compresses text into a complete xz stream at preset 6 with a CRC64 check. The buffer starts at
// the worst-case bound and is cut to the bytes actually written; encoding failure aborts the run.
std::string Xz(const std::string& text) {
    std::string out(lzma_stream_buffer_bound(text.size()), '\0');
    size_t pos = 0;
    if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(text.data()),
                                text.size(), reinterpret_cast<uint8_t*>(out.data()), &pos,
                                out.size()) != LZMA_OK)
        std::abort();
    out.resize(pos);
    return out;
}

// The almanac's first line names its fourteen tab-separated columns. The builder rejects a file
// without it, as the "columns not named" case shows.
const char* kHeader =
    "gn\tnn\tsuici\ttszf\twuhang\tcong\tpzbj\tjsyq\tyi\txsyq\tji\tjishi\tzhishen\thuanghei\n";

// One almanac row of fourteen columns: the date, ten fixed texts, the twelve double hours, and the
// spirit field, which holds two columns, zhishen and huanghei, joined by a tab. An empty jishi
// takes the twelve-hour default, so a case can pass eleven hours to break only that field.
std::string Day(const std::string& date, const std::string& jishi = "",
                const std::string& spirit = "金匮\t黄道") {
    return date +
           "\t农历某日\t甲辰年(龙) 丙寅月 甲辰日\t占门栖 房内东\t覆灯火 满执位\t冲狗(戊戌) 煞南\t甲不开仓 "
           "辰不哭泣\t守日\t嫁娶\t厌对\t入宅\t" +
           (jishi.empty()
                ? "甲子凶 乙丑凶 丙寅吉 丁卯凶 戊辰吉 己巳吉 庚午凶 辛未凶 壬申吉 癸酉吉 甲戌凶 乙亥吉"
                : jishi) +
           "\t" + spirit + "\n";
}

// A picture the builder accepts: a size within the picture box and something drawn.
std::string Svg(int width = 40, int height = 20) {
    // The square is filled so that the picture draws something. The default 40 by 20 fits inside
    // the 652 by 302 box named in the size cases.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) +
           "\"><rect x=\"2\" y=\"2\" width=\"10\" height=\"10\" fill=\"#003c74\"/></svg>";
}

// Encodes a filled image as PNG in memory. Tests use it both as a source file and as the bytes the
// builder is expected to store unchanged.
std::string Png(int width = 30, int height = 20) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 60, 116));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The five elements. Each ordered triple of them names one of the 5 × 5 × 5 = 125 sancai readings.
const char* const kElementNames[] = {"木", "火", "土", "金", "水"};
// The twelve star signs, used as file names in each of the six sign tables.
const char* const kSigns[] = {"白羊座", "金牛座", "双子座", "巨蟹座", "狮子座", "处女座",
                              "天秤座", "天蝎座", "射手座", "摩羯座", "水瓶座", "双鱼座"};

// Readings of exactly 60 and 59 Chinese characters, around the least a dream reading holds.
const std::string kReading60 =
    "旧说以为此梦多主吉庆，宜守正待时；若梦中心情安稳，则近来诸事可望顺遂。\n\n"
    "现代心理学认为，这类梦往往反映白天里的牵挂与期待，不必过于在意。";
// Differs from kReading60 only by the missing 里, so it holds 59 Chinese characters, one fewer than
// a dream reading needs.
const std::string kReading59 =
    "旧说以为此梦多主吉庆，宜守正待时；若梦中心情安稳，则近来诸事可望顺遂。\n\n"
    "现代心理学认为，这类梦往往反映白天的牵挂与期待，不必过于在意。";

// One dream entry: the title and keywords headers, a blank line, then the reading.
std::string Dream(const std::string& title, const std::string& keywords,
                  const std::string& reading = kReading60) {
    return "title: " + title + "\nkeywords: " + keywords + "\n\n" + reading + "\n";
}

// One subject in every category but 动物, which holds two.
const std::vector<std::pair<std::string, std::string>> kDreamFiles = {
    {"人物", Dream("梦见母亲", "母亲、妈妈")},
    {"身体", Dream("梦见掉牙", "掉牙、牙齿脱落")},
    // Blank lines around the separator and Windows line ends are fine.
    {"动物", Dream("梦见蛇", "蛇、白蛇、被蛇咬") + "\n---\n\n" + Dream("梦见老虎", "老虎、猛虎")},
    {"植物", Dream("梦见大树", "大树、古树")},
    {"物品", Dream("梦见钱", "钱、捡钱")},
    {"饮食", Dream("梦见喝水", "喝水、口渴")},
    {"建筑与场所", Dream("梦见房子", "房子、新房")},
    {"自然与天象", Dream("梦见下雨", "下雨、大雨")},
    {"活动", Dream("梦见考试", "考试、考场")},
    {"情感与婚恋", Dream("梦见结婚", "结婚、婚礼")},
    {"生死与鬼神", Dream("梦见死去的亲人", "去世的亲人、已故亲人")},
    {"其他", "title: 梦见符号\r\nkeywords: 百分号%、下划线_、引号'\"\r\n\r\n" + kReading60 + "\r\n"},
};

// A complete, valid source folder for the three days 2024-02-09 .. 2024-02-11.
class SourceFolder : public ::testing::Test {
public:
    // Copies three files from the real content folder and writes every other source into a
    // temporary folder. Each table gets a file for every key the builder checks, so the build
    // succeeds unless a test changes a source.
    void SetUp() override {
        const fs::path real = fs::path(KELVARO_SOURCE_DIR) / "content";
        for (const char* f : {"bihua-overrides.tsv", "chenggu-weights.tsv", "readings/chenggu.tsv"})
            Put(f, ReadFile((real / f).string()));
        // The almanac holds exactly the days from firstDay to lastDay. The cases in kFaults add,
        // drop or damage its rows.
        Put("huangdao.tsv.xz",
            Xz(std::string(kHeader) + Day("2024-02-09") + Day("2024-02-10") + Day("2024-02-11")));
        // Every key the program can ask for has its text; a few carry texts the tests read back.
        for (int n = 1; n <= 81; ++n)
            Put("readings/namefx/" + std::to_string(n) + ".txt", "第" + std::to_string(n) + "数");
        // The padding of blank lines shows, in the stored text, that readings are trimmed.
        Put("readings/namefx/21.txt", "\n大吉之数，\n名利双收。\n\n");
        for (const char* a : kElementNames)
            for (const char* b : kElementNames)
                for (const char* c : kElementNames)
                    Put(std::string("readings/sancai/") + a + b + c + ".txt", std::string(a) + b + c);
        // Overwrites one of the 125 generated readings with a real text.
        Put("readings/sancai/木火土.txt", "木生火，火生土。");
        // Keys 0 to 79 give 80 readings, each with the title and jx headers a shouji reading
        // needs.
        for (int n = 0; n <= 79; ++n)
            Put("readings/shouji/" + std::to_string(n) + ".txt",
                "title: 数\njx: 吉\n\n第" + std::to_string(n) + "号");
        Put("readings/shouji/78.txt", "title: 大展鸿图\njx: 吉\n\n信用得固，名利双收。\n");
        // Six tables of twelve signs, so 12 rows in each table.
        for (const char* table : {"ndeq", "aiqing", "mingren", "baojian", "qingxv", "shiye"})
            for (const char* sign : kSigns)
                Put(std::string("readings/") + table + "/" + sign + ".txt", std::string(sign) + table);
        // Article codes a1 to a8, b1 to b13 and c1 to c9 make 30 in all, the row count expected
        // for Noter.
        for (const auto& [series, last] : {std::pair{"a", 8}, {"b", 13}, {"c", 9}})
            for (int n = 1; n <= last; ++n)
                Put(std::string("articles/") + series + std::to_string(n) + ".txt",
                    std::string("Tite: 文章\n\n") + series + std::to_string(n));
        Put("articles/a1.txt", "Tite: 姓名原理\n\n第一行\n第二行\n");
        // Each illustrated article gets one page: picture 1 and its text 1.
        for (int code : kPictureArticles) {
            Put("pictures/" + std::to_string(code) + "/1.svg", Svg());
            Put("pictures/" + std::to_string(code) + "/1.txt", "第" + std::to_string(code) + "篇");
        }
        // Article 16 gets a second page in PNG, so page order and the stored PNG bytes can be
        // checked.
        Put("pictures/16/1.txt", "第一页");
        Put("pictures/16/2.png", Png());
        Put("pictures/16/2.txt", "第二页");
        for (const auto& [category, text] : kDreamFiles) Put("dreams/" + category + ".txt", text);
        // minDreams equals the 13 subjects in kDreamFiles, so raising it by one makes the dream
        // book too small.
        options.sources = src;
        options.unihan = KELVARO_UNIHAN_DIR;
        options.out = dir.path() / "out";
        options.firstDay = "2024-02-09";
        options.lastDay = "2024-02-11";
        options.minDreams = 13;
    }
    // Creates the parent folders first, then writes the file. It overwrites an existing file,
    // which is how cases replace a good source.
    void Put(const std::string& name, const std::string& bytes) {
        fs::create_directories((src / name).parent_path());
        WriteFile((src / name).string(), bytes);
    }
    // Every column is read as a blob, so text comes back as its raw bytes and numbers in their
    // text form (1.2 for a real); NULL reads as an empty string. A statement that fails to prepare
    // records a test failure and yields no rows.
    std::vector<std::vector<std::string>> Rows(const std::string& file, const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open_v2((options.out / file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::vector<std::string>> rows;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                    row.emplace_back(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
                }
                rows.push_back(row);
            }
        } else {
            ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    // dir must stay declared before src and options, since src's initializer reads its path.
    TempDir dir;
    fs::path src = dir.path() / "content";
    BuildOptions options;
};

TEST_F(SourceFolder, BuildsEveryTableFromTheSources) {
    // BuildContent returns one count per table. Mapping the counts by name makes the comparison
    // independent of their order.
    const auto counts = BuildContent(options);
    std::map<std::string, long long> rows;
    for (const auto& c : counts) rows[c.table] = c.rows;
    EXPECT_EQ(counts.size(), 19u);
    EXPECT_GT(rows["bihua"], 20);
    // The stroke table depends on the Unihan folder given in options, so its size and largest
    // stroke count are only bounded here. namefx is expected to hold five times that largest
    // count.
    const long long mostStrokes = std::stoll(Rows("VorFile.dll", "select max(num) from bihua")[0][0]);
    EXPECT_GT(mostStrokes, 40);
    EXPECT_EQ(rows, (std::map<std::string, long long>{{"shouji", 80},
                                                      {"chenggu1", 150},
                                                      {"chenggu2", 12},
                                                      {"chenggu3", 30},
                                                      {"chenggu4", 24},
                                                      {"chenggu", 52},
                                                      {"jiemeng", 13},
                                                      {"bihua", rows["bihua"]},
                                                      {"namefx", 5 * mostStrokes},
                                                      {"sancai", 125},
                                                      {"ndeq", 12},
                                                      {"aiqing", 12},
                                                      {"mingren", 12},
                                                      {"baojian", 12},
                                                      {"qingxv", 12},
                                                      {"shiye", 12},
                                                      {"huangdao", 3},
                                                      {"tuwen", 21},
                                                      {"Noter", 30}}));
    // No .partial file may remain beside a finished output.
    for (const char* f : {"dream.dll", "VorFile.dll", "VorBirth.dll"}) {
        EXPECT_TRUE(fs::exists(options.out / f)) << f;
        EXPECT_FALSE(fs::exists(options.out / (std::string(f) + ".partial"))) << f;
    }

    // Readings are stored scrambled from their GBK bytes, trimmed of blank lines.
    const auto namefx = [&](const std::string& num) {
        // Returns "(none)" unless exactly one row matches, so a missing key can be asserted.
        const auto r = Rows("VorFile.dll", "select content from namefx where num = '" + num + "'");
        return r.size() == 1 ? GbkToUtf8(UnscrambleText(r[0][0], kReadingKey, kReadingRounds)) : "(none)";
    };
    // The blank lines around the reading for 21 are gone.
    EXPECT_EQ(namefx("21"), "大吉之数，\n名利双收。");
    // Beyond 81 a number reads as the number less 80, as often as it takes, up to the
    // largest grid five characters of the most strokes reach.
    const std::pair<std::string, std::string> beyond[] = {{"82", "第2数"},
                                                          {"101", "大吉之数，\n名利双收。"},
                                                          {"161", "第81数"},
                                                          {"162", "第2数"},
                                                          {std::to_string(5 * mostStrokes + 1), "(none)"}};
    // A number past 81 drops 80 until it is at most 81: 101 gives 21, 161 gives 81, and 162 gives
    // 82 and then 2. One past five times the most strokes has no row.
    for (const auto& [num, text] : beyond) EXPECT_EQ(namefx(num), text) << num;
    EXPECT_NE(namefx(std::to_string(5 * mostStrokes)), "(none)");
    // The shouji headers become their own columns, and the body goes into content.
    EXPECT_EQ(Rows("dream.dll", "select num, title, jx, content from shouji where num = '78'"),
              (std::vector<std::vector<std::string>>{{"78", "大展鸿图", "吉", "信用得固，名利双收。"}}));
    EXPECT_EQ(Rows("VorBirth.dll", "select Cid, Tite, content from Noter where Cid = 'a1'"),
              (std::vector<std::vector<std::string>>{{"a1", "姓名原理", "第一行\n第二行"}}));
    EXPECT_EQ(
        Rows("VorFile.dll", "select code, page, format, content from tuwen where code = '16' order by page"),
        (std::vector<std::vector<std::string>>{{"16", "1", "svg", "第一页"}, {"16", "2", "png", "第二页"}}));
    // The PNG page stores exactly the source's bytes.
    EXPECT_EQ(Rows("VorFile.dll", "select picture from tuwen where code = '16' and page = 2")[0][0], Png());
    EXPECT_EQ(Rows("VorFile.dll", "select gn from huangdao order by gn"),
              (std::vector<std::vector<std::string>>{{"2024-02-09"}, {"2024-02-10"}, {"2024-02-11"}}));
    // The spirit field is split into its zhishen and huanghei columns.
    EXPECT_EQ(Rows("VorFile.dll", "select jishi, zhishen, huanghei from huangdao where gn = '2024-02-10'"),
              (std::vector<std::vector<std::string>>{
                  {"甲子凶 乙丑凶 丙寅吉 丁卯凶 戊辰吉 己巳吉 庚午凶 辛未凶 壬申吉 癸酉吉 甲戌凶 乙亥吉",
                   "金匮", "黄道"}}));
    // The dream book numbers its subjects through the categories in the book's order.
    const auto dreams = Rows("dream.dll", "select id, category, title, keywords from jiemeng order by id");
    // Ids run from 1 through the categories in the book's order, so the two 动物 subjects take 3 and
    // 4, and the single subject of 其他 takes 13.
    ASSERT_EQ(dreams.size(), 13u);
    EXPECT_EQ(dreams[0], (std::vector<std::string>{"1", "人物", "梦见母亲", "母亲、妈妈"}));
    EXPECT_EQ(dreams[2], (std::vector<std::string>{"3", "动物", "梦见蛇", "蛇、白蛇、被蛇咬"}));
    EXPECT_EQ(dreams[3], (std::vector<std::string>{"4", "动物", "梦见老虎", "老虎、猛虎"}));
    EXPECT_EQ(dreams[12], (std::vector<std::string>{"13", "其他", "梦见符号", "百分号%、下划线_、引号'\""}));
    EXPECT_EQ(Rows("dream.dll", "select content from jiemeng where id = 13")[0][0], kReading60)
        << "paragraphs keep their empty line, the CR of Windows line ends goes";
    // The trigram index finds a subject by any three characters of its title or keywords.
    EXPECT_EQ(Rows("dream.dll", "select rowid from jiemeng_fts where jiemeng_fts match '\"被蛇咬\"'"),
              (std::vector<std::vector<std::string>>{{"3"}}));
    // 死去的 lies inside the title 梦见死去的亲人, which has id 12.
    EXPECT_EQ(Rows("dream.dll", "select rowid from jiemeng_fts where jiemeng_fts match '\"死去的\"'"),
              (std::vector<std::vector<std::string>>{{"12"}}));
    // Three characters that span two different titles match nothing, since each row is indexed on
    // its own.
    EXPECT_TRUE(
        Rows("dream.dll", "select rowid from jiemeng_fts where jiemeng_fts match '\"蛇老虎\"'").empty());

    // Weights are numbers in liang; keys are text.
    EXPECT_EQ(
        Rows("dream.dll", "select typeof(year), typeof(weight), weight from chenggu1 where year = '1984'"),
        (std::vector<std::vector<std::string>>{{"text", "real", "1.2"}}));
}

// A named change to the good source folder, with part of the error text the rebuild must raise
// because of it.
struct Fault {
    const char* name;
    std::function<void(SourceFolder&)> change;
    const char* message;  // part of the error text
};

// Runs the same source-folder setup once for each entry of kFaults.
class FaultySources : public SourceFolder, public ::testing::WithParamInterface<Fault> {};

TEST_P(FaultySources, FailLoudlyAndKeepThePreviousFiles) {
    // A first, good build produces the files that the failing rebuild must leave untouched.
    BuildContent(options);
    const std::string before = ReadFile((options.out / "VorFile.dll").string());
    GetParam().change(*this);
    try {
        BuildContent(options);
        ADD_FAILURE() << "built despite: " << GetParam().name;
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile((options.out / "VorFile.dll").string()), before);
    // The failed build must leave no .partial file behind.
    for (const auto& entry : fs::directory_iterator(options.out))
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
}

// Compresses the header followed by the given rows into an almanac file.
std::string Almanac(const std::vector<std::string>& days) {
    std::string text = kHeader;
    for (const auto& d : days) text += d;
    return Xz(text);
}

const Fault kFaults[] = {
    {"a day missing",
     [](SourceFolder& s) {
         // Leaves a gap inside the range of days.
         s.Put("huangdao.tsv.xz", Almanac({Day("2024-02-09"), Day("2024-02-11")}));
     },
     "expected the day 2024-02-10"},
    {"a day too many",
     [](SourceFolder& s) {
         // Adds a fourth row, one day after lastDay.
         s.Put("huangdao.tsv.xz",
               Almanac({Day("2024-02-09"), Day("2024-02-10"), Day("2024-02-11"), Day("2024-02-12")}));
     },
     "a day after 2024-02-11"},
    {"the days end early", [](SourceFolder& s) { s.Put("huangdao.tsv.xz", Almanac({Day("2024-02-09")})); },
     "the days end at 2024-02-09"},
    {"eleven double hours",
     [](SourceFolder& s) {
         // The 2024-02-10 row lists only eleven double hours.
         s.Put("huangdao.tsv.xz",
               Almanac({Day("2024-02-09"),
                        Day("2024-02-10",
                            "甲子凶 乙丑凶 丙寅吉 丁卯凶 戊辰吉 己巳吉 庚午凶 辛未凶 壬申吉 癸酉吉 甲戌凶"),
                        Day("2024-02-11")}));
     },
     "twelve double hours"},
    {"an unknown spirit on duty",
     [](SourceFolder& s) {
         s.Put("huangdao.tsv.xz",
               Almanac({Day("2024-02-09"), Day("2024-02-10", "", "黄龙\t黄道"), Day("2024-02-11")}));
     },
     ":3: zhishen is not one of the twelve spirits"},
    {"a spirit on the wrong path",
     [](SourceFolder& s) {
         s.Put("huangdao.tsv.xz",
               Almanac({Day("2024-02-09"), Day("2024-02-10"), Day("2024-02-11", "", "白虎\t黄道")}));
     },
     ":4: 白虎 makes a 黑道 day"},
    {"an empty almanac field",
     [](SourceFolder& s) {
         // A row whose second field is empty while every other field holds x.
         s.Put("huangdao.tsv.xz", Xz(std::string(kHeader) + Day("2024-02-09") +
                                     "2024-02-10\t\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx\n"));
     },
     ":3: empty field"},
    {"columns not named", [](SourceFolder& s) { s.Put("huangdao.tsv.xz", Xz(Day("2024-02-09"))); },
     "name the columns"},
    {"a broken xz file", [](SourceFolder& s) { s.Put("huangdao.tsv.xz", Xz(kHeader).substr(0, 20)); },
     "not a complete xz file"},
    {"text GBK cannot hold", [](SourceFolder& s) { s.Put("readings/ndeq/金牛座.txt", "金牛座 😀"); },
     "GBK cannot hold"},
    {"a grid number with a leading zero", [](SourceFolder& s) { s.Put("readings/namefx/07.txt", "x"); },
     "07.txt: the file name must be a grid number"},
    {"an unknown star sign", [](SourceFolder& s) { s.Put("readings/shiye/白羊.txt", "x"); },
     "must be a star sign"},
    {"a mobile key out of range",
     [](SourceFolder& s) { s.Put("readings/shouji/80.txt", "title: t\njx: 吉\n\nx"); }, "a key from 0 to 79"},
    {"a missing header", [](SourceFolder& s) { s.Put("readings/shouji/1.txt", "title: t\n\nx"); },
     "the header jx: is missing"},
    {"an empty reading", [](SourceFolder& s) { s.Put("readings/sancai/金金金.txt", "\n \n"); },
     "the reading is empty"},
    {"not three elements", [](SourceFolder& s) { s.Put("readings/sancai/木火.txt", "x"); }, "three elements"},
    {"an article code that no menu opens", [](SourceFolder& s) { s.Put("articles/a9.txt", "Tite: t\n\nx"); },
     "an article code"},
    {"a bone weight without a reading",
     [](SourceFolder& s) {
         std::string t = ReadFile((s.src / "readings/chenggu.tsv").string());
         // Deletes the whole line for the weight 45, newline included. The range runs from just
         // after the newline before "45" through the newline that ends the line, so the weight is
         // left without a reading.
         t.erase(t.find("\n45\t") + 1, t.find('\n', t.find("\n45\t") + 1) - t.find("\n45\t"));
         s.Put("readings/chenggu.tsv", t);
     },
     "no reading for the weight 45"},
    {"a bone weight no birth reaches",
     [](SourceFolder& s) {
         // Adds a reading for 20, a weight that no birth reaches.
         s.Put("readings/chenggu.tsv", ReadFile((s.src / "readings/chenggu.tsv").string()) + "20\tx\n");
     },
     "no birth weighs 20"},
    {"a weight given twice",
     [](SourceFolder& s) {
         // Appends a second hour entry for 子.
         s.Put("chenggu-weights.tsv", ReadFile((s.src / "chenggu-weights.tsv").string()) + "hour\t子\t6\n");
     },
     "key given twice"},
    {"a weight missing",
     [](SourceFolder& s) {
         std::string t = ReadFile((s.src / "chenggu-weights.tsv").string());
         // Cuts the file at its last "hour\t", which drops that hour row and anything after it, so
         // only eleven hours remain.
         s.Put("chenggu-weights.tsv", t.substr(0, t.rfind("hour\t")));
     },
     "needs 60 years, 12 months, 30 days and 12 hours"},
    {"a picture page gap",
     [](SourceFolder& s) {
         // Page 4 after pages 1 and 2 leaves page 3 missing.
         s.Put("pictures/16/4.svg", Svg());
         s.Put("pictures/16/4.txt", "x");
     },
     "without a gap"},
    {"a page with two pictures", [](SourceFolder& s) { s.Put("pictures/16/1.png", Png()); },
     "needs one picture"},
    {"a page without text", [](SourceFolder& s) { s.Put("pictures/16/3.svg", Svg()); }, "has no text"},
    {"a page whose text is blank", [](SourceFolder& s) { s.Put("pictures/16/2.txt", "\n \n"); },
     "the page's text is empty"},
    {"a picture that is no PNG", [](SourceFolder& s) { s.Put("pictures/16/2.png", "GIF89a"); }, "is not PNG"},
    {"a PNG that does not load", [](SourceFolder& s) { s.Put("pictures/16/2.png", Png().substr(0, 30)); },
     "does not load"},
    {"an SVG that does not parse", [](SourceFolder& s) { s.Put("pictures/3/1.svg", "<svg><rect></svg>"); },
     "does not parse"},
    {"an SVG without a size",
     [](SourceFolder& s) { s.Put("pictures/3/1.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"); },
     "has no size"},
    {"an SVG wider than the box", [](SourceFolder& s) { s.Put("pictures/3/1.svg", Svg(653, 100)); },
     "larger than the box of 652×302"},
    {"a PNG taller than the box", [](SourceFolder& s) { s.Put("pictures/16/2.png", Png(100, 303)); },
     "larger than the box"},
    {"an SVG that draws nothing",
     [](SourceFolder& s) {
         // The size is valid, but the rectangle has no fill, so nothing is drawn.
         s.Put("pictures/3/1.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect width=\"9\" "
               "height=\"9\" fill=\"none\"/></svg>");
     },
     "draws nothing"},
    {"an illustrated article without pages",
     [](SourceFolder& s) { fs::remove_all(s.src / "pictures" / "21"); }, "article 21 has no pages"},
    {"an illustrated article folder left empty",
     [](SourceFolder& s) {
         // Removing both files of the only page leaves the folder for article 21 in place but
         // empty.
         fs::remove(s.src / "pictures/21/1.svg");
         fs::remove(s.src / "pictures/21/1.txt");
     },
     "the article has no page"},
    {"a placeholder reading",
     [](SourceFolder& s) { s.Put("readings/namefx/9.txt", "【占位】第九数的解说尚未收录。"); },
     "9.txt: a placeholder stands where the text belongs"},
    {"a placeholder bone-weight reading",
     [](SourceFolder& s) {
         std::string t = ReadFile((s.src / "readings/chenggu.tsv").string());
         // The + 4 steps past the newline, "45" and the tab, so the placeholder starts the reading
         // text for the weight 45.
         const size_t at = t.find("\n45\t") + 4;
         t.insert(at, "【占位】");
         s.Put("readings/chenggu.tsv", t);
     },
     "a placeholder stands where the text belongs"},
    {"a placeholder article title",
     [](SourceFolder& s) { s.Put("articles/b3.txt", "Tite: 【占位】\n\n正文"); }, "a placeholder stands"},
    {"a placeholder picture text",
     [](SourceFolder& s) { s.Put("pictures/9/1.txt", "【占位】此页尚未写成。"); }, "a placeholder stands"},
    {"a grid number without its reading",
     [](SourceFolder& s) { fs::remove(s.src / "readings/namefx/17.txt"); }, "namefx: no text for 17"},
    {"a grid reading past 81", [](SourceFolder& s) { s.Put("readings/namefx/82.txt", "x"); },
     "a grid number from 1 to 81"},
    {"a three-talent title without its reading",
     [](SourceFolder& s) { fs::remove(s.src / "readings/sancai/水水水.txt"); }, "sancai: no text for 水水水"},
    {"a mobile key without its reading", [](SourceFolder& s) { fs::remove(s.src / "readings/shouji/0.txt"); },
     "shouji: no text for 0"},
    {"a star sign without its article",
     [](SourceFolder& s) { fs::remove(s.src / "readings/mingren/双鱼座.txt"); },
     "mingren: no text for 双鱼座"},
    {"an article code without its article", [](SourceFolder& s) { fs::remove(s.src / "articles/b13.txt"); },
     "Noter: no text for b13"},
    {"an article without a title", [](SourceFolder& s) { s.Put("articles/c2.txt", "风水常识的正文"); },
     "c2.txt: the header Tite: is missing"},
    {"an illustrated code no menu opens", [](SourceFolder& s) { s.Put("pictures/19/1.txt", "x"); },
     "not the code of an illustrated article"},
    {"a dream file of no category",
     [](SourceFolder& s) { s.Put("dreams/动植物.txt", Dream("梦见花", "花")); },
     "动植物.txt: not a category of the dream book"},
    {"a category without subjects", [](SourceFolder& s) { s.Put("dreams/植物.txt", "\n\n"); },
     "the category 植物 has no subjects"},
    {"a category without its file", [](SourceFolder& s) { fs::remove(s.src / "dreams/其他.txt"); },
     "the category 其他 has no subjects"},
    {"no dream folder", [](SourceFolder& s) { fs::remove_all(s.src / "dreams"); },
     "the dream book's folder is missing"},
    {"a dream without keywords",
     [](SourceFolder& s) { s.Put("dreams/植物.txt", "title: 梦见大树\n\n" + kReading60); },
     "entry at line 1: the header keywords: is missing"},
    {"a dream reading of 59 characters",
     [](SourceFolder& s) {
         s.Put("dreams/植物.txt",
               Dream("梦见大树", "大树") + "---\n" + Dream("梦见小草", "小草", kReading59));
     },
     "植物.txt, entry at line 8: the reading of 梦见小草 holds 59 Chinese characters, fewer than 60"},
    {"a title in two files", [](SourceFolder& s) { s.Put("dreams/其他.txt", Dream("梦见钱", "钞票")); },
     "the title 梦见钱 is also at"},
    {"a placeholder dream",
     [](SourceFolder& s) { s.Put("dreams/植物.txt", Dream("梦见大树", "大树、【占位】、古树")); },
     "植物.txt, entry at line 1: a placeholder stands where the text belongs"},
    {"a dream GBK cannot hold", [](SourceFolder& s) { s.Put("dreams/植物.txt", Dream("梦见大树", "大树😀")); },
     "GBK cannot hold"},
    {"a tab in the keywords",
     [](SourceFolder& s) { s.Put("dreams/植物.txt", Dream("梦见大树", "大树\t古树")); },
     "植物.txt, entry at line 1: a tab or control character in the title or keywords"},
    {"a separator too many",
     [](SourceFolder& s) { s.Put("dreams/植物.txt", Dream("梦见大树", "大树") + "---\n"); },
     "an empty entry"},
    {"fewer dreams than the book needs", [](SourceFolder& s) { s.options.minDreams = 14; },
     "the dream book holds 13 subjects, at least 14 are needed"},
    {"an override of a character GBK lacks",
     [](SourceFolder& s) { s.Put("bihua-overrides.tsv", "𠀀\t5\tnot in GBK\n"); }, "is not a GBK character"},
    {"a character of two words left undecided",
     [](SourceFolder& s) {
         // Reads the real overrides list and drops the line for 宁 together with the newline before
         // it, so the surrounding lines stay whole.
         std::string list = ReadFile((fs::path(KELVARO_SOURCE_DIR) / "content/bihua-overrides.tsv").string());
         const size_t line = list.find("\n宁\t");
         ASSERT_NE(line, std::string::npos);
         list.erase(line, list.find('\n', line + 1) - line);
         s.Put("bihua-overrides.tsv", list);
     },
     "decide the form names write for 宁"},
};

// gtest parameter names allow only letters, digits and underscores, so every other byte becomes an
// underscore; "a day missing" runs as a_day_missing.
INSTANTIATE_TEST_SUITE_P(Builder, FaultySources, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The first build lacks the almanac. After the folder is restored, the second build fails on the
// Unihan path. Neither build has written VorFile.dll.
TEST_F(SourceFolder, MissingSourcesAndUnihanFail) {
    fs::remove(src / "huangdao.tsv.xz");
    EXPECT_THROW(BuildContent(options), ContentError);
    // Rewrites every source, the almanac included, and resets options before the Unihan path is
    // changed.
    SetUp();
    options.unihan = dir.path() / "nowhere";
    EXPECT_THROW(BuildContent(options), ContentError);
    EXPECT_FALSE(fs::exists(options.out / "VorFile.dll"));
}

// The parser accepts a leading byte order mark and CRLF line ends, trims header values, and drops
// blank lines between the headers and the body and after the body. A repeated header, an unlisted
// header or an empty header value throws ContentError.
TEST(ReadingFile, HeadersAndBody) {
    const ReadingFile r = ParseReadingFile(
        "\xEF\xBB\xBFtitle: 大吉 \r\njx: 吉\r\n\r\n\r\n正文\r\n第二行\r\n\r\n", {"title", "jx"}, "f");
    EXPECT_EQ(r.headers.at("title"), "大吉");
    EXPECT_EQ(r.headers.at("jx"), "吉");
    EXPECT_EQ(r.body, "正文\n第二行");
    // A file without headers is all body, colons included.
    EXPECT_EQ(ParseReadingFile("note: 不是标题\n正文", {}, "f").body, "note: 不是标题\n正文");
    EXPECT_THROW(ParseReadingFile("title: a\ntitle: b\njx: c\n\nx", {"title", "jx"}, "f"), ContentError);
    EXPECT_THROW(ParseReadingFile("title: a\nother: b\n\nx", {"title", "jx"}, "f"), ContentError);
    EXPECT_THROW(ParseReadingFile("title:\njx: c\n\nx", {"title", "jx"}, "f"), ContentError);
}

}  // namespace
