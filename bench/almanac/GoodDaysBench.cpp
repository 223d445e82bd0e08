// The good-day finder on the built VorFile.dll. A lookup is the one statement over the range
// and the choice of the suitable days; the targets are a whole year in 20 ms and all 150 years
// of the almanac in 500 ms. The window's "查询" adds the checks and the list on show.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>

#include "almanac/GoodDays.h"
#include "almanac/Jiri.h"
#include "platform/FakePlatform.h"
#include "store/ConnStr.h"
#include "store/Query.h"

using namespace std::chrono;

namespace {

// A different activity each time; 祭祀 suits the most days, 入学 the fewest.
std::string_view ActivityOf(int step) { return kGoodDayActivities[size_t(step) % kGoodDayActivities.size()]; }

// A different year each time, spread over the almanac.
int YearOf(int step) { return 1901 + (step * 37) % 150; }

void Lookup(benchmark::State& state, year_month_day first, year_month_day last, std::string_view activity) {
    Query query;
    query.SetConnectionString(GetFileConnStr());
    const std::vector<GoodDay> days = FindGoodDays(query, activity, first, last);
    benchmark::DoNotOptimize(days.data());
}

void BM_LookupOfAYear(benchmark::State& state) {
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    int step = 0;
    for (auto _ : state) {
        const year y{YearOf(step)};
        Lookup(state, y / 1 / 1, y / 12 / 31, ActivityOf(step++));
    }
}
BENCHMARK(BM_LookupOfAYear)->Unit(benchmark::kMillisecond);

void BM_LookupOfAllYears(benchmark::State& state) {
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    const std::string_view activity = state.range(0) ? "祭祀" : "入学";
    for (auto _ : state) Lookup(state, kFirstAlmanacDay, kLastAlmanacDay, activity);
}
BENCHMARK(BM_LookupOfAllYears)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// "查询" in the window: the checks, the lookup, the count line and the list.
void FinderQuery(benchmark::State& state, bool wholeAlmanac) {
    FakePlatform fake;
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    TFrmJiri window;
    window.show();
    int step = 0;
    for (auto _ : state) {
        const int y = YearOf(step);
        window.SetActivity(QString::fromUtf8(wholeAlmanac ? "祭祀" : ActivityOf(step).data()));
        ++step;
        if (wholeAlmanac)
            window.SetRange(QDate(1901, 1, 1), QDate(2050, 12, 31));
        else
            window.SetRange(QDate(y, 1, 1), QDate(y, 12, 31));
        window.BtnQueryClick();
        QApplication::processEvents();  // the list is laid out and drawn
        if (!fake.errors.isEmpty()) {
            state.SkipWithError("the lookup failed");
            break;
        }
    }
}

void BM_FinderQueryOfAYear(benchmark::State& state) { FinderQuery(state, false); }
BENCHMARK(BM_FinderQueryOfAYear)->Unit(benchmark::kMillisecond);

void BM_FinderQueryOfAllYears(benchmark::State& state) { FinderQuery(state, true); }
BENCHMARK(BM_FinderQueryOfAllYears)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
