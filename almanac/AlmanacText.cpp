/*
 * Turns the three date texts of the almanac window into a checked key, the lookup statement for
 * that key, and the labelled text lines of the row that lookup finds. CheckDateTexts must pass
 * before HuangdaoSql is built from its key. AlmanacSummary and AlmanacLines read the found row
 * only through a ColumnReader, so they keep no state and never touch the database.
 */
#include "almanac/AlmanacText.h"

#include "text/Convert.h"

namespace {

// Pairs a printed label with the huangdao column whose trimmed value follows it on the same line.
struct LabelledColumn {
    const char* label;
    const char* column;
};

// In the order the entry is written.
constexpr LabelledColumn kEntries[] = {
    {"岁次:", "suici"}, {"每日胎神占方:", "tszf"}, {"五行:", "wuhang"},
    {"冲:", "cong"},    {"彭祖百忌:", "pzbj"},     {"吉神宜趋:", "jsyq"},
    {"宜:", "yi"},      {"凶神宜忌:", "xsyq"},     {"忌:", "ji"},
};

std::string TrimmedColumn(const ColumnReader& column, std::string_view name) {
    return std::string(Trim(column(name)));
}

}  // namespace

// Each part is trimmed but its digits stay as typed, so year " 2025", month "1" and day "5 " give
// "2025-1-5".
std::string AlmanacKey(std::string_view year, std::string_view month, std::string_view day) {
    std::string key(Trim(year));
    key += '-';
    key += Trim(month);
    key += '-';
    key += Trim(day);
    return key;
}

DateTextCheck CheckDateTexts(std::string_view year, std::string_view month, std::string_view day,
                             const std::function<std::optional<int>(const std::string& key)>& yearOfDate) {
    if (Trim(year).empty()) return {DateTextFault::NoYear, {}};
    if (Trim(month).empty()) return {DateTextFault::NoMonth, {}};
    if (Trim(day).empty()) return {DateTextFault::NoDay, {}};
    // The key is built only once all three texts are present, which is why a missing text leaves
    // it empty.
    DateTextCheck check{DateTextFault::None, AlmanacKey(year, month, day)};
    const std::optional<int> y = yearOfDate(check.key);
    // The year range is checked only for a key that reads as a date, so a valid date in 1900 gives
    // OutsideAlmanac rather than NotADate.
    if (!y)
        check.fault = DateTextFault::NotADate;
    else if (*y < kFirstAlmanacYear || *y > kLastAlmanacYear)
        check.fault = DateTextFault::OutsideAlmanac;
    return check;
}

std::string DateTextMessage(DateTextFault fault) {
    switch (fault) {
        case DateTextFault::NoYear:
            return "请选择年!";
        case DateTextFault::NoMonth:
            return "请选择月!";
        case DateTextFault::NoDay:
            return "请选择日!";
        case DateTextFault::NotADate:
            return "请选择有效的日期!";
        case DateTextFault::OutsideAlmanac:
            return "黄历只收录" + std::to_string(kFirstAlmanacYear) + "年至" +
                   std::to_string(kLastAlmanacYear) + "年的日期，请重新选择!";
        case DateTextFault::None:
            break;
    }
    return {};
}

std::string HuangdaoSql(std::string_view key) {
    return "Select top 1 * from huangdao where gn = #" + std::string(key) + "#";
}

std::string AlmanacSummary(std::string_view key, const ColumnReader& column) {
    return std::string(key) + "  " + TrimmedColumn(column, "nn");
}

std::vector<std::string> AlmanacLines(const ColumnReader& column, bool withHours) {
    std::vector<std::string> lines;
    for (const LabelledColumn& entry : kEntries) {
        // An empty line goes before every entry but the first, so the nine entries give seventeen
        // lines.
        if (!lines.empty()) lines.emplace_back();
        lines.push_back(entry.label + TrimmedColumn(column, entry.column));
    }
    if (!withHours) return lines;
    std::string hours;
    // Only the jishi read is guarded; a throw from any column above still leaves the function with
    // no lines at all.
    try {
        hours = TrimmedColumn(column, "jishi");
    } catch (...) {
        // The hours are an extra; a row without them still shows its entry.
        return lines;
    }
    lines.emplace_back();
    lines.emplace_back("本日吉时如下:");
    lines.push_back(std::move(hours));
    return lines;
}
