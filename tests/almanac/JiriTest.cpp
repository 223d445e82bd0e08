// The good-day finder on the almanac the build writes beside the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>
#include <filesystem>
#include <set>

#include "almanac/Jiri.h"
#include "almanac/huangdao.h"
#include "platform/FakePlatform.h"
#include "store/ConnStr.h"
#include "tests/support/SqliteFixture.h"
#include "text/Gbk.h"

// Texts print readably through the PrintTo of HuangdaoTest.cpp, linked into the same program.
void PrintTo(const QString& text, std::ostream* os);

using namespace std::chrono;

namespace {

// Finds a control by object name anywhere under the window, and throws instead of returning null.
// A renamed control then fails the test at the lookup, with its name in the message, rather than
// through a null dereference.
template <class T>
T& Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child) throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

// Uses the view's explicit length, so the UTF-8 text need not end in a null byte.
QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Runs pending deleteLater deletions now. Without this, a window that closed itself would still
// exist when a test checks that its QPointer has gone null.
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class Finder : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body. A build without the almanac content file
        // therefore stops here with one clear failure, before any lookup.
        ASSERT_TRUE(std::filesystem::exists(std::string(KELVARO_BIN_DIR) + "/VorFile.dll"));
    }
    void TearDown() override {
        // Deleting one window deletes what it owns, which may be in the list too.
        QList<QPointer<QWidget>> windows;
        // Finder and almanac windows are top-level and outlive a test body. They are gathered here
        // so that no test finds the previous test's window open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmJiri*>(w) || qobject_cast<TFormHuangdao*>(w)) windows << w;
        // A pointer already nulled because an earlier window deleted its owned window makes this a
        // delete of null, which does nothing.
        for (const QPointer<QWidget>& w : windows) delete w.data();
    }

    // The finder with its controls set and "查询" clicked.
    TFrmJiri* Find(const QString& activity, QDate first, QDate last) {
        // OpenGoodDays returns the finder that is already open. Repeated Find calls in one test
        // therefore drive the same window, and the empty activity leaves its current choice alone.
        TFrmJiri* w = OpenGoodDays(QString(), nullptr);
        w->SetActivity(activity);
        w->SetRange(first, last);
        // Clicking the button runs the same path a user takes, including the validation messages
        // that go to fake.infos.
        QTest::mouseClick(&Child<QPushButton>(w, "BtnQuery"), Qt::LeftButton);
        return w;
    }
    static QTableView& Grid(TFrmJiri* w) { return Child<QTableView>(w, "GridDays"); }
    static QString Cell(TFrmJiri* w, int row, int column) {
        // Reads the display text of one cell of the result grid.
        return Grid(w).model()->index(row, column).data().toString();
    }
    // The first column of every row.
    static QStringList Listed(TFrmJiri* w) {
        QStringList rows;
        for (int r = 0; r < Grid(w).model()->rowCount(); ++r) rows << Cell(w, r, 0);
        return rows;
    }
    static QString CountLine(TFrmJiri* w) { return Child<QLabel>(w, "LblCount").text(); }

    FakePlatform fake;  // today is 2024-02-10
    // The finder's lookups use the program folder, which is set here to the build output so the
    // built almanac is read.
    ScopedProgramDir programDir{KELVARO_BIN_DIR};
    // Gives save tests a folder of their own to write into.
    TempDir dir;
};

TEST_F(Finder, ControlsAndTheDefaultRange) {
    TFrmJiri* w = OpenGoodDays(QString(), nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "FrmJiri");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("吉日查询"));
    EXPECT_EQ(w->size(), QSize(600, 464));
    EXPECT_TRUE(w->isWindow());
    // The mask is non-zero if either hint is present, so both the minimize and maximize buttons
    // must be absent.
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const QComboBox& activity = Child<QComboBox>(w, "CbActivity");
    ASSERT_EQ(activity.count(), 15);
    // The combo box must list kGoodDayActivities in the same order. Other tests index activities
    // by that order.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(activity.itemText(i), Q(kGoodDayActivities[size_t(i)]));
    EXPECT_EQ(activity.currentIndex(), -1);  // "吉日查询" chooses none
    // The range opens on the fake's today. The end date is the one the finder derives from it.
    EXPECT_EQ(Child<QDateEdit>(w, "DateFrom").date(), QDate(2024, 2, 10));
    EXPECT_EQ(Child<QDateEdit>(w, "DateTo").date(), QDate(2024, 5, 9));

    const char* const buttons[][2] = {
        {"BtnQuery", "查询"}, {"BtnPrint", "打印"}, {"BtnSave", "保存"}, {"BtnClose", "关闭"}};
    for (const auto& b : buttons) EXPECT_EQ(Child<QPushButton>(w, b[0]).text(), QString::fromUtf8(b[1]));
    QStringList headers;
    for (int c = 0; c < 6; ++c) headers << Grid(w).model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"公历日期", "农历", "干支", "冲煞", "建除", "值神"}));

    // Opened with no activity, nothing is looked up and nothing is said.
    EXPECT_EQ(Grid(w).model()->rowCount(), 0);
    EXPECT_EQ(CountLine(w), "");
    // fake.infos collects every message the finder shows. Opening with no activity must not warn.
    EXPECT_TRUE(fake.infos.isEmpty());

    QTest::mouseClick(&Child<QPushButton>(w, "BtnClose"), Qt::LeftButton);
    // Closing with the button schedules deletion. Once that runs, no finder is current any more.
    RunDeferredDeletes();
    EXPECT_EQ(CurrentGoodDaysWindow(), nullptr);
}

