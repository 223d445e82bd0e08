/*
 * Tests the chart data behind the baby-sex window. BabySexOf gives the cell for a nominal age and
 * lunar month, or nothing outside the chart. BabySexChartText lays the chart out as text whose
 * cells stand under the header's month columns when Chinese characters count two columns wide.
 * LookUpChart turns a birth date and a conception date into an age, a month, a leap flag and a
 * result, and ChartLookupText words that result. Lines and OffsetAtColumn cut the chart text into
 * lines and find a character by its grid column.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "readings/BabySex.h"

namespace {

// Splits on '\n' and keeps the piece after the last one. So "a\nb" gives two lines, and "a\n"
// gives "a" and an empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t nl = text.find('\n', from);
        // When no '\n' is left, nl is npos and substr takes the rest of the text.
        lines.push_back(text.substr(from, nl - from));
        if (nl == std::string::npos) return lines;
        from = nl + 1;
    }
}

// Byte offset of the character that starts on grid column `column`; npos when none does.
size_t OffsetAtColumn(const std::string& line, int column) {
    for (size_t i = 0; i < line.size(); ++i) {
        // UTF-8 continuation bytes start with the bits 10, so only offsets where a character
        // begins are tried.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
        // In "18  男", for example, 男 starts at byte 4, where the prefix is four columns wide.
        if (GridColumns(line.substr(0, i)) == column) return i;
    }
    return std::string::npos;
}

TEST(BabySex, CellsOfTheChart) {
    struct Case {
        int age, month;
        std::optional<BabySex> sex;
    };
    const auto boy = BabySex::Boy, girl = BabySex::Girl;
    const Case cases[] = {
        {18, 1, girl},
        {18, 2, boy},
        {18, 12, boy},
        {21, 1, boy},
        {21, 2, girl},
        {21, 12, girl},
        {30, 10, girl},
        {30, 11, boy},
        {37, 4, boy},
        {38, 12, girl},
        {44, 2, boy},
        {45, 1, girl},
        {45, 12, boy},
        // No row below 18 or above 45, no column outside the twelve months.
        {17, 1, std::nullopt},
        {46, 1, std::nullopt},
        {0, 6, std::nullopt},
        {18, 0, std::nullopt},
        {18, 13, std::nullopt},
        {-30, -1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(BabySexOf(c.age, c.month), c.sex) << c.age << "/" << c.month;

    // The chart's own balance: 21 has a single boy, 43 has boys in every odd month and
    // from the ninth on.
    int boys21 = 0;
    for (int m = 1; m <= 12; ++m) boys21 += BabySexOf(21, m) == boy;
    EXPECT_EQ(boys21, 1);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(BabySexOf(43, m), (m % 2 || m >= 9) ? boy : girl) << m;
}

TEST(BabySex, TextShowsEveryCellUnderItsMonth) {
    const std::vector<std::string> lines = Lines(BabySexChartText());
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[0], "年龄   1月    2月   3月   4月   5月   6月   7月   8月   9月  10月   11月   12月");
    EXPECT_EQ(lines[0], BabySexChartHeader());

    std::vector<int> monthColumns;
    // Each 月 is found by byte offset, then turned into the grid column where it starts.
    for (size_t at = lines[0].find("月"); at != std::string::npos; at = lines[0].find("月", at + 1))
        monthColumns.push_back(GridColumns(lines[0].substr(0, at)));
    ASSERT_EQ(monthColumns.size(), 12u);

    for (int age = kChartFirstAge; age <= kChartLastAge; ++age) {
        const std::string& line = lines[static_cast<size_t>(age - kChartFirstAge + 1)];
        SCOPED_TRACE(line);
        // Every row's age is expected to take exactly the first two bytes.
        EXPECT_EQ(line.substr(0, 2), std::to_string(age));
        EXPECT_EQ(line.find("  "), 2u);  // blanks after the age, nothing else before the cells
        std::string rest = line.substr(2);
        for (int month = 1; month <= 12; ++month) {
            const size_t at = OffsetAtColumn(line, monthColumns[static_cast<size_t>(month - 1)]);
            ASSERT_NE(at, std::string::npos) << month;
            // 男 and 女 are three bytes each in UTF-8, so the three bytes at the month's column are
            // the whole cell.
            EXPECT_EQ(line.substr(at, 3), BabySexText(*BabySexOf(age, month))) << month;
        }
        // Nothing but the twelve cells and blanks.
        int cells = 0;
        // From byte 2 on, each non-blank must be a three-byte cell, which is why the index jumps
        // by 3.
        for (size_t i = 2; i < line.size();) {
            if (line[i] == ' ') {
                ++i;
                continue;
            }
            const std::string cell = line.substr(i, 3);
            EXPECT_TRUE(cell == "男" || cell == "女") << cell;
            ++cells;
            i += 3;
        }
        EXPECT_EQ(cells, 12);
        // No blank may trail the twelfth cell.
        EXPECT_NE(line.back(), ' ');
    }
}

TEST(BabySex, GridColumnsCountChineseAsTwo) {
    EXPECT_EQ(GridColumns(""), 0);
    // "18  " is four ASCII columns and "年龄" is two characters at two columns each. "年龄   1" is 4 +
    // 3 + 1 = 8.
    EXPECT_EQ(GridColumns("18  "), 4);
    EXPECT_EQ(GridColumns("年龄"), 4);
    EXPECT_EQ(GridColumns("10月"), 4);
    EXPECT_EQ(GridColumns("年龄   1"), 8);
}

// Builds a std::chrono date from plain numbers so the cases read as year, month, day.
constexpr std::chrono::year_month_day Ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

struct LookupCase {
    const char* what;
    std::chrono::year_month_day birth, conception;
    int age, month;
    bool leap;
    const char* text;
};

TEST(BabySex, LookUpFromTwoDates) {
    const LookupCase cases[] = {
        // Born 1996-03-01, after that year's new year (19 February): lunar year 1996.
        {"after the new year", Ymd(1996, 3, 1), Ymd(2024, 2, 20), 29, 1, false,
         "母亲虚岁29岁，农历正月受孕，表中为：女"},
        {"the eve before it", Ymd(1996, 3, 1), Ymd(2024, 2, 9), 28, 12, false,
         "母亲虚岁28岁，农历腊月受孕，表中为：女"},
        // Born on 1995's eve: one nominal year older than a birth eleven days later.
        {"born before the new year", Ymd(1996, 2, 18), Ymd(2024, 2, 20), 30, 1, false,
         "母亲虚岁30岁，农历正月受孕，表中为：男"},
        {"the fifth month", Ymd(1996, 3, 1), Ymd(2023, 6, 20), 28, 5, false,
         "母亲虚岁28岁，农历五月受孕，表中为：女"},
        {"冬月 in December", Ymd(1996, 3, 1), Ymd(2023, 12, 20), 28, 11, false,
         "母亲虚岁28岁，农历冬月受孕，表中为：女"},
        // 2023 has a leap second month from 22 March: looked up as the second.
        {"a leap month", Ymd(1996, 3, 1), Ymd(2023, 4, 1), 28, 2, true,
         "母亲虚岁28岁，农历闰二月受孕（按二月查），表中为：女"},
        {"first row", Ymd(2007, 3, 1), Ymd(2024, 3, 1), 18, 1, false,
         "母亲虚岁18岁，农历正月受孕，表中为：女"},
        {"last row", Ymd(1980, 3, 1), Ymd(2024, 2, 20), 45, 1, false,
         "母亲虚岁45岁，农历正月受孕，表中为：女"},
        {"below the chart", Ymd(2008, 3, 1), Ymd(2024, 3, 1), 17, 1, false,
         "母亲虚岁17岁，农历正月受孕，此表只列虚岁18至45岁，查不到。"},
        {"above the chart", Ymd(1979, 3, 1), Ymd(2024, 2, 20), 46, 1, false,
         "母亲虚岁46岁，农历正月受孕，此表只列虚岁18至45岁，查不到。"},
        {"the day of birth", Ymd(2024, 2, 20), Ymd(2024, 2, 20), 1, 1, false,
         "母亲虚岁1岁，农历正月受孕，此表只列虚岁18至45岁，查不到。"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartLookup lookup = LookUpChart(c.birth, c.conception);
        EXPECT_EQ(lookup.problem, ChartProblem::None);
        // Nominal age counts the year of birth as 1, as the day-of-birth case shows.
        EXPECT_EQ(lookup.age, c.age);
        EXPECT_EQ(lookup.month, c.month);
        // A leap month is flagged but looked up under the month it repeats, as the 闰二月 case shows
        // with month 2.
        EXPECT_EQ(lookup.leapMonth, c.leap);
        // Ages outside the chart get no sex, since BabySexOf returns nothing for them.
        EXPECT_EQ(lookup.sex, BabySexOf(c.age, c.month));
        EXPECT_EQ(ChartLookupText(lookup), c.text);
    }
}

TEST(BabySex, LookUpRefusesDatesItCannotCount) {
    const struct {
        std::chrono::year_month_day birth, conception;
        ChartProblem problem;
        const char* text;
    } cases[] = {
        {Ymd(2000, 1, 1), Ymd(1999, 12, 31), ChartProblem::ConceptionBeforeBirth,
         "受孕日期早于母亲生日，请检查日期。"},
        {Ymd(1900, 6, 1), Ymd(1930, 6, 1), ChartProblem::OutsideCalendar,
         "日期须在1901年至2050年之间，农历只算到这些年。"},
        {Ymd(2000, 6, 1), Ymd(2051, 1, 1), ChartProblem::OutsideCalendar,
         "日期须在1901年至2050年之间，农历只算到这些年。"},
    };
    for (const auto& c : cases) {
        const ChartLookup lookup = LookUpChart(c.birth, c.conception);
        EXPECT_EQ(lookup.problem, c.problem);
        // A refused lookup carries no sex, and its text names the problem instead of a result.
        EXPECT_EQ(lookup.sex, std::nullopt);
        EXPECT_EQ(ChartLookupText(lookup), c.text);
    }
}

TEST(BabySex, ConceptionCountedBackFromTheDueDate) {
    // Each expected day lies 266 days before its due date. The first span crosses a leap day, and
    // the second reaches into the previous year.
    EXPECT_EQ(ConceptionFromDueDate(Ymd(2024, 11, 12)), Ymd(2024, 2, 20));  // over 29 February
    EXPECT_EQ(ConceptionFromDueDate(Ymd(2025, 1, 1)), Ymd(2024, 4, 10));    // into the year before
    EXPECT_EQ(ConceptionFromDueDate(Ymd(2023, 11, 12)), Ymd(2023, 2, 19));
}

}  // namespace
