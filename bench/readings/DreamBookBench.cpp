// The dream book on the built dream.dll: one keystroke's search over the whole table (at most
// 5 ms) and the opening of the window (at most 30 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include "platform/FakePlatform.h"
#include "readings/DreamBook.h"
#include "readings/Jiemeng.h"
#include "store/ConnStr.h"

namespace {

// The keys a user types on the way to a subject, and one that finds nothing.
const std::vector<std::string> kShortKeys = {"蛇", "水", "飞", "钱", "掉牙", "考试", "结婚", "被追", "怀孕"};
const std::vector<std::string> kLongKeys = {"死去的", "死去的亲人", "被蛇咬", "考试迟到", "梦见结婚"};

void Search(benchmark::State& state, const std::vector<std::string>& keys) {
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    DreamBook book(GetDreamConnStr());
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto subjects = book.Search(DreamSearchKey(keys[i++ % keys.size()]));
        found += subjects.size();
        benchmark::DoNotOptimize(subjects.data());
    }
    if (found == 0) state.SkipWithError("the keys found nothing: is dream.dll built?");
}
BENCHMARK_CAPTURE(Search, ShortKeysScanTheTable, kShortKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, LongKeysUseTheTrigramIndex, kLongKeys)->Unit(benchmark::kMicrosecond);

// A key that finds nothing costs the search and the nearest subjects.
void BM_NoMatchWithSuggestions(benchmark::State& state) {
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    DreamBook book(GetDreamConnStr());
    size_t suggested = 0;
    for (auto _ : state) {
        const std::string key = DreamSearchKey("梦见外星飞碟降落在操场");
        if (!book.Search(key).empty()) state.SkipWithError("the key was meant to find nothing");
        suggested += book.Nearest(key).size();
    }
    if (suggested == 0) state.SkipWithError("no suggestions");
}
BENCHMARK(BM_NoMatchWithSuggestions)->Unit(benchmark::kMicrosecond);

// A keystroke as the user sees it: search, the list filled, the first reading shown.
void BM_WindowKeystroke(benchmark::State& state) {
    FakePlatform fake;
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    TFrmJiemeng* window = ShowDreamBook(DreamView::Search, {});
    if (!window) {
        state.SkipWithError("the dream book does not open: is dream.dll built?");
        return;
    }
    auto* key = window->findChild<QLineEdit*>(QStringLiteral("edtKey"));
    const QStringList typed = {"蛇", "掉", "掉牙", "考", "考试", "水", "死", "死去", "死去的", "死去的亲人"};
    int i = 0;
    for (auto _ : state) key->setText(typed[i++ % typed.size()]);
    delete window;
}
BENCHMARK(BM_WindowKeystroke)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Opening: the window built, its categories read, shown and drawn once.
void OpenWindow(benchmark::State& state, DreamView view) {
    FakePlatform fake;
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    for (auto _ : state) {
        TFrmJiemeng* window = ShowDreamBook(view, {});
        if (!window) {
            state.SkipWithError("the dream book does not open: is dream.dll built?");
            break;
        }
        benchmark::DoNotOptimize(window->grab());
        delete window;
    }
}
BENCHMARK_CAPTURE(OpenWindow, OnTheSearchBox, DreamView::Search)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(OpenWindow, OnTheCategoryList, DreamView::Categories)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
