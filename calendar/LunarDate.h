#pragma once
// A Gregorian date as a lunar year, month and day, for readings that count by the lunar year
// (nominal age, zodiac animal) or look a lunar month up in a table. No Qt.
#include <chrono>
#include <optional>

struct LunarDate {
    int year;   // the Gregorian year in which this lunar year's 正月初一 falls
    int month;  // 1..12; a leap month carries the number of the month it repeats
    int day;    // 1..30
    bool leap;  // the day lies in a leap month
    bool operator==(const LunarDate&) const = default;
};

// nullopt outside 1901..2050 and for dates that do not exist.
std::optional<LunarDate> LunarDateOf(std::chrono::year_month_day date);
