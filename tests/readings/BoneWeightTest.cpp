/*
 * Tests the weight reading: the statements sent to the four part tables and the verse table,
 * turning a summed weight into text, key and line, lunar date checks and the Gregorian-to-lunar
 * conversion, the four item lists, and whole readings against a small SQLite database. The read
 * fixture writes that database, makes its directory the program directory and binds a query. Each
 * read test then calls ReadBoneWeight on that query and checks the statement it ran last.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "readings/BoneWeight.h"
#include "store/ConnStr.h"
#include "store/Errors.h"
#include "store/Query.h"
#include "tests/support/SqliteFixture.h"

namespace {

// Each builder puts its value inside a single-quoted literal and doubles any quote inside it, so
// "O'K" becomes 'O''K'. The hour part reads the column time, not hour.
TEST(BoneWeightSql, StatementsAsTheTablesExpectThem) {
    struct Case {
        std::string sql, expected;
    };
    const Case cases[] = {
        {BonePartSql(BonePart::Year, "1984"), "Select weight from chenggu1 where year ='1984'"},
        {BonePartSql(BonePart::Month, "正"), "Select weight from chenggu2 where month ='正'"},
        {BonePartSql(BonePart::Day, "廿九"), "Select weight from chenggu3 where day ='廿九'"},
        {BonePartSql(BonePart::Hour, "23"), "Select weight from chenggu4 where time ='23'"},
        {BoneVerseSql("32"), "Select content from chenggu where weight ='32'"},
        {BonePartSql(BonePart::Year, "O'K"), "Select weight from chenggu1 where year ='O''K'"},
        {BoneVerseSql(""), "Select content from chenggu where weight =''"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.sql, c.expected);
}

// The key is the 两 digits plus only the first digit after the point. Traced: 3.05 gives text
// "3.05" and key "30", and 10 gives "100". Negative or exponent-form texts give no key, and the
// line leaves out 钱 when that digit is 0.
TEST(BoneWeightKey, TotalTextKeyAndLine) {
    struct Case {
        double total;
        const char* text;
        const char* key;  // nullptr: none
        const char* line;
    };
    const Case cases[] = {
        {1.2 + 0.6 + 0.5 + 0.9, "3.2", "32", "你的骨重为：3两2钱"},  // 3.1999999999999997 in binary
        {0.1 + 0.2, "0.3", "03", "你的骨重为：0两3钱"},
        {4, "4", "40", "你的骨重为：4两"},
        {3.05, "3.05", "30", "你的骨重为：3两"},  // only the first digit after the point counts
        {2.99, "2.99", "29", "你的骨重为：2两9钱"},
        {7.2, "7.2", "72", "你的骨重为：7两2钱"},
        {0, "0", "00", "你的骨重为：0两"},
        {10, "10", "100", "你的骨重为：10两"},
        {12.5, "12.5", "125", "你的骨重为：12两5钱"},
        {-0.5, "-0.5", nullptr, ""},
        {0.00001, "1e-05", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WeightTotalText(c.total), c.text);
        // The key comes from the text, not the double, so 3.1999999999999997 is keyed through its
        // text "3.2".
        const auto key = WeightKeyOf(c.text);
        if (!c.key) {
            EXPECT_FALSE(key.has_value());
            continue;
        }
        // ASSERT keeps *key from being read when the optional is empty.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, c.key);
        EXPECT_EQ(WeightLineOf(*key), c.line);
    }
    // Rejected texts: empty, a point with no digit on one side, non-finite values, a comma as the
    // point, and exponent form.
    for (const char* bad : {"", ".", "3.", ".5", "nan", "inf", "3,2", "1e+20"})
        EXPECT_FALSE(WeightKeyOf(bad)) << bad;
    // An empty key gives an empty line rather than a "0两" line.
    EXPECT_EQ(WeightLineOf(""), "");
}

using std::chrono::year_month_day;
// Builds a year_month_day from plain numbers so the cases below stay short.
constexpr year_month_day Ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

// Only a 三十 in a 29-day lunar month is rejected. A month running past the calendar's end and empty
// items both count as existing.
TEST(BoneWeightDates, ThirtiethOnlyInAMonthOfThirtyDays) {
    struct Case {
        const char *year, *month, *day;
        bool exists;
    };
    const Case cases[] = {
        {"2013", "四", "廿九", true},
        {"2013", "四", "三十", false},  // 2013-06-07 is 四月廿九, the 8th 五月初一
        {"2013", "五", "三十", true},
        {"2023", "腊", "三十", true},  // 2024-02-09, 除夕
        {"1989", "六", "三十", true},
        {"2023", "二", "三十", true},  // the ordinary 二月, not its leap month
        {"2050", "腊", "三十", true},  // runs into 2051: not known, taken as picked
        {"1900", "四", "三十", true},
        {"", "", "", true},  // no such items: nothing to say
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoneDateExists(c.year, c.month, c.day), c.exists) << c.year << c.month << c.day;
}

// A leap month is returned under the month it repeats, and only the shown text carries 闰. Dates
// from 1901-02-19 through 2050-12-31 convert, and the two bounds below are exactly these.
TEST(BoneWeightDates, GregorianBirthdayGivesTheLunarItems) {
    struct Case {
        year_month_day date;
        const char *year, *month, *day, *shown;
    };
    const Case cases[] = {
        {Ymd(2024, 2, 10), "2024", "正", "初一", "农历2024年正月初一"},
        {Ymd(2024, 2, 9), "2023", "腊", "三十", "农历2023年腊月三十"},  // before the new year
        {Ymd(1984, 11, 23), "1984", "十", "初一",
         "农历1984年闰十月初一"},  // a leap month counts as the month it repeats
        {Ymd(2034, 1, 1), "2033", "十一", "十一", "农历2033年闰十一月十一"},
        {Ymd(1901, 2, 19), "1901", "正", "初一", "农历1901年正月初一"},
        {Ymd(2050, 12, 31), "2050", "十一", "十八", "农历2050年十一月十八"},
    };
    for (const Case& c : cases) {
        const std::optional<BoneLunarBirth> birth = BoneBirthOfSolarDate(c.date);
        // ASSERT leaves the test before an empty optional would be dereferenced.
        ASSERT_TRUE(birth.has_value()) << c.shown;
        EXPECT_EQ(birth->year, c.year);
        EXPECT_EQ(birth->month, c.month);
        EXPECT_EQ(birth->day, c.day);
        EXPECT_EQ(birth->shown, c.shown);
    }
    // Lunar 1900, and days the calendar does not hold, have no listed year.
    for (year_month_day none : {Ymd(1901, 2, 18), Ymd(1901, 1, 1), Ymd(1900, 6, 1), Ymd(2051, 1, 1)})
        EXPECT_FALSE(BoneBirthOfSolarDate(none).has_value());
    EXPECT_EQ(FirstBoneSolarDate(), Ymd(1901, 2, 19));
    EXPECT_EQ(LastBoneSolarDate(), Ymd(2050, 12, 31));
}

TEST(BoneWeightLists, ItemsOfTheFourLists) {
    // Years are decimal texts from 1901, 150 of them, so the last is "2050".
    const auto years = BoneYears();
    // The years of the calendar.
    ASSERT_EQ(years.size(), 150u);
    for (size_t i = 0; i < years.size(); ++i) EXPECT_EQ(years[i], std::to_string(1901 + i));

    // Copied into a vector so the whole list compares in one EXPECT.
    const std::vector<std::string_view> months(BoneMonths().begin(), BoneMonths().end());
    EXPECT_EQ(months, (std::vector<std::string_view>{"正", "二", "三", "四", "五", "六", "七", "八", "九",
                                                     "十", "十一", "腊"}));

    // 初一..初十, 十一..十九, 二十, 廿一..廿九, 三十
    const char* digit[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    // The expected 30 day names are built in order: 初一..初十, 十一..十九, 二十, 廿一..廿九, 三十.
    std::vector<std::string> days;
    for (const char* d : digit) days.push_back(std::string("初") + d);
    days.push_back("初十");
    for (const char* d : digit) days.push_back(std::string("十") + d);
    days.push_back("二十");
    for (const char* d : digit) days.push_back(std::string("廿") + d);
    days.push_back("三十");
    ASSERT_EQ(BoneDays().size(), days.size());
    for (size_t i = 0; i < days.size(); ++i) EXPECT_EQ(BoneDays()[i], days[i]) << i;

    // Hours are the texts "0".."23", the values the time column of chenggu4 holds.
    ASSERT_EQ(BoneHours().size(), 24u);
    for (size_t h = 0; h < 24; ++h) EXPECT_EQ(BoneHours()[h], std::to_string(h));
}

// Component weights chosen so that each case below hits one rule of the key.
const char* kDream = R"(
    CREATE TABLE chenggu1 (year TEXT, weight REAL);
    INSERT INTO chenggu1 VALUES ('1984', 1.2), ('1985', 2.0), ('1986', 1.25), ('1987', 9.0), ('1988', NULL);
    CREATE TABLE chenggu2 (month TEXT, weight REAL);
    INSERT INTO chenggu2 VALUES ('正', 0.6), ('腊', 0.5);
    CREATE TABLE chenggu3 (day TEXT, weight REAL);
    INSERT INTO chenggu3 VALUES ('初一', 0.5), ('三十', 0.6);
    CREATE TABLE chenggu4 (time TEXT, weight REAL);
    INSERT INTO chenggu4 VALUES ('0', 0.9), ('1', 1.0), ('2', 0.5), ('3', 0.7);
    CREATE TABLE chenggu (weight TEXT, content TEXT);
    INSERT INTO chenggu VALUES ('32', '  三两二钱之诗。  '), ('33', '三两三钱之诗。'), ('28', '二两八钱之诗。'),
                               ('40', '四两之诗。'), ('30', '三两之诗。'), ('1', '不应被读到。');
)";

// dir is declared before program, so the program-directory scope ends before the temp directory is
// destroyed.
class BoneWeightRead : public ::testing::Test {
protected:
    void SetUp() override {
        MakeSqliteDb(dir.File("dream.dll"), kDream);
        program = std::make_unique<ScopedProgramDir>(dir.path().string());
        // The query must be bound after the database and program directory exist; the unbound
        // query in the failure test shows that reading without a binding throws.
        query.SetConnectionString(GetDreamConnStr());
    }
    TempDir dir;
    std::unique_ptr<ScopedProgramDir> program;
    Query query;
};

TEST_F(BoneWeightRead, WeightsAddUpToTheKeyOfTheVerse) {
    struct Case {
        BoneBirth birth;
        const char* key;
        const char* line;
        const char* verse;  // nullptr: none stored
    };
    const Case cases[] = {
        {{"1984", "正", "初一", "0"}, "32", "你的骨重为：3两2钱", "三两二钱之诗。"},
        // Two clock hours of one double hour are separate keys.
        {{"1984", "正", "初一", "1"}, "33", "你的骨重为：3两3钱", "三两三钱之诗。"},
        {{"1984", "正", "初一", "2"}, "28", "你的骨重为：2两8钱", "二两八钱之诗。"},
        {{"1985", "正", "初一", "0"}, "40", "你的骨重为：4两", "四两之诗。"},
        {{"1986", "正", "初一", "3"}, "30", "你的骨重为：3两", "三两之诗。"},  // 3.05
        // A year without a row, and a null weight, add nothing: 2.0 has no verse.
        {{"1900", "正", "初一", "0"}, "20", "", nullptr},
        {{"1988", "正", "初一", "0"}, "20", "", nullptr},
        // 11 两 keeps both 两 digits: "110", which no verse has, never a cut-off "1".
        {{"1987", "正", "初一", "0"}, "110", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birth.year + c.birth.month + c.birth.day + c.birth.hour);
        const BoneReading r = ReadBoneWeight(query, c.birth);
        EXPECT_EQ(r.key, c.key);
        EXPECT_EQ(r.line, c.line);
        // A key with no verse row yields an empty optional and an empty line, yet the key is still
        // reported.
        EXPECT_EQ(r.verse.has_value(), c.verse != nullptr);
        if (c.verse && r.verse) {
            EXPECT_EQ(*r.verse, c.verse);
        }
        // Holds even when no verse is found: the lookup still runs with the computed key.
        EXPECT_EQ(query.Sql(), BoneVerseSql(c.key));  // the verse statement ran last, on this query
    }
}

// Each failure throws AbortCommand: a missing part table, a missing verse table, a weight that is
// not a number, a missing database file, and a query never bound.
TEST_F(BoneWeightRead, StatementThatCannotRunAbandonsTheReading) {
    const BoneBirth birth{"1984", "正", "初一", "0"};
    MakeSqliteDb(dir.File("dream.dll"), std::string(kDream) + "DROP TABLE chenggu3;");
    EXPECT_THROW(ReadBoneWeight(query, birth), AbortCommand);
    // The last statement was the day's, so the year and month ran first and the reading stopped at
    // the first failing part. The query is left inactive after the throw.
    EXPECT_EQ(query.Sql(), BonePartSql(BonePart::Day, "初一"));  // stopped at the day
    EXPECT_FALSE(query.Active());

    MakeSqliteDb(dir.File("dream.dll"), std::string(kDream) + "DROP TABLE chenggu;");
    EXPECT_THROW(ReadBoneWeight(query, birth), AbortCommand);

    // A weight that is no number cannot be added.
    MakeSqliteDb(dir.File("dream.dll"), std::string(kDream) + "UPDATE chenggu2 SET weight = '六钱';");
    EXPECT_THROW(ReadBoneWeight(query, birth), AbortCommand);

    std::filesystem::remove(dir.File("dream.dll"));
    EXPECT_THROW(ReadBoneWeight(query, birth), AbortCommand);

    // A default-built Query has no connection string, and reading with it also abandons the
    // command.
    Query unbound;  // a query the window never bound
    EXPECT_THROW(ReadBoneWeight(unbound, birth), AbortCommand);
}

}  // namespace
