/*
 * Looks up the baby-sex chart and renders it as text. BabySexOf reads one letter of the table by
 * mother's age and month. BabySexChartText lines each row up under the header by counting display
 * columns with GridColumns. LookUpChart turns the mother's birth date and the conception date into
 * lunar dates, derives 虚岁 and the lunar month, and then looks them up. ChartLookupText phrases
 * either that result or the problem found.
 */
#include "readings/BabySex.h"

#include <algorithm>
#include <array>

#include "calendar/DateCn.h"

namespace {

// One row per age from 18 to 45, one letter per month from 1 to 12: B for 男, G for 女.
constexpr std::string_view kChart[] = {
    "GBGBBBBBBBBB",  // 18
    "BGBGGBBBBBGG",  // 19
    "GBGBBBBBBGBB",  // 20
    "BGGGGGGGGGGG",  // 21
    "GBBGBGGBGGGG",  // 22
    "BBGBBGBGBBBG",  // 23
    "BGBBGBBGGGGG",  // 24
    "GBBGGBGBBBBB",  // 25
    "BGBGGBGBGGGG",  // 26
    "GBGBGGBBBBGB",  // 27
    "BGBGGGBBBBGG",  // 28
    "GBGGBBBBBBBG",  // 29
    "BGGGGGGGGGBB",  // 30
    "BGBGGGGGGGGB",  // 31
    "BGBGGGGGGGGB",  // 32
    "GBGBGGGBGGGB",  // 33
    "BGBGGGGGGGBB",  // 34
    "BBGBGGGBGGBB",  // 35
    "GBBGBGGGBBBB",  // 36
    "BGBBGBGBGBGB",  // 37
    "GBGBBGBGBGBG",  // 38
    "BGBBBGGBGBGG",  // 39
    "GBGBGBBGBGBG",  // 40
    "BGBGBGBBGBGB",  // 41
    "GBGBGBGBBGBG",  // 42
    "BGBGBGBGBBBB",  // 43
    "BBGBBBGBGBGG",  // 44
    "GBBGGGBGBGBB",  // 45
};

constexpr std::string_view kHeader =
    "年龄   1月    2月   3月   4月   5月   6月   7月   8月   9月  10月   11月   12月";
constexpr std::string_view kMonthMark = "月";

// Start of a UTF-8 character: anything but a continuation byte.
bool StartsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

// The grid column of each "月" of the header, month by month.
std::array<int, 12> MonthColumns() {
    // For each month, this records the display column where its "月" begins. Example: "年龄   1月"
    // puts two wide characters, three blanks and "1" before it, so month 1 is at column 8.
    std::array<int, 12> columns{};
    size_t month = 0;
    size_t from = 0;
    while (month < columns.size()) {
        const size_t at = kHeader.find(kMonthMark, from);
        columns[month++] = GridColumns(kHeader.substr(0, at));
        from = at + kMonthMark.size();
    }
    return columns;
}

}  // namespace

// Example: age 18, month 2 reads row 0, letter 1. Out-of-range input gives nullopt instead of
// touching the table.
std::optional<BabySex> BabySexOf(int age, int month) {
    if (age < kChartFirstAge || age > kChartLastAge || month < 1 || month > 12) return std::nullopt;
    return kChart[age - kChartFirstAge][month - 1] == 'B' ? BabySex::Boy : BabySex::Girl;
}

std::string_view BabySexText(BabySex sex) { return sex == BabySex::Boy ? "男" : "女"; }

std::string_view BabySexChartHeader() { return kHeader; }

// Only lead bytes are counted: an ASCII byte takes one column and any multibyte character takes
// two. Example: "18男" is 1+1+2 = 4.
int GridColumns(std::string_view utf8) {
    int columns = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (!StartsCharacter(c)) continue;
        columns += c < 0x80 ? 1 : 2;
    }
    return columns;
}

std::string BabySexChartText() {
    // Computed once, because the header never changes.
    static const std::array<int, 12> columns = MonthColumns();
    std::string text(kHeader);
    for (int age = kChartFirstAge; age <= kChartLastAge; ++age) {
        std::string line = std::to_string(age);
        int width = GridColumns(line);
        // Example for age 18: the line "18" is 2 wide and month 1 is at column 8, so six blanks go
        // first. The next "月" is at column 15 and the line is now 10 wide, so five blanks follow.
        for (int month = 1; month <= 12; ++month) {
            const int column = columns[static_cast<size_t>(month - 1)];
            // At least one blank between cells, even if a header were ever packed tighter.
            line.append(static_cast<size_t>(std::max(column - width, 1)), ' ');
            // The loop stays within the chart's ages and months 1 to 12, so the lookup always has
            // a value here.
            line += BabySexText(*BabySexOf(age, month));
            width = GridColumns(line);
        }
        text += '\n';
        text += line;
    }
    return text;
}

std::chrono::year_month_day ConceptionFromDueDate(std::chrono::year_month_day dueDate) {
    return std::chrono::sys_days(dueDate) - std::chrono::days(kConceptionToDueDays);
}

// Dates outside the lunar calendar are checked before order, and the order check compares solar
// days. Age example: a mother born in lunar year Y who conceives in lunar year Y+27 is 28.
ChartLookup LookUpChart(std::chrono::year_month_day motherBirth, std::chrono::year_month_day conception) {
    ChartLookup lookup;
    const std::optional<LunarDate> born = LunarDateOf(motherBirth);
    const std::optional<LunarDate> conceived = LunarDateOf(conception);
    if (!born || !conceived) {
        lookup.problem = ChartProblem::OutsideCalendar;
        return lookup;
    }
    if (std::chrono::sys_days(conception) < std::chrono::sys_days(motherBirth)) {
        lookup.problem = ChartProblem::ConceptionBeforeBirth;
        return lookup;
    }
    // 虚岁 turns at the lunar new year, not at the birthday.
    lookup.age = conceived->year - born->year + 1;
    lookup.month = conceived->month;
    // A leap month is looked up under the month number it repeats.
    lookup.leapMonth = conceived->leap;
    lookup.sex = BabySexOf(lookup.age, lookup.month);
    return lookup;
}

namespace {
constexpr std::string_view kMonthNames[] = {"正", "二", "三", "四", "五", "六",
                                            "七", "八", "九", "十", "冬", "腊"};
}  // namespace

std::string ChartLookupText(const ChartLookup& lookup) {
    switch (lookup.problem) {
        case ChartProblem::OutsideCalendar:
            return "日期须在1901年至2050年之间，农历只算到这些年。";
        case ChartProblem::ConceptionBeforeBirth:
            return "受孕日期早于母亲生日，请检查日期。";
        case ChartProblem::None:
            break;
    }
    // Example: leap month 4 reads "农历闰四月受孕（按四月查）".
    const std::string month = std::string(kMonthNames[lookup.month - 1]) + "月";
    std::string text = "母亲虚岁" + std::to_string(lookup.age) + "岁，农历";
    text += lookup.leapMonth ? "闰" + month + "受孕（按" + month + "查）" : month + "受孕";
    if (!lookup.sex) return text + "，此表只列虚岁18至45岁，查不到。";
    return text + "，表中为：" + std::string(BabySexText(*lookup.sex));
}
