/*
 * Turns a lunar birth into a bone-weight reading. The year, month, day and hour picked from the
 * four lists each become a statement on that part's own table, and their weights are added up. The
 * sum is printed without rounding noise and cut to a key of its 两 digits plus one 钱 digit, and
 * that key selects the verse. ReadBoneWeight runs this whole path on one Query, closing and
 * re-preparing it before each statement, so the statements run strictly one after another.
 * BoneBirthOfSolarDate maps a Gregorian date onto the same list items through the lunar calendar.
 */
#include "readings/BoneWeight.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <vector>

#include "calendar/DateCn.h"
#include "store/Errors.h"
#include "store/JetSql.h"
#include "store/Lookup.h"
#include "store/Query.h"

namespace {

// The span of the year list, 150 items; the year of a list place p is kFirstYear + p - 1.
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2050;

// Twelve months, so a lunar month m sits at index m - 1.
constexpr std::string_view kMonths[] = {"正", "二", "三", "四", "五",   "六",
                                        "七", "八", "九", "十", "十一", "腊"};
// Thirty days, so a lunar day d sits at index d - 1.
constexpr std::string_view kDays[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八",
                                      "初九", "初十", "十一", "十二", "十三", "十四", "十五", "十六",
                                      "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三", "廿四",
                                      "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
constexpr std::string_view kHours[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",
                                       "8",  "9",  "10", "11", "12", "13", "14", "15",
                                       "16", "17", "18", "19", "20", "21", "22", "23"};

// An empty text is no number, which lets WeightKeyOf turn down "" and ".5".
bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The 1-based place of `item` among `items`, 0 when it is none of them.
template <class List>
int PlaceOf(const List& items, std::string_view item) {
    // Linear scan; the first equal item wins.
    for (size_t i = 0; i < std::size(items); ++i)
        if (items[i] == item) return static_cast<int>(i) + 1;
    return 0;
}

// A statement on the window's query; an empty result weighs nothing.
double PartWeight(Query& query, const std::string& sql) {
    // The query may still hold the previous part's result, so it is closed and its text cleared
    // before the new statement goes in.
    query.Close();
    query.ClearSql();
    query.SetSql(sql);
    try {
        query.Open();
        if (query.IsEmpty()) return 0;
        return query.FieldAt(0).AsFloat();
    } catch (const std::exception&) {
        // Any failure in opening or in reading the field closes the query and ends the command as
        // AbortCommand.
        query.Close();
        throw AbortCommand();
    }
}

}  // namespace

std::span<const std::string> BoneYears() {
    // Built once on first call and kept for the program's life, so the returned span never
    // dangles.
    static const std::vector<std::string> years = [] {
        std::vector<std::string> v;
        for (int y = kFirstYear; y <= kLastYear; ++y) v.push_back(std::to_string(y));
        return v;
    }();
    return years;
}

std::span<const std::string_view> BoneMonths() { return kMonths; }
std::span<const std::string_view> BoneDays() { return kDays; }
std::span<const std::string_view> BoneHours() { return kHours; }

bool BoneDateExists(std::string_view year, std::string_view month, std::string_view day) {
    const int yearPlace = PlaceOf(BoneYears(), year);
    // A year outside the list gives place 0, and such a pick is not judged.
    if (yearPlace == 0) return true;
    const int y = kFirstYear + yearPlace - 1;
    const int m = PlaceOf(kMonths, month);
    // Zero days means the calendar does not hold the month whole, so the day is accepted.
    const int days = LunarMonthDays(y, m);
    if (days == 0) return true;
    // A leap month is read as the month it repeats, so its days count as that month's.
    return PlaceOf(kDays, day) <= std::max(days, LunarMonthDays(y, m, true));
}

std::optional<BoneLunarBirth> BoneBirthOfSolarDate(std::chrono::year_month_day date) {
    const std::optional<LunarDate> lunar = LunarDateOf(date);
    // Only the lunar year is range-checked; month and day index the fixed lists directly.
    if (!lunar || lunar->year < kFirstYear || lunar->year > kLastYear) return std::nullopt;
    BoneLunarBirth birth;
    birth.year = std::to_string(lunar->year);
    birth.month = kMonths[lunar->month - 1];
    birth.day = kDays[lunar->day - 1];
    // Only this shown text marks a leap month; the month item itself is the repeated month.
    birth.shown = "农历" + birth.year + "年" + (lunar->leap ? "闰" : "") + birth.month + "月" + birth.day;
    return birth;
}

std::chrono::year_month_day FirstBoneSolarDate() {
    // 正月初一 of the first listed year falls between 21 January and 20 February.
    using namespace std::chrono;
    // Steps forward one day at a time until the lunar year first reaches kFirstYear.
    sys_days d = sys_days(year{kFirstYear} / January / 21);
    while (!BoneBirthOfSolarDate(year_month_day(d))) d += days(1);
    return year_month_day(d);
}

std::chrono::year_month_day LastBoneSolarDate() {
    using namespace std::chrono;
    return year{kLastYear} / December / 31;
}

std::string BonePartSql(BonePart part, std::string_view key) {
    static constexpr std::array<std::string_view, 4> kHeads = {
        "Select weight from chenggu1 where year =",
        "Select weight from chenggu2 where month =",
        "Select weight from chenggu3 where day =",
        "Select weight from chenggu4 where time =",
    };
    // The head is picked by BonePart's value, so this array must keep the enum's order.
    return std::string(kHeads[static_cast<size_t>(part)]) + Quote(key);
}

std::string BoneVerseSql(std::string_view weightKey) {
    return "Select content from chenggu where weight =" + Quote(weightKey);
}

std::string WeightTotalText(double total) {
    // to_chars rather than printf: the decimal point must not follow the user's locale.
    char buf[64];
    // Fifteen significant digits keep 0.1 + 0.2, stored as 0.30000000000000004, printing as "0.3".
    const auto result = std::to_chars(buf, buf + sizeof buf, total, std::chars_format::general, 15);
    return std::string(buf, result.ptr);
}

std::optional<std::string> WeightKeyOf(std::string_view totalText) {
    const size_t point = totalText.find('.');
    const std::string_view whole = totalText.substr(0, point);
    if (!IsDigits(whole)) return std::nullopt;
    // A total with no point has no 钱 digit, so a "0" is appended.
    if (point == std::string_view::npos) return std::string(whole) + "0";
    const std::string_view fraction = totalText.substr(point + 1);
    if (!IsDigits(fraction)) return std::nullopt;
    // Only the first fraction digit counts: "4.55" gives "45".
    return std::string(whole) + fraction[0];
}

std::string WeightLineOf(std::string_view weightKey) {
    if (weightKey.empty()) return {};
    // Every digit but the last is 两: "125" gives 12两5钱.
    const std::string_view liang = weightKey.substr(0, weightKey.size() - 1);
    const char qian = weightKey.back();
    std::string line = "你的骨重为：" + std::string(liang) + "两";
    if (qian != '0') line += std::string(1, qian) + "钱";
    return line;
}

BoneReading ReadBoneWeight(Query& query, const BoneBirth& birth) {
    BoneReading reading;
    reading.total += PartWeight(query, BonePartSql(BonePart::Year, birth.year));
    reading.total += PartWeight(query, BonePartSql(BonePart::Month, birth.month));
    reading.total += PartWeight(query, BonePartSql(BonePart::Day, birth.day));
    reading.total += PartWeight(query, BonePartSql(BonePart::Hour, birth.hour));

    // The key is kept even when no verse turns up, so a caller still sees the weight the total
    // read as.
    const std::optional<std::string> key = WeightKeyOf(WeightTotalText(reading.total));
    if (!key) return reading;  // no weight that a verse could be stored under
    reading.key = *key;
    const auto row = LookupRow(query, BoneVerseSql(reading.key));
    if (!row || row->empty()) return reading;
    reading.verse = row->front();
    // The line is set only once a verse is found, so an empty line means no verse.
    reading.line = WeightLineOf(reading.key);
    return reading;
}
