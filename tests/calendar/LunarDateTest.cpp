#include <gtest/gtest.h>

#include "calendar/LunarDate.h"

using namespace std::chrono;

namespace {

constexpr year_month_day Ymd(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

struct LunarCase {
    year_month_day date;
    std::optional<LunarDate> lunar;
};

TEST(LunarDateOf, KnownDates) {
    const LunarCase cases[] = {
        {Ymd(2024, 2, 9), LunarDate{2023, 12, 30, false}},  // 除夕: still the year begun in 2023
        {Ymd(2024, 2, 10), LunarDate{2024, 1, 1, false}},
        {Ymd(1996, 2, 18), LunarDate{1995, 12, 30, false}},
        {Ymd(1996, 3, 1), LunarDate{1996, 1, 12, false}},
        {Ymd(2023, 12, 31), LunarDate{2023, 11, 19, false}},  // 冬月 in December: its own year
        {Ymd(2023, 3, 22), LunarDate{2023, 2, 1, true}},      // leap month after the second
        {Ymd(2023, 4, 20), LunarDate{2023, 3, 1, false}},
        // A leap 冬月 still running on 1 January belongs to the year before.
        {Ymd(2034, 1, 1), LunarDate{2033, 11, 11, true}},
        {Ymd(1901, 1, 1), LunarDate{1900, 11, 11, false}},
        {Ymd(2050, 12, 31), LunarDate{2050, 11, 18, false}},
        {Ymd(1900, 12, 31), std::nullopt},
        {Ymd(2051, 1, 1), std::nullopt},
        {Ymd(2023, 2, 29), std::nullopt},
    };
    for (const LunarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.date.year()) << "-" << unsigned(c.date.month()) << "-"
                                        << unsigned(c.date.day()));
        EXPECT_EQ(LunarDateOf(c.date), c.lunar);
    }
}

// Over the whole range the lunar year turns exactly on 正月初一, and a leap month repeats the
// number of the month it follows.
TEST(LunarDateOf, YearTurnsOnNewYearsDayOnly) {
    LunarDate before = *LunarDateOf(Ymd(1901, 1, 1));
    int newYears = 0;
    for (sys_days d = sys_days(Ymd(1901, 1, 2)); d <= sys_days(Ymd(2050, 12, 31)); d += days(1)) {
        const year_month_day date(d);
        const std::optional<LunarDate> lunar = LunarDateOf(date);
        ASSERT_TRUE(lunar.has_value());
        const bool newYear = lunar->month == 1 && lunar->day == 1 && !lunar->leap;
        if (newYear) {
            ++newYears;
            ASSERT_EQ(lunar->year, int(date.year()));
            ASSERT_EQ(lunar->year, before.year + 1);
        } else {
            ASSERT_EQ(lunar->year, before.year) << int(date.year()) << "-" << unsigned(date.month());
        }
        if (lunar->leap && lunar->day == 1) {
            ASSERT_EQ(lunar->month, before.month);
        }
        before = *lunar;
    }
    EXPECT_EQ(newYears, 150);  // one new year's day in each Gregorian year of the table
}

}  // namespace
