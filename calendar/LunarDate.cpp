#include "calendar/LunarDate.h"

#include <cstdlib>

#include "calendar/DateCn.h"

std::optional<LunarDate> LunarDateOf(std::chrono::year_month_day date) {
    const int code = LunarCodeOf(date);
    if (code == 0) return std::nullopt;
    const int month = std::abs(code) / 100;  // [1, 12]
    int year = int(date.year());
    // The new year falls between 21 January and 20 February, so 冬月 and 腊月 early in a
    // Gregorian year still belong to the lunar year begun in the year before.
    if (unsigned(date.month()) <= 3 && month >= 11) --year;
    return LunarDate{year, month, std::abs(code) % 100, code < 0};
}
