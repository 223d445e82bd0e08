/*
 * Tests the almanac's text handling without a database: the checks of typed year, month and day
 * texts, their messages, the key and statement made from them, and the layout of a found row. Rows
 * are plain maps read through a ColumnReader that throws for an absent column, as a failed field
 * lookup would. The date check is a fake that records the key it is asked about, so each case
 * shows both the first fault and whether the check ran.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

#include "almanac/AlmanacText.h"

namespace {

// A found row: every column of the table with a value of its own, so a mixed-up column shows.
std::map<std::string, std::string, std::less<>> FullRow() {
    // Most values carry blanks or a tab around them, so the expected lines show that each one is
    // trimmed; the std::less<> map lets find take a string_view.
    return {
        {"gn", "2024-02-10"},    {"nn", " 农历正月初一 甲辰年 "},
        {"suici", "甲辰年(龙)"}, {"tszf", "  占门栖 房内东\t"},
        {"wuhang", "覆灯火"},    {"cong", "冲狗(戊戌) 煞南"},
        {"pzbj", "甲不开仓"},    {"jsyq", "守日 天巫"},
        {"yi", " 嫁娶 开光 "},   {"xsyq", "厌对 招摇"},
        {"ji", "入宅 移徙"},     {"jishi", " 甲子凶 乙丑凶 "},
    };
}

ColumnReader ReaderOf(const std::map<std::string, std::string, std::less<>>& row) {
    // Captures the map by reference; every caller keeps the map alive while the layout call reads
    // through it.
    return [&row](std::string_view column) {
        auto it = row.find(column);
        if (it == row.end()) throw std::runtime_error("field not found: " + std::string(column));
        return it->second;
    };
}

// Nine labels, each followed by its trimmed value, with an empty line between them: 17 lines,
// three more when the hours are wanted.
const std::vector<std::string> kEntryLines = {
    "岁次:甲辰年(龙)",    "", "每日胎神占方:占门栖 房内东", "", "五行:覆灯火",        "",
    "冲:冲狗(戊戌) 煞南", "", "彭祖百忌:甲不开仓",          "", "吉神宜趋:守日 天巫", "",
    "宜:嫁娶 开光",       "", "凶神宜忌:厌对 招摇",         "", "忌:入宅 移徙",
};

struct TextCase {
    const char* name;
    const char* year;
    const char* month;
    const char* day;
    DateTextFault fault;
    std::optional<std::string> askedKey;  // the key handed to the date check, if it was asked
};

class DateTexts : public ::testing::TestWithParam<TextCase> {};

// The fake knows six keys only, and any other key, such as 2011-02-29, reads as no date. The key
// it receives is built from trimmed texts, so " 2010 ", "5\t" and " 1" arrive as 2010-5-1.
TEST_P(DateTexts, FirstFaultInOrderAndTheKeyAsTyped) {
    const TextCase& c = GetParam();
    std::optional<std::string> asked;
    // Only these keys read as dates here; the real check is the window's.
    const auto yearOfDate = [&asked](const std::string& key) -> std::optional<int> {
        asked = key;
        if (key == "2012-02-29") return 2012;
        if (key == "2010-5-1") return 2010;
        if (key == "1900-12-31") return 1900;
        if (key == "1901-1-1") return 1901;
        if (key == "2050-12-31") return 2050;
        if (key == "2051-1-1") return 2051;
        return std::nullopt;
    };
    const DateTextCheck check = CheckDateTexts(c.year, c.month, c.day, yearOfDate);
    EXPECT_EQ(check.fault, c.fault);
    // An empty optional on both sides means the check was never called, as for every case that
    // fails before the date is built.
    EXPECT_EQ(asked, c.askedKey);
    if (c.askedKey)
        EXPECT_EQ(check.key, *c.askedKey);
    else
        EXPECT_EQ(check.key, "");
}

// A blank year wins over a filled month and day. 1900-12-31 and 2051-1-1 are dates the fake
// accepts, yet they fall outside the almanac's 1901 to 2050.
INSTANTIATE_TEST_SUITE_P(
    AllCases, DateTexts,
    ::testing::Values(
        TextCase{"AllEmpty", "", "", "", DateTextFault::NoYear, std::nullopt},
        TextCase{"YearBlank", " \t ", "05", "01", DateTextFault::NoYear, std::nullopt},
        TextCase{"MonthEmpty", "2010", "", "", DateTextFault::NoMonth, std::nullopt},
        TextCase{"MonthBlank", "2010", "  ", "01", DateTextFault::NoMonth, std::nullopt},
        TextCase{"DayEmpty", "2010", "05", "", DateTextFault::NoDay, std::nullopt},
        TextCase{"DayBlank", "2010", "05", "   ", DateTextFault::NoDay, std::nullopt},
        TextCase{"NoDate", "2011", "02", "29", DateTextFault::NotADate, "2011-02-29"},
        TextCase{"NotDigits", "2010", "五", "01", DateTextFault::NotADate, "2010-五-01"},
        TextCase{"LeapDay", "2012", "02", "29", DateTextFault::None, "2012-02-29"},
        TextCase{"TypedShortAndPadded", " 2010 ", "5\t", " 1", DateTextFault::None, "2010-5-1"},
        TextCase{"FirstDayOfTheAlmanac", "1901", "1", "1", DateTextFault::None, "1901-1-1"},
        TextCase{"LastDayOfTheAlmanac", "2050", "12", "31", DateTextFault::None, "2050-12-31"},
        TextCase{"BeforeTheAlmanac", "1900", "12", "31", DateTextFault::OutsideAlmanac, "1900-12-31"},
        TextCase{"AfterTheAlmanac", "2051", "1", "1", DateTextFault::OutsideAlmanac, "2051-1-1"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(DateTextMessage, OneMessagePerFault) {
    EXPECT_EQ(DateTextMessage(DateTextFault::NoYear), "请选择年!");
    EXPECT_EQ(DateTextMessage(DateTextFault::NoMonth), "请选择月!");
    EXPECT_EQ(DateTextMessage(DateTextFault::NoDay), "请选择日!");
    EXPECT_EQ(DateTextMessage(DateTextFault::NotADate), "请选择有效的日期!");
    EXPECT_EQ(DateTextMessage(DateTextFault::OutsideAlmanac), "黄历只收录1901年至2050年的日期，请重新选择!");
    EXPECT_EQ(DateTextMessage(DateTextFault::None), "");
}

// Only blanks are trimmed; the digits stay as typed, so 003 is not made into 3 and 05 not into 5.
TEST(AlmanacKey, TrimsEachTextAndKeepsItsDigits) {
    EXPECT_EQ(AlmanacKey("2010", "05", "01"), "2010-05-01");
    EXPECT_EQ(AlmanacKey(" 2010", "5 ", "\t1"), "2010-5-1");
    EXPECT_EQ(AlmanacKey("2031", "003", "1"), "2031-003-1");
}

// The key goes into the statement between # signs, as a Jet date literal.
TEST(HuangdaoSql, KeyBetweenHashSigns) {
    EXPECT_EQ(HuangdaoSql("2010-5-1"), "Select top 1 * from huangdao where gn = #2010-5-1#");
}

// The summary's nn value " 农历正月初一 甲辰年 " is trimmed before it follows the two spaces.
TEST(AlmanacLayout, SummaryIsKeyTwoSpacesAndTrimmedSummary) {
    const auto row = FullRow();
    EXPECT_EQ(AlmanacSummary("2010-5-1", ReaderOf(row)), "2010-5-1  农历正月初一 甲辰年");
}

TEST(AlmanacLayout, NineEntriesThenTheHoursWhenWanted) {
    const auto row = FullRow();
    EXPECT_EQ(AlmanacLines(ReaderOf(row), false), kEntryLines);

    std::vector<std::string> withHours = kEntryLines;
    withHours.insert(withHours.end(), {"", "本日吉时如下:", "甲子凶 乙丑凶"});
    EXPECT_EQ(AlmanacLines(ReaderOf(row), true), withHours);
}

// With every value blank, all 20 lines stay: index 16 is the ninth label, 17 the empty separator,
// 18 the hours heading and 19 the blank hours.
TEST(AlmanacLayout, EmptyValuesKeepTheirLabels) {
    auto row = FullRow();
    for (auto& [column, value] : row) value = "  ";
    const std::vector<std::string> lines = AlmanacLines(ReaderOf(row), true);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "岁次:");
    EXPECT_EQ(lines[16], "忌:");
    EXPECT_EQ(lines[18], "本日吉时如下:");
    EXPECT_EQ(lines[19], "");
}

// Losing any of the nine columns throws out of the layout rather than dropping that entry; the
// summary fails the same way without nn.
TEST(AlmanacLayout, MissingEntryColumnFailsTheWholeLayout) {
    for (const char* column : {"suici", "wuhang", "ji"}) {
        auto row = FullRow();
        row.erase(column);
        EXPECT_THROW(AlmanacLines(ReaderOf(row), true), std::runtime_error) << column;
    }
    auto row = FullRow();
    row.erase("nn");
    EXPECT_THROW(AlmanacSummary("2010-5-1", ReaderOf(row)), std::runtime_error);
}

// Unlike the nine entries, a missing jishi drops the heading and its empty line instead of
// throwing, leaving exactly the 17 entry lines.
TEST(AlmanacLayout, MissingHoursLeaveTheEntryWithoutTheirHeading) {
    auto row = FullRow();
    row.erase("jishi");
    EXPECT_EQ(AlmanacLines(ReaderOf(row), true), kEntryLines);
}

}  // namespace
