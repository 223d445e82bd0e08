/*
 * Tests the good-day search: whether a day's 宜 and 忌 texts suit an activity, the checks and
 * messages of a query, the texts of the printed list, and the lookup itself. The lookup tests
 * write a five-row huangdao table into an SQLite file named VorFile.dll in a temporary directory.
 * They run FindGoodDays through a Query connected with GetFileConnStr while ScopedProgramDir names
 * that directory. The last test reads the almanac file in KELVARO_BIN_DIR and compares its counts
 * with ones taken apart from the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "almanac/GoodDays.h"
#include "store/ConnStr.h"
#include "store/Errors.h"
#include "store/Query.h"
#include "tests/support/SqliteFixture.h"

using namespace std::chrono;

namespace {

// ---- Which days suit an activity --------------------------------------------------------

struct SuitCase {
    const char* name;
    const char* yi;
    const char* ji;
    const char* activity;
    bool suits;
};

class Suits : public ::testing::TestWithParam<SuitCase> {};

// An activity suits when it is a whole word of yi and no whole word of ji; words split at blanks,
// tabs and the ideographic space U+3000.
TEST_P(Suits, WholeWordsOfYiAndNoneOfJi) {
    const SuitCase& c = GetParam();
    EXPECT_EQ(SuitsActivity(c.yi, c.ji, c.activity), c.suits);
}

// A word inside a longer one neither grants nor forbids, as 交易 in 立券交易 shows. A ji of 诸事不宜 still
// lets through what yi names, while a yi of 诸事不宜 names nothing.
INSTANTIATE_TEST_SUITE_P(
    AllCases, Suits,
    ::testing::Values(SuitCase{"NamedInYi", "嫁娶 开光 祭祀", "入宅 安葬", "开光", true},
                      SuitCase{"FirstAndLastWord", "开市 纳财", "无", "纳财", true},
                      SuitCase{"NotNamed", "嫁娶 开光", "入宅", "出行", false},
                      SuitCase{"ForbiddenToo", "嫁娶 安葬", "出行 安葬", "安葬", false},
                      SuitCase{"OnlyForbidden", "祭祀", "嫁娶", "嫁娶", false},
                      SuitCase{"PartOfALongerWord", "立券交易 纳财", "无", "交易", false},
                      SuitCase{"ForbiddenOnlyInALongerWord", "破土 安葬", "开生坟破土", "破土", true},
                      SuitCase{"BlanksAroundAndTabs", "  祈福\t求嗣 ", "", "求嗣", true},
                      SuitCase{"IdeographicSpace", "祭祀\u3000祈福", "无", "祈福", true},
                      SuitCase{"NothingSuits", "诸事不宜", "诸事不宜", "祭祀", false},
                      // The almanac's way of naming the few things a day allows.
                      SuitCase{"AllForbiddenButNamed", "祭祀 馀事勿取", "诸事不宜", "祭祀", true},
                      SuitCase{"NoActivity", "嫁娶 开光", "", "", false}),
    [](const ::testing::TestParamInfo<SuitCase>& info) { return std::string(info.param.name); });

// Membership is exact: a trailing blank, the empty text or an activity outside the fifteen is
// refused.
TEST(GoodDayActivities, FifteenInTheMenusOrder) {
    ASSERT_EQ(kGoodDayActivities.size(), 15u);
    EXPECT_EQ(kGoodDayActivities.front(), "开市");
    EXPECT_EQ(kGoodDayActivities[2], "嫁娶");
    EXPECT_EQ(kGoodDayActivities.back(), "安葬");
    for (std::string_view a : kGoodDayActivities) EXPECT_TRUE(IsGoodDayActivity(a)) << a;
    for (std::string_view a : {"", "动土", "嫁娶 ", "吉日"}) EXPECT_FALSE(IsGoodDayActivity(a)) << a;
}

// ---- The checks of a query ------------------------------------------------------------

struct QueryCase {
    const char* name;
    const char* activity;
    year_month_day first;
    year_month_day last;
    GoodDayFault fault;
};

class QueryChecks : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryChecks, FirstFaultInOrder) {
    const QueryCase& c = GetParam();
    EXPECT_EQ(CheckGoodDayQuery(c.activity, c.first, c.last), c.fault);
}

// Faults come in a fixed order: no activity, then an inverted range, then a range outside
// 1901-01-01 to 2050-12-31. ActivityBeforeRange is inverted yet reports NoActivity, and
// InvertedBeforeOutside lies outside yet reports Inverted. Both almanac ends count as inside.
INSTANTIATE_TEST_SUITE_P(
    AllCases, QueryChecks,
    ::testing::Values(
        QueryCase{"ThreeMonths", "嫁娶", 2025y / 1 / 1, 2025y / 3 / 31, GoodDayFault::None},
        QueryCase{"OneDay", "嫁娶", 2025y / 1 / 1, 2025y / 1 / 1, GoodDayFault::None},
        QueryCase{"AllTheAlmanac", "祭祀", 1901y / 1 / 1, 2050y / 12 / 31, GoodDayFault::None},
        QueryCase{"NoActivity", "", 2025y / 1 / 1, 2025y / 3 / 31, GoodDayFault::NoActivity},
        QueryCase{"BlankActivity", "  ", 2025y / 1 / 1, 2025y / 3 / 31, GoodDayFault::NoActivity},
        QueryCase{"ActivityBeforeRange", "", 2025y / 3 / 1, 2025y / 1 / 1, GoodDayFault::NoActivity},
        QueryCase{"Inverted", "嫁娶", 2025y / 1 / 2, 2025y / 1 / 1, GoodDayFault::Inverted},
        QueryCase{"InvertedBeforeOutside", "嫁娶", 2051y / 1 / 1, 2050y / 1 / 1, GoodDayFault::Inverted},
        QueryCase{"StartsTooEarly", "嫁娶", 1900y / 12 / 31, 1901y / 3 / 1, GoodDayFault::OutOfRange},
        QueryCase{"EndsTooLate", "嫁娶", 2050y / 12 / 1, 2051y / 1 / 1, GoodDayFault::OutOfRange},
        QueryCase{"WhollyOutside", "嫁娶", 2100y / 1 / 1, 2100y / 2 / 1, GoodDayFault::OutOfRange}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST(GoodDayMessage, OneMessagePerFault) {
    EXPECT_EQ(GoodDayMessage(GoodDayFault::None), "");
    EXPECT_EQ(GoodDayMessage(GoodDayFault::NoActivity), "请选择要办的事项!");
    EXPECT_EQ(GoodDayMessage(GoodDayFault::Inverted), "开始日期不能晚于结束日期!");
    EXPECT_EQ(GoodDayMessage(GoodDayFault::OutOfRange), "黄历只收录1901年至2050年的日期，请重新选择!");
    EXPECT_EQ(NoGoodDayMessage("入学", 2025y / 1 / 1, 2025y / 1 / 3),
              "2025年1月1日至1月3日没有宜入学的日子!");
}

// ---- Texts of the list ---------------------------------------------------------------

TEST(GoodDayTexts, RangeAndCountLine) {
    EXPECT_EQ(GoodDayCountLine("嫁娶", 2025y / 1 / 1, 2025y / 3 / 31, 12),
              "2025年1月1日至3月31日宜嫁娶的日子共12天");
    // The last day's year is written when it differs.
    EXPECT_EQ(RangeText(2024y / 12 / 1, 2025y / 2 / 28), "2024年12月1日至2025年2月28日");
    EXPECT_EQ(RangeText(2025y / 1 / 1, 2025y / 1 / 1), "2025年1月1日至1月1日");
    EXPECT_EQ(GoodDayTitle("开市", 2025y / 1 / 1, 2025y / 3 / 31), "宜开市的日子 2025年1月1日至3月31日");
}

// Month and day are zero-padded here, unlike the keys of statements; 2025-01-01 falls on a
// Wednesday, 星期三.
TEST(GoodDayTexts, DateWithItsWeekday) {
    EXPECT_EQ(DateWithWeekday(2025y / 1 / 1), "2025-01-01 星期三");
    EXPECT_EQ(DateWithWeekday(2024y / 2 / 10), "2024-02-10 星期六");
    EXPECT_EQ(DateWithWeekday(2024y / 2 / 29), "2024-02-29 星期四");
    EXPECT_EQ(DateWithWeekday(1901y / 1 / 1), "1901-01-01 星期二");
    EXPECT_EQ(DateWithWeekday(2050y / 12 / 31), "2050-12-31 星期六");
}

// The lunar date is what follows 农历 in nn's first word, the stem-branch day is its last word, and
// the officer is the character before 执位 in wuhang; blanks around nn and cong are trimmed.
TEST(GoodDayTexts, RowPartsFromTheAlmanacTexts) {
    const GoodDay day = GoodDayOfRow(2025y / 1 / 1, " 农历腊月初二 甲辰年 丙子月 庚午日 ", "路旁土 破执位",
                                     " 冲鼠(甲子) 煞北 ", "司命", "黄道");
    EXPECT_EQ(day, (GoodDay{2025y / 1 / 1, "腊月初二", "庚午日", "冲鼠(甲子) 煞北", "破", "司命", "黄道"}));
    // SpiritText joins spirit and path with a space and leaves out an empty part: 司命 and 黄道 give
    // "司命 黄道", and two empty parts give "".
    EXPECT_EQ(SpiritText(day), "司命 黄道");

    const GoodDay leap = GoodDayOfRow(2023y / 3 / 22, "农历闰二月初一 癸卯年 乙卯月 己卯日", "城头土 闭执位",
                                      "冲鸡(癸酉) 煞西", "", "");
    EXPECT_EQ(leap.lunar, "闰二月初一");
    EXPECT_EQ(leap.stemBranch, "己卯日");
    EXPECT_EQ(leap.officer, "闭");
    EXPECT_EQ(SpiritText(leap), "");

    // A table written another way: its summary stands whole, nothing is made up.
    const GoodDay other = GoodDayOfRow(2010y / 5 / 1, "庚寅年三月十八", "钗钏金", "冲蛇", "玄武", "");
    EXPECT_EQ(other.lunar, "庚寅年三月十八");
    EXPECT_EQ(other.stemBranch, "");
    EXPECT_EQ(other.officer, "");
    EXPECT_EQ(SpiritText(other), "玄武");
}

TEST(GoodDayTexts, PrintedLines) {
    const std::vector<GoodDay> days = {
        {2025y / 1 / 1, "腊月初二", "庚午日", "冲鼠(甲子) 煞北", "破", "司命", "黄道"},
        {2025y / 1 / 4, "腊月初五", "癸酉日", "冲兔(丁卯) 煞东", "成", "", ""},
    };
    // Day lines join their parts with two spaces: the lunar date after 农历, the officer with 日 and
    // the spirits after 值神. A day with no spirit parts ends at its officer.
    EXPECT_EQ(GoodDayLines("嫁娶", 2025y / 1 / 1, 2025y / 1 / 31, days),
              (std::vector<std::string>{
                  "宜嫁娶的日子 2025年1月1日至1月31日",
                  "2025年1月1日至1月31日宜嫁娶的日子共2天",
                  "",
                  "2025-01-01 星期三  农历腊月初二  庚午日  冲鼠(甲子) 煞北  破日  值神司命 黄道",
                  "2025-01-04 星期六  农历腊月初五  癸酉日  冲兔(丁卯) 煞东  成日",
              }));
}

// ---- The lookup ---------------------------------------------------------------------

struct Row {
    const char* gn;
    const char* lunar;
    const char* yi;
    const char* ji;
    const char* spirit;  // zhishen and huanghei
};

// Five days around a new year; what is not listed is the same on every row.
std::string AlmanacSql(bool withSpirits) {
    // Every row shares the nn tail, wuhang and cong, so each found day has 庚午日, 冲鼠(甲子) 煞北 and the
    // officer 破; only date, lunar date, yi, ji and spirits differ.
    const Row rows[] = {
        {"2024-12-30", "冬月三十", "嫁娶 出行", "开市", "'天牢', '黑道'"},
        {"2024-12-31", "腊月初一", "开市 嫁娶", "安葬", "'玄武', '黑道'"},
        {"2025-01-01", "腊月初二", "祭祀", "嫁娶", "'司命', '黄道'"},
        {"2025-01-02", "腊月初三", "立券交易 嫁娶", "无", "'勾陈', '黑道'"},
        {"2025-01-03", "腊月初四", "交易", "诸事不宜", "'青龙', '黄道'"},
    };
    // The unique index on gn is the one the plan in OneIndexedSearchWithoutASort must use; the
    // spirit values are already quoted literals, appended only when the table has their columns.
    std::string sql =
        std::string("CREATE TABLE huangdao (gn TEXT, nn TEXT, wuhang TEXT, cong TEXT, yi TEXT, ji TEXT") +
        (withSpirits ? ", zhishen TEXT, huanghei TEXT" : "") +
        ");CREATE UNIQUE INDEX huangdao_gn ON huangdao (gn);";
    for (const Row& r : rows)
        sql += std::string("INSERT INTO huangdao VALUES ('") + r.gn + "', '农历" + r.lunar +
               " 甲辰年 丙子月 庚午日', '路旁土 破执位', '冲鼠(甲子) 煞北', '" + r.yi + "', '" + r.ji + "'" +
               (withSpirits ? std::string(", ") + r.spirit : "") + ");";
    return sql;
}

class GoodDayLookup : public ::testing::Test {
protected:
    // Each test starts from the five rows with spirit columns; a test may overwrite the file
    // before its first Find.
    void SetUp() override { MakeSqliteDb(dir.File("VorFile.dll"), AlmanacSql(true)); }
    std::vector<GoodDay> Find(std::string_view activity, year_month_day first, year_month_day last) {
        // The connection string is taken while the temporary directory stands as program
        // directory, so it leads to the file SetUp wrote.
        ScopedProgramDir programDir(dir.path().string());
        query.SetConnectionString(GetFileConnStr());
        return FindGoodDays(query, activity, first, last);
    }
    static std::vector<year_month_day> Dates(const std::vector<GoodDay>& days) {
        std::vector<year_month_day> dates;
        for (const GoodDay& d : days) dates.push_back(d.date);
        return dates;
    }
    TempDir dir;
    Query query;
};

// The range goes in as unpadded date literals, and yi is narrowed by LIKE. The LIKE is coarse,
// since '%交易%' also matches 立券交易, and the whole-word check later drops such rows.
TEST_F(GoodDayLookup, TheStatementNamesTheRangeAsDateLiteralsAndNarrowsByYi) {
    EXPECT_EQ(GoodDaysSql(2025y / 1 / 1, 2025y / 3 / 31, "嫁娶"),
              "Select gn,nn,wuhang,cong,yi,ji,zhishen,huanghei from huangdao where gn between #2025-1-1# and "
              "#2025-3-31# and yi like '%嫁娶%' order by gn");
    EXPECT_EQ(
        GoodDaysSql(1901y / 1 / 1, 2050y / 12 / 31, "开市", false),
        "Select gn,nn,wuhang,cong,yi,ji from huangdao where gn between #1901-1-1# and #2050-12-31# and yi "
        "like '%开市%' order by gn");
}

// Over 2024-12-30 to 2025-01-03, 嫁娶 is a word of yi on 12-30, 12-31 and 01-02; 01-01 has it only
// in ji, and 01-03 not at all.
TEST_F(GoodDayLookup, DaysOfTheRangeThatSuitInDateOrder) {
    EXPECT_EQ(Dates(Find("嫁娶", 2024y / 12 / 30, 2025y / 1 / 3)),
              (std::vector<year_month_day>{2024y / 12 / 30, 2024y / 12 / 31, 2025y / 1 / 2}));
    // Both ends of the range belong to it.
    EXPECT_EQ(Dates(Find("嫁娶", 2024y / 12 / 31, 2025y / 1 / 2)),
              (std::vector<year_month_day>{2024y / 12 / 31, 2025y / 1 / 2}));
    // 立券交易 is not 交易; a 忌 of 诸事不宜 leaves the exceptions its 宜 names.
    EXPECT_EQ(Dates(Find("交易", 2024y / 12 / 30, 2025y / 1 / 3)),
              std::vector<year_month_day>{2025y / 1 / 3});
    EXPECT_EQ(Dates(Find("开市", 2024y / 12 / 30, 2025y / 1 / 3)),
              std::vector<year_month_day>{2024y / 12 / 31});
    EXPECT_TRUE(Find("嫁娶", 2025y / 2 / 1, 2025y / 2 / 28).empty());  // no row at all
    EXPECT_FALSE(query.Active());                                      // nothing held between lookups
}

// 2024-12-31 is the only day whose yi names 开市, and its zhishen and huanghei come back as spirit
// and path.
TEST_F(GoodDayLookup, ReadsEveryColumnOfAFoundDay) {
    const std::vector<GoodDay> days = Find("开市", 2024y / 12 / 30, 2025y / 1 / 3);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0],
              (GoodDay{2024y / 12 / 31, "腊月初一", "庚午日", "冲鼠(甲子) 煞北", "破", "玄武", "黑道"}));
}

// The same days are found from a table without zhishen and huanghei: their spirit parts are empty,
// and the officer still comes from wuhang.
TEST_F(GoodDayLookup, ATableWithoutSpiritColumnsStillAnswers) {
    MakeSqliteDb(dir.File("VorFile.dll"), AlmanacSql(false));
    const std::vector<GoodDay> days = Find("嫁娶", 2024y / 12 / 30, 2025y / 1 / 3);
    EXPECT_EQ(Dates(days), (std::vector<year_month_day>{2024y / 12 / 30, 2024y / 12 / 31, 2025y / 1 / 2}));
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days[0].spirit, "");
    EXPECT_EQ(days[0].path, "");
    EXPECT_EQ(days[0].officer, "破");
}

// A table lacking ji fails rather than answering from fewer columns, unlike a table that lacks
// only the spirit columns.
TEST_F(GoodDayLookup, OtherFailuresAreErrors) {
    // A column the list needs, and a file that is missing.
    MakeSqliteDb(dir.File("VorFile.dll"),
                 "CREATE TABLE huangdao (gn TEXT, nn TEXT, wuhang TEXT, cong TEXT, yi TEXT);"
                 "INSERT INTO huangdao VALUES ('2025-01-01', 'x', 'x', 'x', '嫁娶');");
    EXPECT_THROW(Find("嫁娶", 2025y / 1 / 1, 2025y / 1 / 1), QueryError);
    std::filesystem::remove(dir.File("VorFile.dll"));
    EXPECT_THROW(Find("嫁娶", 2025y / 1 / 1, 2025y / 1 / 1), QueryError);
}

// Open already reads the first plan row, so the loop reads before it calls Next. The plan must
// search huangdao_gn by a range on gn and build no temporary B-tree, which a sort for order by gn
// would need.
TEST_F(GoodDayLookup, OneIndexedSearchWithoutASort) {
    ScopedProgramDir programDir(dir.path().string());
    query.SetConnectionString(GetFileConnStr());
    query.SetSql("EXPLAIN QUERY PLAN " + GoodDaysSql(2024y / 12 / 31, 2025y / 1 / 2, "嫁娶"));
    query.Open();
    std::string plan;
    do {
        plan += query.FieldByName("detail").AsString() + "\n";
    } while (query.Next());
    EXPECT_NE(plan.find("USING INDEX huangdao_gn (gn>? AND gn<?)"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
}

// ---- The built almanac ----------------------------------------------------------------

TEST(BuiltAlmanac, CountsOfAYearAndEveryColumnOverAllYears) {
    // Needs the generated almanac in the build's binary directory, and fails at once when it is
    // absent.
    ASSERT_TRUE(std::filesystem::exists(std::string(KELVARO_BIN_DIR) + "/VorFile.dll"));
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    Query query;
    query.SetConnectionString(GetFileConnStr());
    std::map<std::string, size_t> counts;
    for (std::string_view activity : {"开市", "嫁娶", "入学"})
        counts[std::string(activity)] = FindGoodDays(query, activity, 2024y / 1 / 1, 2024y / 12 / 31).size();
    // Counted apart from the program, with awk over the generated rows of 2024.
    EXPECT_EQ(counts, (std::map<std::string, size_t>{{"开市", 85}, {"嫁娶", 128}, {"入学", 12}}));

    // 祭祀 over the whole almanac must yield more than 30000 days, 150 times 200, starting on its
    // first day. Each day must carry every part and a path of 黄道 or 黑道; the first day that does
    // not stops the loop and shows its date.
    const std::vector<GoodDay> days = FindGoodDays(query, "祭祀", kFirstAlmanacDay, kLastAlmanacDay);
    ASSERT_GT(days.size(), 150u * 200);
    EXPECT_EQ(days.front().date, 1901y / 1 / 1);
    for (const GoodDay& day : days) {
        ASSERT_FALSE(day.lunar.empty() || day.stemBranch.empty() || day.clash.empty() ||
                     day.officer.empty() || day.spirit.empty())
            << DateWithWeekday(day.date);
        ASSERT_TRUE(day.path == "黄道" || day.path == "黑道") << DateWithWeekday(day.date);
    }
}

}  // namespace
