#pragma once
// The good-day finder's rules that need no window: the fifteen activities, the checks of a
// query, its one statement, which almanac days suit an activity, and the texts of the list.
// Texts are UTF-8.
#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/AlmanacText.h"

class Query;

// In the order of the 吉日 menu and the left panel's buttons.
inline constexpr std::array<std::string_view, 15> kGoodDayActivities = {
    "开市", "交易", "嫁娶", "入宅", "入学", "纳财", "订盟", "安门",
    "出行", "开光", "求嗣", "祈福", "破土", "祭祀", "安葬",
};

bool IsGoodDayActivity(std::string_view activity);

// The days the almanac holds a row for.
inline constexpr std::chrono::year_month_day kFirstAlmanacDay{std::chrono::year{kFirstAlmanacYear},
                                                              std::chrono::January, std::chrono::day{1}};
inline constexpr std::chrono::year_month_day kLastAlmanacDay{std::chrono::year{kLastAlmanacYear},
                                                             std::chrono::December, std::chrono::day{31}};

// What is wrong with a query, in the order it is checked.
enum class GoodDayFault { None, NoActivity, Inverted, OutOfRange };

GoodDayFault CheckGoodDayQuery(std::string_view activity, std::chrono::year_month_day first,
                               std::chrono::year_month_day last);

// The information message of a fault; empty for GoodDayFault::None.
std::string GoodDayMessage(GoodDayFault fault);

// The rows from `first` to `last` in date order whose 宜 holds the activity's text, in one
// statement that the unique index on gn serves for both the range and the order. `like` only
// narrows the rows down (立券交易 holds 交易); SuitsActivity decides. Without `withSpirits` the
// statement leaves out zhishen and huanghei, which older tables lack.
std::string GoodDaysSql(std::chrono::year_month_day first, std::chrono::year_month_day last,
                        std::string_view activity, bool withSpirits = true);

// True when `activity` is one of the blank-separated words of `suits` (宜) and none of `avoid`
// (忌). Whole words: 立券交易 does not name 交易.
bool SuitsActivity(std::string_view suits, std::string_view avoid, std::string_view activity);

struct GoodDay {
    std::chrono::year_month_day date;
    std::string lunar;       // "腊月初二", "闰四月初一"
    std::string stemBranch;  // of the day: "庚午日"
    std::string clash;       // 冲/煞: "冲鼠(甲子) 煞北"
    std::string officer;     // 建除: "破"
    std::string spirit;      // 值神: "司命"; empty when the table has no such column
    std::string path;        // "黄道", "黑道", or empty like `spirit`
    bool operator==(const GoodDay&) const = default;
};

// The rows of an opened GoodDaysSql query that suit `activity`, in their order. The columns
// gn, nn, wuhang, cong, yi and ji must be there (else QueryError); zhishen and huanghei are read
// when present.
std::vector<GoodDay> ReadGoodDays(Query& query, std::string_view activity);

// The lookup on a query bound to the almanac's file: GoodDaysSql run and read. A table without
// the spirit columns is asked once more without them. A file or statement that fails throws
// QueryError; the query is left closed.
std::vector<GoodDay> FindGoodDays(Query& query, std::string_view activity, std::chrono::year_month_day first,
                                  std::chrono::year_month_day last);

// Parts of a row's texts, for ReadGoodDays and its tests.
GoodDay GoodDayOfRow(std::chrono::year_month_day date, std::string_view nn, std::string_view wuhang,
                     std::string_view cong, std::string_view zhishen, std::string_view huanghei);

// "2025年1月1日至3月31日"; the year of the last day is written only when it differs.
std::string RangeText(std::chrono::year_month_day first, std::chrono::year_month_day last);

// "2025年1月1日至3月31日宜嫁娶的日子共12天"
std::string GoodDayCountLine(std::string_view activity, std::chrono::year_month_day first,
                             std::chrono::year_month_day last, size_t count);

// When no day of the range suits the activity.
std::string NoGoodDayMessage(std::string_view activity, std::chrono::year_month_day first,
                             std::chrono::year_month_day last);

// "2025-01-01 星期三"
std::string DateWithWeekday(std::chrono::year_month_day date);

// "司命 黄道", "司命", or empty.
std::string SpiritText(const GoodDay& day);

// The title of a printed or saved list: "宜嫁娶的日子 2025年1月1日至3月31日".
std::string GoodDayTitle(std::string_view activity, std::chrono::year_month_day first,
                         std::chrono::year_month_day last);

// The list as printed and saved: the title, the count line, an empty line, one line per day.
std::vector<std::string> GoodDayLines(std::string_view activity, std::chrono::year_month_day first,
                                      std::chrono::year_month_day last, const std::vector<GoodDay>& days);