TEST_F(Finder, NearTheAlmanacsEndTheDefaultRangeStopsAtItsLastDay) {
    // Near the end of the almanac's years, the default end is clamped to the almanac's last day
    // instead of running past it.
    fake.today = QDate(2050, 11, 15);
    TFrmJiri* w = OpenGoodDays(QString(), nullptr);
    EXPECT_EQ(Child<QDateEdit>(w, "DateFrom").date(), QDate(2050, 11, 15));
    EXPECT_EQ(Child<QDateEdit>(w, "DateTo").date(), QDate(2050, 12, 31));
}

TEST_F(Finder, AnActivityGivenByItsButtonIsListedAtOnce) {
    TFrmJiri* w = OpenGoodDays(QStringLiteral("嫁娶"), nullptr);
    EXPECT_EQ(w->Activity(), QStringLiteral("嫁娶"));
    ASSERT_FALSE(w->Days().empty());
    // When both dates share a year, the end date drops its year ("…2月10日至5月9日…"). Across a year
    // end, both dates carry the year, as in the next test.
    EXPECT_EQ(CountLine(w), QStringLiteral("2024年2月10日至5月9日宜嫁娶的日子共%1天").arg(w->Days().size()));
    EXPECT_EQ(Grid(w).model()->rowCount(), int(w->Days().size()));
    for (const GoodDay& day : w->Days()) {
        // Comparing as sys_days checks that each listed day lies inside the inclusive range.
        EXPECT_GE(sys_days(day.date), sys_days(2024y / 2 / 10));
        EXPECT_LE(sys_days(day.date), sys_days(2024y / 5 / 9));
    }
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(Finder, ADayIsListedByItsYiAndJi) {
    // 2024-12-30 suits 安葬; the 31st suits 嫁娶 but forbids 安葬; 1 January suits neither.
    TFrmJiri* w = Find(QStringLiteral("嫁娶"), QDate(2024, 12, 30), QDate(2025, 1, 1));
    // The first column shows the date with its weekday. Only the day that suits 嫁娶 without
    // forbidding it is listed.
    EXPECT_EQ(Listed(w), QStringList{QStringLiteral("2024-12-31 星期二")});
    QStringList row;
    for (int c = 0; c < 6; ++c) row << Cell(w, 0, c);
    // The six columns follow the header order: date, lunar date, day stem-branch, clash and
    // direction, 建除 officer, and 值神 with its yellow or black path.
    EXPECT_EQ(row,
              (QStringList{"2024-12-31 星期二", "腊月初一", "己巳日", "冲猪(癸亥) 煞东", "执", "玄武 黑道"}));
    EXPECT_EQ(CountLine(w), QStringLiteral("2024年12月30日至2025年1月1日宜嫁娶的日子共1天"));

    w = Find(QStringLiteral("安葬"), QDate(2024, 12, 30), QDate(2025, 1, 1));
    EXPECT_EQ(Listed(w), QStringList{QStringLiteral("2024-12-30 星期一")});
    // A longer range lists every suitable day in date order and leaves out 1 January.
    w = Find(QStringLiteral("祭祀"), QDate(2024, 12, 30), QDate(2025, 1, 3));
    EXPECT_EQ(Listed(w), (QStringList{"2024-12-30 星期一", "2024-12-31 星期二", "2025-01-02 星期四",
                                      "2025-01-03 星期五"}));
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(Finder, YellowPathDaysStandOut) {
    // 2 January is a 勾陈 (黑道) day, the 3rd a 青龙 (黄道) day.
    TFrmJiri* w = Find(QStringLiteral("祭祀"), QDate(2025, 1, 2), QDate(2025, 1, 3));
    ASSERT_EQ(Listed(w).size(), 2);
    EXPECT_EQ(Cell(w, 0, 5), QStringLiteral("勾陈 黑道"));
    EXPECT_EQ(Cell(w, 1, 5), QStringLiteral("青龙 黄道"));
    const QAbstractItemModel& model = *Grid(w).model();
    // The 黑道 row has no background value at all, while the 黄道 row has one.
    EXPECT_FALSE(model.index(0, 0).data(Qt::BackgroundRole).isValid());
    const QVariant yellow = model.index(1, 0).data(Qt::BackgroundRole);
    ASSERT_TRUE(yellow.isValid());
    EXPECT_EQ(model.index(1, 5).data(Qt::BackgroundRole), yellow);  // the whole row
}

TEST_F(Finder, FaultyQueriesAreToldAndLeaveTheListAsItWas) {
    TFrmJiri* w = Find(QStringLiteral("嫁娶"), QDate(2024, 12, 30), QDate(2025, 1, 1));
    ASSERT_EQ(Listed(w).size(), 1);
    // The count line is kept, so each refused query below can be checked to leave it unchanged.
    const QString count = CountLine(w);
    struct Case {
        const char* activity;
        QDate first, last;
        const char* message;
    } const cases[] = {
        {"", QDate(2025, 1, 1), QDate(2025, 3, 31), "请选择要办的事项!"},
        {"嫁娶", QDate(2025, 3, 31), QDate(2025, 1, 1), "开始日期不能晚于结束日期!"},
        {"嫁娶", QDate(1900, 12, 1), QDate(1901, 1, 31), "黄历只收录1901年至2050年的日期，请重新选择!"},
        {"嫁娶", QDate(2050, 12, 1), QDate(2051, 1, 1), "黄历只收录1901年至2050年的日期，请重新选择!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The messages are cleared before each case, so the case must produce exactly its own
        // message and nothing else.
        fake.infos.clear();
        // Find returns the same open finder as w, so w is where the refusal must leave the earlier
        // list in place.
        Find(QString::fromUtf8(c.activity), c.first, c.last);
        EXPECT_EQ(fake.infos, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(Listed(w), QStringList{QStringLiteral("2024-12-31 星期二")});
        EXPECT_EQ(CountLine(w), count);
    }
    // A refused query is an information message, never an error.
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(Finder, ARangeWithoutASuitableDaySaysSo) {
    TFrmJiri* w = Find(QStringLiteral("嫁娶"), QDate(2024, 12, 30), QDate(2025, 1, 1));
    ASSERT_EQ(Listed(w).size(), 1);
    Find(QStringLiteral("入学"), QDate(2025, 1, 1), QDate(2025, 1, 3));
    // Unlike a refused query, a valid query with no match clears the old list and still updates
    // the count line, with zero days.
    EXPECT_EQ(fake.infos, QStringList{QStringLiteral("2025年1月1日至1月3日没有宜入学的日子!")});
    EXPECT_TRUE(Listed(w).isEmpty());
    EXPECT_EQ(CountLine(w), QStringLiteral("2025年1月1日至1月3日宜入学的日子共0天"));
}

TEST_F(Finder, EntryPointsBringTheOpenFinderForward) {
    TFrmJiri* w = OpenGoodDays(QStringLiteral("嫁娶"), nullptr);
    w->SetRange(QDate(2025, 1, 1), QDate(2025, 1, 31));
    // A second opening with an activity returns the same window and switches its activity. The
    // date range the user set stays.
    EXPECT_EQ(OpenGoodDays(QStringLiteral("开市"), nullptr), w);
    EXPECT_EQ(w->Activity(), QStringLiteral("开市"));
    // The range the user chose stands; the list is the new activity's.
    EXPECT_TRUE(CountLine(w).startsWith(QStringLiteral("2025年1月1日至1月31日宜开市的日子共")))
        << CountLine(w).toStdString();
    const size_t listed = w->Days().size();
    // Opening with no activity changes neither the activity nor the list.
    EXPECT_EQ(OpenGoodDays(QString(), nullptr), w);  // "吉日查询" keeps the choice
    EXPECT_EQ(w->Activity(), QStringLiteral("开市"));
    EXPECT_EQ(w->Days().size(), listed);
    int finders = 0;
    // Counting top-level finders proves that no second window was created.
    for (QWidget* top : QApplication::topLevelWidgets()) finders += qobject_cast<TFrmJiri*>(top) != nullptr;
    EXPECT_EQ(finders, 1);
}

TEST_F(Finder, DoubleClickOrEnterOpensThatDaysAlmanac) {
    TFrmJiri* w = Find(QStringLiteral("祭祀"), QDate(2024, 12, 30), QDate(2025, 1, 3));
    ASSERT_EQ(Listed(w).size(), 4);
    QTableView& grid = Grid(w);
    // Aims at the middle of the third row's lunar-date cell. Any column of the row opens that
    // row's day.
    const QRect third = grid.visualRect(grid.model()->index(2, 1));
    // As a user's double-click comes: a click, then the second press as a double-click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(CurrentAlmanacWindow(), nullptr);  // one click opens nothing
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, third.center());
    // A QPointer is used so the check after the finder closes can tell whether this almanac window
    // was deleted.
    QPointer<TFormHuangdao> almanac = CurrentAlmanacWindow();
    ASSERT_FALSE(almanac.isNull());
    EXPECT_TRUE(almanac->isVisible());
    EXPECT_TRUE(
        Child<QLabel>(almanac, "Label1").text().startsWith(QStringLiteral("2025-01-02  农历腊月初三")));

    grid.setCurrentIndex(grid.model()->index(3, 0));
    // Return on the current row opens that row's day, just as a double-click does.
    QTest::keyClick(&grid, Qt::Key_Return);
    // The current almanac window is now a different one, so each opening creates its own window.
    ASSERT_NE(CurrentAlmanacWindow(), almanac.data());
    EXPECT_TRUE(Child<QLabel>(CurrentAlmanacWindow(), "Label1")
                    .text()
                    .startsWith(QStringLiteral("2025-01-03  农历腊月初四")));

    // The almanacs stay when the finder goes.
    w->close();
    RunDeferredDeletes();
    EXPECT_FALSE(almanac.isNull());
    EXPECT_TRUE(fake.errors.isEmpty());
}

// Every day of a month, each activity: listed exactly when the almanac window's 宜 line names it
// and its 忌 line does not.
TEST_F(Finder, AgreesWithTheAlmanacWindowOnEveryDay) {
    // Takes the first line that starts with the label and splits the rest on spaces, dropping the
    // empty pieces that double spaces leave. A missing label is reported as a failure but yields
    // an empty set, so the comparison goes on.
    auto words = [](const QStringList& lines, const QString& label) {
        for (const QString& line : lines)
            if (line.startsWith(label)) {
                const QStringList list = line.mid(label.size()).split(' ', Qt::SkipEmptyParts);
                return std::set<QString>(list.begin(), list.end());
            }
        ADD_FAILURE() << "no line " << label.toStdString();
        return std::set<QString>();
    };
    std::vector<std::pair<std::set<QString>, std::set<QString>>> entries;  // 宜 and 忌 of each day
    for (int d = 1; d <= 31; ++d) {
        // Year and month are passed zero-padded and the day unpadded, as the almanac window
        // receives them.
        TFormHuangdao* almanac = OpenAlmanacFor("2025", "01", QString::number(d), nullptr);
        ASSERT_NE(almanac, nullptr);
        const QStringList lines = Child<QPlainTextEdit>(almanac, "Memo1").toPlainText().split('\n');
        entries.emplace_back(words(lines, QStringLiteral("宜:")), words(lines, QStringLiteral("忌:")));
        // Each almanac window is deleted once it has been read, so the 31 windows do not pile up.
        delete almanac;
    }
    int listedInAll = 0;
    for (std::string_view a : kGoodDayActivities) {
        const QString activity = Q(a);
        SCOPED_TRACE(activity.toStdString());
        TFrmJiri* w = Find(activity, QDate(2025, 1, 1), QDate(2025, 1, 31));
        QStringList expected;
        for (int d = 1; d <= 31; ++d) {
            const auto& [yi, ji] = entries[size_t(d - 1)];
            // A day is expected in the list only when its 宜 names the activity and its 忌 does not.
            // A day naming it in both is left out.
            if (yi.count(activity) && !ji.count(activity))
                expected << QString::fromStdString(DateWithWeekday(2025y / 1 / unsigned(d)));
        }
        EXPECT_EQ(Listed(w), expected);
        listedInAll += int(expected.size());
    }
    EXPECT_GT(listedInAll, 100);  // a month of fifteen activities is no empty comparison
}

TEST_F(Finder, PrintsTheListWithItsTitle) {
    TFrmJiri* w = Find(QStringLiteral("祭祀"), QDate(2025, 1, 2), QDate(2025, 1, 3));
    // Changing the controls afterwards does not change what the list was found for.
    w->SetActivity(QStringLiteral("开市"));
    QTest::mouseClick(&Child<QPushButton>(w, "BtnPrint"), Qt::LeftButton);
    ASSERT_EQ(fake.printed.size(), 1u);
    const FakePlatform::PrintJob& job = fake.printed[0];
    // Both the title and the heading come from the activity and range of the last query, not from
    // the combo box.
    EXPECT_EQ(job.title, QStringLiteral("宜祭祀的日子 2025年1月2日至1月3日"));
    // The printout has the heading, the count line, a blank line, and then one line per day. A
    // day's fields are joined by two spaces and gain labels such as 农历, 日 and 值神.
    EXPECT_EQ(job.lines, (QStringList{
                             "宜祭祀的日子 2025年1月2日至1月3日",
                             "2025年1月2日至1月3日宜祭祀的日子共2天",
                             "",
                             "2025-01-02 星期四  农历腊月初三  辛未日  冲牛(乙丑) 煞西  危日  值神勾陈 黑道",
                             "2025-01-03 星期五  农历腊月初四  壬申日  冲虎(丙寅) 煞南  成日  值神青龙 黄道",
                         }));
    EXPECT_EQ(job.page.paper, QPageSize::A4);

    // With nothing listed there is nothing to print.
    Find(QStringLiteral("入学"), QDate(2025, 1, 1), QDate(2025, 1, 3));
    QTest::mouseClick(&Child<QPushButton>(w, "BtnPrint"), Qt::LeftButton);
    // The job count is still one, so an empty list sends no job.
    EXPECT_EQ(fake.printed.size(), 1u);
}

TEST_F(Finder, SavesTheListAsTheResultPaneSavesItsText) {
    TFrmJiri* w = Find(QStringLiteral("祭祀"), QDate(2025, 1, 2), QDate(2025, 1, 3));
    QPushButton& save = Child<QPushButton>(w, "BtnSave");
    // The dialog's answer has no extension, so the finder adds ".txt".
    fake.nextSaveName = QString::fromStdString(dir.File("吉日"));
    QTest::mouseClick(&save, Qt::LeftButton);
    ASSERT_EQ(fake.saveRequests.size(), 1u);
    EXPECT_EQ(fake.saveRequests[0].title, QStringLiteral("保存"));
    EXPECT_EQ(fake.saveRequests[0].filter, QStringLiteral("文本文件|*.txt"));
    // The suggested file name is the activity followed by 吉日.
    EXPECT_EQ(fake.saveRequests[0].suggested, QStringLiteral("祭祀吉日"));
    std::string expected;
    // The saved file holds the same lines GoodDayLines builds for this query, each ending in CR
    // LF, encoded as GBK.
    for (const std::string& line : GoodDayLines("祭祀", 2025y / 1 / 2, 2025y / 1 / 3, w->Days()))
        expected += line + "\r\n";
    EXPECT_EQ(ReadFile(dir.File("吉日.txt")), Utf8ToGbk(expected));
    EXPECT_TRUE(
        GbkToUtf8(ReadFile(dir.File("吉日.txt"))).starts_with("宜祭祀的日子 2025年1月2日至1月3日\r\n"));

    // A name that ends in .txt keeps its one extension; a cancelled dialog writes nothing.
    fake.nextSaveName = QString::fromStdString(dir.File("list.txt"));
    QTest::mouseClick(&save, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(dir.File("list.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("list.txt.txt")));
    // A save name with no value acts as a cancelled dialog. The third click is still recorded as a
    // request, but writes nothing and says nothing.
    fake.nextSaveName.reset();
    QTest::mouseClick(&save, Qt::LeftButton);
    EXPECT_EQ(fake.saveRequests.size(), 3u);
    EXPECT_TRUE(fake.infos.isEmpty());

    // A file that cannot be written is told.
    fake.nextSaveName = QString::fromStdString(dir.File("no such folder/list"));
    QTest::mouseClick(&save, Qt::LeftButton);
    EXPECT_EQ(fake.infos, QStringList{QStringLiteral("保存失败，请换一个文件名或位置!")});
}

}  // namespace
