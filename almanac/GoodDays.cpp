/*
 * Finds the days in a date range whose 宜 entry names an activity as a whole word and whose 忌 entry
 * does not, then turns them into list rows and printable text. GoodDaysSql fetches a narrowed
 * range in date order. ReadGoodDays applies the exact word test and builds each GoodDay through
 * GoodDayOfRow, and FindGoodDays runs the two on one Query, retrying without the spirit columns
 * when the table lacks them. The text helpers then format the kept days for the window, the
 * printer and the saved file.
 */
#include "almanac/GoodDays.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "store/Errors.h"
#include "store/JetSql.h"
#include "store/Query.h"
#include "text/Convert.h"

using std::chrono::year_month_day;

namespace {

// Three bytes in UTF-8, so every match and skip below steps over the full sequence and never lands
// inside it.
constexpr std::string_view kIdeographicSpace = "\u3000";

// The words of an almanac text: runs between blanks (ASCII blanks and the ideographic space,
// which hand-made tables use between Chinese words).
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // `start` marks the first byte of the current word; each blank moves it past itself, so runs
    // of blanks yield no empty words.
    size_t start = 0, i = 0;
    auto flush = [&](size_t end) {
        if (end > start) words.push_back(text.substr(start, end - start));
    };
    while (i < text.size()) {
        // Any byte up to 0x20, control characters included, counts as a blank. For example,
        // "农历腊月初二 甲辰年" splits into "农历腊月初二" and "甲辰年".
        if (static_cast<unsigned char>(text[i]) <= 0x20) {
            flush(i);
            start = ++i;
        } else if (text.substr(i, kIdeographicSpace.size()) == kIdeographicSpace) {
            flush(i);
            i += kIdeographicSpace.size();
            start = i;
        } else {
            ++i;
        }
    }
    // Flushes the last word, which has no blank after it.
    flush(text.size());
    return words;
}

bool BlankEndsAt(std::string_view text, size_t end) {
    // Text edges count as blanks, so a word at the very start or end of `text` still stands alone.
    return end == 0 || static_cast<unsigned char>(text[end - 1]) <= 0x20 ||
           (end >= kIdeographicSpace.size() &&
            text.substr(end - kIdeographicSpace.size(), kIdeographicSpace.size()) == kIdeographicSpace);
}

bool BlankStartsAt(std::string_view text, size_t start) {
    return start == text.size() || static_cast<unsigned char>(text[start]) <= 0x20 ||
           text.substr(start, kIdeographicSpace.size()) == kIdeographicSpace;
}

// Whether `word` stands between blanks in `text`. Searched, not split: it runs on every row of a
// range. UTF-8 finds no character inside another.
bool HasWord(std::string_view text, std::string_view word) {
    if (word.empty()) return false;
    // The search resumes one byte past each hit. In "立券交易 交易", "交易" is first found at byte 6,
    // where the byte before it belongs to 券, and is found again at byte 13, after the space, where
    // both sides are blanks.
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
        if (BlankEndsAt(text, at) && BlankStartsAt(text, at + word.size())) return true;
    return false;
}

// The twelve officers (建除十二神) in their order.
constexpr std::string_view kOfficers[] = {"建", "除", "满", "平", "定", "执",
                                          "破", "危", "成", "收", "开", "闭"};

// "破执位" → "破": the officer of the day as the almanac's 五行 entry writes it.
std::string OfficerOf(std::string_view wuhang) {
    constexpr std::string_view kSuffix = "执位";
    for (std::string_view word : Words(wuhang)) {
        // Words that do not end in 执位 are skipped, and the first word that ends in a known officer
        // wins. "破执位" gives "破", while "星执位" is not in the list and gives nothing.
        if (!word.ends_with(kSuffix)) continue;
        const std::string_view officer = word.substr(0, word.size() - kSuffix.size());
        if (std::find(std::begin(kOfficers), std::end(kOfficers), officer) != std::end(kOfficers))
            return std::string(officer);
    }
    return {};
}

