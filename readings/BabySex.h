#pragma once
// The baby-sex chart (生男生女): the sex foretold by the mother's nominal age (虚岁) and the
// lunar month of conception. A fixed table, and its lookup from two Gregorian dates.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

enum class BabySex { Boy, Girl };

inline constexpr int kChartFirstAge = 18;
inline constexpr int kChartLastAge = 45;

// nullopt for an age outside 18..45 or a month outside 1..12: the chart has no such row.
std::optional<BabySex> BabySexOf(int age, int month);

// "男" or "女".
std::string_view BabySexText(BabySex sex);

// "年龄   1月    2月 …  12月", the chart's first line.
std::string_view BabySexChartHeader();

// Width of a text on a half-width grid: an ASCII character takes one column, any other two,
// as in a Song face whose Latin letters are half as wide as its Chinese characters.
int GridColumns(std::string_view utf8);

// The whole chart: the header, then one line per age; each cell stands on the columns of
// its month's "月" in the header, so the cells line up under their months in such a face.
std::string BabySexChartText();

// Conception lies this many days before the due date: the 280 days counted from the last
// period, less the 14 from it to ovulation.
inline constexpr int kConceptionToDueDays = 266;

std::chrono::year_month_day ConceptionFromDueDate(std::chrono::year_month_day dueDate);

enum class ChartProblem { None, OutsideCalendar, ConceptionBeforeBirth };

// The chart's cell for a mother and a day of conception.
struct ChartLookup {
    ChartProblem problem = ChartProblem::None;
    int age = 0;    // nominal age on the day of conception: 1 in the lunar year of birth, one
                    // more at each lunar new year
    int month = 0;  // lunar month of conception, 1..12; a leap month counts as the month it repeats
    bool leapMonth = false;
    std::optional<BabySex> sex;  // nullopt when the chart has no row for the age
};

// OutsideCalendar when a date lies outside 1901..2050, the years the lunar calendar covers.
ChartLookup LookUpChart(std::chrono::year_month_day motherBirth, std::chrono::year_month_day conception);

// The line under the date entries: "母亲虚岁28岁，农历五月受孕，表中为：女", or what keeps the
// chart from answering.
std::string ChartLookupText(const ChartLookup& lookup);