int ColumnIndex(const Query& query, std::string_view name) {
    // Compares names ASCII-case-insensitively and in full, since the four-iterator std::equal also
    // requires equal lengths, so "GN" matches "gn" but "gnx" does not. The result is -1 when no
    // column matches.
    for (int i = 0; i < query.FieldCount(); ++i) {
        const std::string column = query.FieldAt(i).Name();
        if (std::equal(column.begin(), column.end(), name.begin(), name.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return i;
    }
    return -1;
}

int RequiredColumn(const Query& query, std::string_view name) {
    const int i = ColumnIndex(query, name);
    if (i < 0) throw QueryError("field not found: " + std::string(name));
    return i;
}

// gn as stored: "YYYY-MM-DD", perhaps with a time after it.
year_month_day DateOfKey(const std::string& text) {
    int parts[3] = {0, 0, 0};
    const char* p = text.data();
    // Only the first ten characters are parsed, so "2025-01-05 00:00:00" reads as 2025, 1, 5.
    const char* end = text.data() + std::min<size_t>(text.size(), 10);
    for (int k = 0; k < 3; ++k) {
        auto [next, ec] = std::from_chars(p, end, parts[k]);
        // The first two numbers must each be followed by '-'. A failure clears `p`, which makes
        // the check below throw.
        if (ec != std::errc() || (k < 2 && (next == end || *next != '-'))) {
            p = nullptr;
            break;
        }
        p = next + (k < 2 ? 1 : 0);
    }
    const year_month_day date{std::chrono::year{parts[0]},
                              std::chrono::month(static_cast<unsigned>(parts[1])),
                              std::chrono::day(static_cast<unsigned>(parts[2]))};
    // ok() also rejects dates that parse but do not exist, such as 2025-02-30.
    if (!p || !date.ok()) throw QueryError("not a date in gn: " + text);
    return date;
}

// Writes no leading zeros, for example "2025-1-5", which goes between # marks in the statement.
std::string JetDate(year_month_day date) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d-%u-%u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buf;
}

// For example "2025年1月5日", or "1月5日" without the year.
std::string ChineseDate(year_month_day date, bool withYear) {
    char buf[48];
    if (withYear)
        std::snprintf(buf, sizeof buf, "%d年%u月%u日", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    else
        std::snprintf(buf, sizeof buf, "%u月%u日", static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()));
    return buf;
}

}  // namespace

bool IsGoodDayActivity(std::string_view activity) {
    return std::find(kGoodDayActivities.begin(), kGoodDayActivities.end(), activity) !=
           kGoodDayActivities.end();
}

GoodDayFault CheckGoodDayQuery(std::string_view activity, year_month_day first, year_month_day last) {
    // The faults are checked in the order of the enum, so an empty activity is reported even when
    // the dates are also wrong.
    if (Trim(activity).empty()) return GoodDayFault::NoActivity;
    // Dates are compared as day counts. A first day after the last is Inverted before any range
    // test.
    if (std::chrono::sys_days(first) > std::chrono::sys_days(last)) return GoodDayFault::Inverted;
    const auto lowest = std::chrono::sys_days(kFirstAlmanacDay);
    const auto highest = std::chrono::sys_days(kLastAlmanacDay);
    // The whole range must lie inside the almanac: a start of 1900-12-31 or an end of 2051-01-01
    // gives OutOfRange.
    if (std::chrono::sys_days(first) < lowest || std::chrono::sys_days(last) > highest)
        return GoodDayFault::OutOfRange;
    return GoodDayFault::None;
}

std::string GoodDayMessage(GoodDayFault fault) {
    switch (fault) {
        case GoodDayFault::NoActivity:
            return "请选择要办的事项!";
        case GoodDayFault::Inverted:
            return "开始日期不能晚于结束日期!";
        case GoodDayFault::OutOfRange:
            // The almanac window's words for the same fault.
            return DateTextMessage(DateTextFault::OutsideAlmanac);
        case GoodDayFault::None:
            break;
    }
    return {};
}

std::string GoodDaysSql(year_month_day first, year_month_day last, std::string_view activity,
                        bool withSpirits) {
    // The columns the list shows, not the whole row: the hours and spirits lists would triple what
    // a long range reads.
    return std::string("Select gn,nn,wuhang,cong,yi,ji") + (withSpirits ? ",zhishen,huanghei" : "") +
           " from huangdao where gn between #" + JetDate(first) + "# and #" + JetDate(last) +
           "# and yi like " + Quote("%" + std::string(activity) + "%") + " order by gn";
}

bool SuitsActivity(std::string_view suits, std::string_view avoid, std::string_view activity) {
    // An empty activity never suits, which keeps HasWord from being asked about an empty word.
    return !activity.empty() && HasWord(suits, activity) && !HasWord(avoid, activity);
}

GoodDay GoodDayOfRow(year_month_day date, std::string_view nn, std::string_view wuhang, std::string_view cong,
                     std::string_view zhishen, std::string_view huanghei) {
    GoodDay day;
    day.date = date;
    // nn reads "农历腊月初二 甲辰年 丙子月 庚午日": the lunar date first, the day's stem-branch last.
    const std::vector<std::string_view> words = Words(nn);
    // An empty nn leaves the lunar date and the stem-branch empty, while the other fields are
    // still filled.
    if (!words.empty()) {
        std::string_view lunar = words.front();
        // "农历腊月初二" becomes "腊月初二". A first word without that prefix is kept whole.
        if (lunar.starts_with("农历")) lunar.remove_prefix(std::string_view("农历").size());
        day.lunar = std::string(lunar);
        // The stem-branch is taken only when there is more than one word and the last ends in 日. A
        // lone "农历腊月初二" gives none.
        if (words.size() > 1 && words.back().ends_with("日")) day.stemBranch = std::string(words.back());
    }
    day.clash = std::string(Trim(cong));
    day.officer = OfficerOf(wuhang);
    day.spirit = std::string(Trim(zhishen));
    day.path = std::string(Trim(huanghei));
    return day;
}

std::vector<GoodDay> ReadGoodDays(Query& query, std::string_view activity) {
    std::vector<GoodDay> days;
    // An empty result returns at once, before the column checks, so an empty range never throws
    // for missing columns.
    if (query.IsEmpty()) return days;
    const int gn = RequiredColumn(query, "gn");
    const int nn = RequiredColumn(query, "nn");
    const int wuhang = RequiredColumn(query, "wuhang");
    const int cong = RequiredColumn(query, "cong");
    const int yi = RequiredColumn(query, "yi");
    const int ji = RequiredColumn(query, "ji");
    // Tables made before the spirit columns existed are read without them.
    const int zhishen = ColumnIndex(query, "zhishen");
    const int huanghei = ColumnIndex(query, "huanghei");
    // A column index of -1 reads as an empty string, which leaves spirit and path empty for older
    // tables.
    auto text = [&query](int column) {
        return column < 0 ? std::string() : query.FieldAt(column).AsString();
    };
    // The query is expected to sit on its first row after Open. `continue` in a do-while still
    // reaches query.Next(), so an unsuitable row is simply skipped.
    do {
        if (!SuitsActivity(text(yi), text(ji), activity)) continue;
        // DateOfKey throws QueryError on a gn it cannot read, which ends the whole read.
        days.push_back(GoodDayOfRow(DateOfKey(text(gn)), text(nn), text(wuhang), text(cong), text(zhishen),
                                    text(huanghei)));
    } while (query.Next());
    return days;
}

std::vector<GoodDay> FindGoodDays(Query& query, std::string_view activity, year_month_day first,
                                  year_month_day last) {
    // The query is closed and cleared first so the new statement replaces any earlier one.
    query.Close();
    query.ClearSql();
    query.SetSql(GoodDaysSql(first, last, activity));
    try {
        query.Open();
    } catch (const QueryError& error) {
        const std::string_view why = error.what();
        // Only the missing-column errors for zhishen or huanghei lead to the retry without them.
        // Any other failure is rethrown unchanged.
        if (why.find("no such column: zhishen") == why.npos &&
            why.find("no such column: huanghei") == why.npos)
            throw;
        query.SetSql(GoodDaysSql(first, last, activity, false));
        query.Open();
    }
    std::vector<GoodDay> days = ReadGoodDays(query, activity);
    query.Close();  // the rows are copied out; the query need not hold a range of them
    return days;
}

std::string RangeText(year_month_day first, year_month_day last) {
    // The last day's year is written only when the two years differ: 2025-01-01 to 2026-02-01
    // gives "2025年1月1日至2026年2月1日".
    return ChineseDate(first, true) + "至" + ChineseDate(last, first.year() != last.year());
}

std::string GoodDayCountLine(std::string_view activity, year_month_day first, year_month_day last,
                             size_t count) {
    return RangeText(first, last) + "宜" + std::string(activity) + "的日子共" + std::to_string(count) + "天";
}

std::string NoGoodDayMessage(std::string_view activity, year_month_day first, year_month_day last) {
    return RangeText(first, last) + "没有宜" + std::string(activity) + "的日子!";
}

std::string DateWithWeekday(year_month_day date) {
    static constexpr std::string_view kWeekdays[] = {"星期日", "星期一", "星期二", "星期三",
                                                     "星期四", "星期五", "星期六"};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    // c_encoding counts from Sunday as 0, which matches the order of kWeekdays.
    return buf + std::string(kWeekdays[std::chrono::weekday(std::chrono::sys_days(date)).c_encoding()]);
}

std::string SpiritText(const GoodDay& day) {
    // The space is added only when both parts are present. "司命" with an empty path stays "司命".
    if (day.spirit.empty() || day.path.empty()) return day.spirit + day.path;
    return day.spirit + " " + day.path;
}

std::string GoodDayTitle(std::string_view activity, year_month_day first, year_month_day last) {
    return "宜" + std::string(activity) + "的日子 " + RangeText(first, last);
}

std::vector<std::string> GoodDayLines(std::string_view activity, year_month_day first, year_month_day last,
                                      const std::vector<GoodDay>& days) {
    // The empty third line separates the heading from the days.
    std::vector<std::string> lines = {GoodDayTitle(activity, first, last),
                                      GoodDayCountLine(activity, first, last, days.size()), ""};
    for (const GoodDay& day : days) {
        const std::string spirit = SpiritText(day);
        // Empty parts are dropped and the rest are joined by two spaces. A day with only a clash
        // reads "2025-01-01 星期三  冲鼠(甲子) 煞北".
        const std::string parts[] = {
            day.lunar.empty() ? "" : "农历" + day.lunar,
            day.stemBranch,
            day.clash,
            day.officer.empty() ? "" : day.officer + "日",
            spirit.empty() ? "" : "值神" + spirit,
        };
        std::string line = DateWithWeekday(day.date);
        for (const std::string& part : parts)
            if (!part.empty()) line += "  " + part;
        lines.push_back(std::move(line));
    }
    return lines;
}
