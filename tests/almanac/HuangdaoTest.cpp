/*
 * Tests the almanac window TFormHuangdao through OpenAlmanacToday, OpenAlmanacFor and
 * CurrentAlmanacWindow. Each test drives the window's controls by object name, then reads back the
 * summary label and the lines of Memo1. The Almanac fixture writes a three-row SQLite table as
 * VorFile.dll into a temporary program directory. Its FakePlatform fixes today's date and records
 * info messages, error reports, printed pages and page setups. AlmanacContent runs the same window
 * against the installed data instead. Both fixtures delete every almanac window still open in
 * TearDown, so no window outlives its test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <map>
#include <memory>

#include "almanac/huangdao.h"
#include "platform/FakePlatform.h"
#include "store/ConnStr.h"
#include "tests/support/SqliteFixture.h"

// Readable failures: texts as text, not as arrays of code units.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The order here fixes both the column list of CREATE TABLE and the order of each INSERT's values
// in AlmanacSql. Every name must be a key of every kRows map, because row.at throws on a missing
// key.
const char* const kColumns[] = {"gn",   "nn",   "suici", "tszf", "wuhang", "cong",
                                "pzbj", "jsyq", "yi",    "xsyq", "ji",     "jishi"};

// Three rows, each column with a value of its own; blanks around some values must go.
const std::vector<std::map<std::string, std::string>> kRows = {
    {{"gn", "2024-02-10"},
     {"nn", "农历正月初一"},
     {"suici", " 甲辰年 "},
     {"tszf", "占门栖"},
     {"wuhang", "覆灯火"},
     {"cong", "冲狗"},
     {"pzbj", "甲不开仓"},
     {"jsyq", "守日"},
     {"yi", "嫁娶 开光"},
     {"xsyq", "厌对"},
     {"ji", "入宅"},
     {"jishi", " 甲子凶 乙丑凶 "}},
    {{"gn", "2010-05-01"},
     {"nn", "农历三月十八"},
     {"suici", "庚寅年"},
     {"tszf", "厨灶床"},
     {"wuhang", "钗钏金"},
     {"cong", "冲蛇"},
     {"pzbj", "辛不合酱"},
     {"jsyq", "天恩"},
     {"yi", "塞穴"},
     {"xsyq", "游祸"},
     {"ji", "诸事不宜"},
     {"jishi", "戊子凶"}},
    {{"gn", "2012-02-29"},
     {"nn", "农历二月初八"},
     {"suici", "壬辰年"},
     {"tszf", "仓库栖"},
     {"wuhang", "长流水"},
     {"cong", "冲马"},
     {"pzbj", "癸不词讼"},
     {"jsyq", "月德"},
     {"yi", "祭祀"},
     {"xsyq", "月害"},
     {"ji", "开市"},
     {"jishi", "壬子吉"}},
};

// The table with every column but `without`.
std::string AlmanacSql(const std::string& without = {}) {
    // Produces one CREATE TABLE statement, then one INSERT per row, all in one string. With the
    // default empty `without`, no column matches, so all twelve columns appear; AlmanacSql("ji")
    // gives eleven columns and drops the ji values from all three INSERTs.
    std::string names, sql;
    for (const char* column : kColumns) {
        // A const char* compared with a std::string compares the text, not the pointer.
        if (column == without) continue;
        // The ternary puts ", " before every name except the first.
        names += (names.empty() ? "" : ", ") + std::string(column);
    }
    sql = "CREATE TABLE huangdao (" + names + ");";
    for (const auto& row : kRows) {
        std::string values;
        for (const char* column : kColumns) {
            if (column == without) continue;
            // Values go between single quotes exactly as stored, so the leading and trailing
            // blanks in kRows reach the database and are left for the window to trim.
            values += (values.empty() ? "'" : ", '") + row.at(column) + "'";
        }
        sql += "INSERT INTO huangdao (" + names + ") VALUES (" + values + ");";
    }
    return sql;
}

// Gives the Memo1 lines expected for the first row of kRows: each trimmed value follows its label,
// with an empty line between entries. That makes 17 lines, or 20 when the three hour lines are
// added.
QStringList Entry20240210(bool withHours) {
    QStringList lines = {
        QStringLiteral("岁次:甲辰年"),
        "",
        QStringLiteral("每日胎神占方:占门栖"),
        "",
        QStringLiteral("五行:覆灯火"),
        "",
        QStringLiteral("冲:冲狗"),
        "",
        QStringLiteral("彭祖百忌:甲不开仓"),
        "",
        QStringLiteral("吉神宜趋:守日"),
        "",
        QStringLiteral("宜:嫁娶 开光"),
        "",
        QStringLiteral("凶神宜忌:厌对"),
        "",
        QStringLiteral("忌:入宅"),
    };
    // " 甲子凶 乙丑凶 " in the table must come out trimmed on the last line.
    if (withHours) lines << "" << QStringLiteral("本日吉时如下:") << QStringLiteral("甲子凶 乙丑凶");
    return lines;
}

// Windows opened with a null parent are owned by no object in the test, so they are found through
// the application's top-level widgets. TearDown deletes this list, and
// EveryOpeningIsANewWindowThatEndsWhenClosed counts it.
std::vector<TFormHuangdao*> AlmanacWindows() {
    std::vector<TFormHuangdao*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* almanac = qobject_cast<TFormHuangdao*>(w)) windows.push_back(almanac);
    return windows;
}

// A closed window is expected to disappear only once its DeferredDelete event is handled. This
// flushes those events without an event loop, so QPointer checks can see the deletion.
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// findChild searches all descendants by object name. Throwing instead of returning null makes a
// missing or renamed control fail the test with its name, rather than crash on a null reference.
template <class T>
T& Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child) throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

class Almanac : public ::testing::Test {
protected:
    // Every test gets its own directory holding the full table, so a test that removes or rewrites
    // VorFile.dll changes only its own copy.
    void SetUp() override {
        MakeSqliteDb(dir.File("VorFile.dll"), AlmanacSql());
        programDir = std::make_unique<ScopedProgramDir>(dir.path().string());
    }
    // A window deleted after being closed is no longer listed, so only the windows still alive are
    // deleted here.
    void TearDown() override {
        for (TFormHuangdao* w : AlmanacWindows()) delete w;
    }

    QString Summary(QWidget* w) { return Child<QLabel>(w, "Label1").text(); }
    // Splitting an empty text would give one empty string. Returning an empty list instead lets
    // tests assert that nothing is shown.
    QStringList Lines(QWidget* w) {
        const QString text = Child<QPlainTextEdit>(w, "Memo1").toPlainText();
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
    // setEditText changes only the edit line and not currentIndex. Unlisted texts such as "5" or
    // "2051" can therefore reach the window's own checks.
    void SetTexts(QWidget* w, const QString& year, const QString& month, const QString& day) {
        Child<QComboBox>(w, "SYear").setEditText(year);
        Child<QComboBox>(w, "SMonth").setEditText(month);
        Child<QComboBox>(w, "Sday").setEditText(day);
    }
    // A real mouse click goes through the button's clicked signal, as a user's click would.
    void Click(QWidget* w, const char* button) {
        QTest::mouseClick(&Child<QPushButton>(w, button), Qt::LeftButton);
    }

    FakePlatform fake;  // today is 2024-02-10
    TempDir dir;
    // Members are destroyed in reverse order, so the program directory is reset before the
    // temporary directory is removed.
    std::unique_ptr<ScopedProgramDir> programDir;
};

TEST_F(Almanac, WindowHasTheControlsOfItsTable) {
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("黄道吉日"));
    EXPECT_EQ(w->size(), QSize(600, 464));
    EXPECT_TRUE(w->isWindow());
    // The window must offer neither a minimize nor a maximize button.
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w->font().families().value(0), QStringLiteral("宋体"));
    EXPECT_EQ(w->font().pixelSize(), 12);

    const QWidget& panel = Child<QWidget>(w, "Panel1");
    EXPECT_EQ(panel.geometry(), QRect(0, 0, 600, 464));
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(0xCD, 0xED, 0xFC));

    const struct {
        const char* name;
        QRect geometry;
        QString title;
    } frames[] = {
        {"RzGroupBox2", {4, 0, 593, 61}, QString()},
        {"RzGroupBox1", {4, 63, 593, 242}, QStringLiteral("测算结果：")},
        {"RzGroupBox3", {4, 308, 593, 154}, QStringLiteral("黄历名词解释：")},
    };
    for (const auto& f : frames) {
        const QGroupBox& frame = Child<QGroupBox>(w, f.name);
        EXPECT_EQ(frame.geometry(), f.geometry) << f.name;
        EXPECT_EQ(frame.title(), f.title) << f.name;
    }

    const struct {
        const char* name;
        QRect geometry;
        int items;
        const char* first;
        const char* last;
    } boxes[] = {
        {"SYear", {79, 11, 54, 20}, 150, "1901", "2050"},  // the years the almanac holds
        {"SMonth", {152, 11, 41, 20}, 12, "01", "12"},
        {"Sday", {207, 11, 41, 20}, 31, "01", "31"},
    };
    for (const auto& b : boxes) {
        const QComboBox& box = Child<QComboBox>(w, b.name);
        EXPECT_EQ(box.parentWidget()->objectName(), "RzGroupBox2");
        EXPECT_EQ(box.geometry(), b.geometry) << b.name;
        EXPECT_TRUE(box.isEditable()) << b.name;
        ASSERT_EQ(box.count(), b.items) << b.name;
        EXPECT_EQ(box.itemText(0), b.first);
        EXPECT_EQ(box.itemText(b.items - 1), b.last);
    }

    const struct {
        const char* name;
        int left;
        QString caption;
    } buttons[] = {
        {"RzBitBtn1", 396, QStringLiteral("测算")},
        {"RzBitBtn3", 457, QStringLiteral("打印")},
        {"RzBitBtn2", 518, QStringLiteral("关闭")},
    };
    // All buttons share top 10 and size 60 by 23, with lefts 61 apart (396, 457, 518); the last
    // ends at 578, inside the 593-wide frame.
    for (const auto& b : buttons) {
        const QPushButton& button = Child<QPushButton>(w, b.name);
        EXPECT_EQ(button.geometry(), QRect(b.left, 10, 60, 23)) << b.name;
        EXPECT_EQ(button.text(), b.caption);
    }

    const struct {
        const char* name;
        int left;
        QString text;
        bool bold;
    } labels[] = {
        {"RzLabel1", 16, QStringLiteral("选择黄历："), false}, {"Label15", 137, QStringLiteral("年"), false},
        {"Label16", 194, QStringLiteral("月"), false},         {"Label17", 251, QStringLiteral("日"), false},
        {"RzLabel3", 16, QStringLiteral("当日统览："), true},
    };
    for (const auto& l : labels) {
        const QLabel& label = Child<QLabel>(w, l.name);
        EXPECT_EQ(label.x(), l.left) << l.name;
        EXPECT_EQ(label.text(), l.text);
        EXPECT_EQ(label.font().bold(), l.bold) << l.name;
    }
    const QLabel& summary = Child<QLabel>(w, "Label1");
    EXPECT_EQ(summary.x(), 80);
    EXPECT_EQ(summary.width(), 377);
    EXPECT_TRUE(summary.font().bold());
    // The summary label is bold red and 377 wide, starting at x 80.
    EXPECT_EQ(summary.palette().color(QPalette::WindowText), QColor(Qt::red));

    const QCheckBox& hours = Child<QCheckBox>(w, "RzCheckBox1");
    EXPECT_EQ(hours.pos().x(), 270);
    EXPECT_EQ(hours.text(), QStringLiteral("包括吉时"));
    EXPECT_TRUE(hours.isChecked());

    const QPlainTextEdit& memo1 = Child<QPlainTextEdit>(w, "Memo1");
    const QPlainTextEdit& memo2 = Child<QPlainTextEdit>(w, "Memo2");
    EXPECT_EQ(memo1.parentWidget()->objectName(), "RzGroupBox1");
    EXPECT_EQ(memo2.parentWidget()->objectName(), "RzGroupBox3");
    // Memo1 stays editable because the user may change it before printing; PrintsTheLinesOnA4
    // relies on this.
    EXPECT_FALSE(memo1.isReadOnly());
    EXPECT_TRUE(memo2.isReadOnly());
    for (const QPlainTextEdit* memo : {&memo1, &memo2})
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The glossary is checked by line count and sample lines, so any rewrapping of its text
    // changes these indexes.
    const QStringList glossary = memo2.toPlainText().split(u'\n');
    ASSERT_EQ(glossary.size(), 34);
    EXPECT_EQ(glossary[0], QStringLiteral("嫁娶 ：男娶女嫁，举行结婚大典的吉日 "));
    EXPECT_EQ(glossary[12], QStringLiteral("今社会上多已滥用属阴宅择日时属阴宅须辨别之。 "));
    EXPECT_EQ(glossary[18], QStringLiteral("事(2)新设店铺商行或新厂开幕等事 "));
    EXPECT_EQ(glossary[33], QStringLiteral("挂匾 ：指悬挂招牌或各种匾额"));
    // The almanac's own word for drawing up a deed, as its entries write it.
    EXPECT_EQ(glossary[22], QStringLiteral("立券 ：订立各种契约互相买卖之事 "));
    EXPECT_FALSE(memo2.toPlainText().contains(QStringLiteral("立卷")));
}

TEST_F(Almanac, OpensOnTodaysRow) {
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    // Today's items are selected, so each list opens where today stands.
    for (const auto& [name, text] : {std::pair{"SYear", "2024"}, {"SMonth", "02"}, {"Sday", "10"}}) {
        const QComboBox& box = Child<QComboBox>(w, name);
        EXPECT_EQ(box.currentText(), text) << name;
        // The index must match the listed item, so today's values are selected items and not only
        // edit text.
        EXPECT_EQ(box.currentIndex(), box.findText(text)) << name;
        EXPECT_GE(box.currentIndex(), 0) << name;
    }
    EXPECT_EQ(Summary(w), QStringLiteral("2024-02-10  农历正月初一"));
    EXPECT_EQ(Lines(w), Entry20240210(true));
    // A successful opening produces neither an info message nor an error report.
    EXPECT_TRUE(fake.infos.isEmpty());
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(Almanac, TodayOutsideTheListsIsSetAsTextAndTold) {
    // 2051 is past the last listed year, so the year box has no item for it: the index stays -1
    // while the text still shows the year, and month and day stay zero-padded.
    fake.today = QDate(2051, 3, 5);
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    EXPECT_EQ(Child<QComboBox>(w, "SYear").currentText(), "2051");
    EXPECT_EQ(Child<QComboBox>(w, "SYear").currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>(w, "SMonth").currentText(), "03");
    EXPECT_EQ(Child<QComboBox>(w, "Sday").currentText(), "05");
    // No row is shown, so the summary stays empty and exactly one range message is given.
    EXPECT_EQ(Summary(w), "");
    EXPECT_EQ(fake.infos, QStringList{QStringLiteral("黄历只收录1901年至2050年的日期，请重新选择!")});
}

TEST_F(Almanac, TypedDigitsStayAsTyped) {
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    // Completion acts only in a box that has the focus, as a user's typing does.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const auto& [name, typed] : {std::pair{"SYear", "2010"}, {"SMonth", "5"}, {"Sday", "1"}}) {
        QComboBox& box = Child<QComboBox>(w, name);
        box.lineEdit()->setFocus();
        ASSERT_TRUE(box.lineEdit()->hasFocus()) << name;
        box.clearEditText();
        QTest::keyClicks(box.lineEdit(), QString::fromLatin1(typed));
        // The lists hold "01" to "31", so inline completion could turn "1" into "10". The text
        // must stay exactly as typed.
        EXPECT_EQ(box.currentText(), typed);
    }
    Click(w, "RzBitBtn1");
    // The summary repeats the texts as typed ("2010-5-1"), yet the row stored as 2010-05-01 is
    // found.
    EXPECT_EQ(Summary(w), QStringLiteral("2010-5-1  农历三月十八"));
    EXPECT_EQ(Lines(w).value(0), QStringLiteral("岁次:庚寅年"));
    // Index 16 is the seventeenth line, the last one before the hour lines.
    EXPECT_EQ(Lines(w).value(16), QStringLiteral("忌:诸事不宜"));
}

TEST_F(Almanac, HoursFollowTheCheckBox) {
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    QTest::mouseClick(&Child<QCheckBox>(w, "RzCheckBox1"), Qt::LeftButton);
    ASSERT_FALSE(Child<QCheckBox>(w, "RzCheckBox1").isChecked());
    Click(w, "RzBitBtn1");
    // With the box cleared, the next 测算 click drops the last three lines.
    EXPECT_EQ(Lines(w), Entry20240210(false));
    Child<QCheckBox>(w, "RzCheckBox1").setChecked(true);
    Click(w, "RzBitBtn1");
    EXPECT_EQ(Lines(w), Entry20240210(true));
}

struct BadTexts {
    const char* year;
    const char* month;
    const char* day;
    // char16_t text, so QString::fromUtf16 can take it without depending on the source encoding.
    const char16_t* message;
};
// Each case yields exactly one message. An empty or ASCII-blank field is checked year, month, day
// in turn; other cases are impossible dates (2011 is no leap year), stray characters, or years
// outside 1901 to 2050.
const BadTexts kBadTexts[] = {
    {"", "", "", u"请选择年!"},
    {"  ", "02", "10", u"请选择年!"},
    {"2024", " ", "10", u"请选择月!"},
    {"2024", "02", "", u"请选择日!"},
    {"2011", "02", "29", u"请选择有效的日期!"},
    {"2010", "02", "30", u"请选择有效的日期!"},
    {"2010", "13", "1", u"请选择有效的日期!"},
    {"2010", "5", "1#", u"请选择有效的日期!"},
    {"2010-5", "1", "1", u"请选择有效的日期!"},
    // Blanks that are not ASCII ones (an input method's U+3000, a no-break space) are no
    // part of a date, wherever they stand.
    {"2024", "02", "10\u3000", u"请选择有效的日期!"},
    {"\u30002024", "02", "10", u"请选择有效的日期!"},
    {"2024", "\u00a002", "10", u"请选择有效的日期!"},
    {"2024", "02", "1\u00a00", u"请选择有效的日期!"},
    // Dates the almanac does not hold.
    {"1900", "12", "31", u"黄历只收录1901年至2050年的日期，请重新选择!"},
    {"2051", "01", "01", u"黄历只收录1901年至2050年的日期，请重新选择!"},
    {"1850", "06", "01", u"黄历只收录1901年至2050年的日期，请重新选择!"},
    {"0024", "02", "10", u"请选择有效的日期!"},  // no date literal of the database
};

// Every bad input must leave the entry on show exactly as it was and must never produce an error
// report.
TEST_F(Almanac, BadTextsAreToldAndChangeNothing) {
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    for (const BadTexts& bad : kBadTexts) {
        fake.infos.clear();
        SetTexts(w, bad.year, bad.month, bad.day);
        Click(w, "RzBitBtn1");
        EXPECT_EQ(fake.infos, QStringList{QString::fromUtf16(bad.message)})
            << bad.year << "-" << bad.month << "-" << bad.day;
        EXPECT_EQ(Summary(w), QStringLiteral("2024-02-10  农历正月初一"));
        EXPECT_EQ(Lines(w), Entry20240210(true));
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(Almanac, QueryCommandChecksBeforeOpening) {
    for (const BadTexts& bad : kBadTexts) {
        fake.infos.clear();
        EXPECT_EQ(OpenAlmanacFor(bad.year, bad.month, bad.day, nullptr), nullptr);
        EXPECT_EQ(fake.infos, QStringList{QString::fromUtf16(bad.message)});
    }
    EXPECT_TRUE(AlmanacWindows().empty());

    fake.infos.clear();
    // 2012-02-29 is a leap day, so it passes the checks and finds the third row.
    TFormHuangdao* w = OpenAlmanacFor("2012", "02", "29", nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(CurrentAlmanacWindow(), w);
    EXPECT_EQ(Child<QComboBox>(w, "SYear").currentText(), "2012");  // not today's
    EXPECT_EQ(Summary(w), QStringLiteral("2012-02-29  农历二月初八"));
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(Almanac, DateWithoutRowLeavesTheEntryOnShow) {
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    // 2030-1-1 passes every check but has no row, so nothing changes and no message is given.
    SetTexts(w, "2030", "1", "1");
    Click(w, "RzBitBtn1");
    EXPECT_EQ(Summary(w), QStringLiteral("2024-02-10  农历正月初一"));
    EXPECT_EQ(Lines(w), Entry20240210(true));
    EXPECT_TRUE(fake.infos.isEmpty());
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(Almanac, MissingFileReachesTheErrorReport) {
    std::filesystem::remove(dir.File("VorFile.dll"));
    // The window still opens when the file is missing, with an empty summary and empty lines, and
    // one error is reported.
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    ASSERT_EQ(fake.errors.size(), 1);
    // Said in Chinese first, the file's path after it.
    EXPECT_TRUE(fake.errors[0].startsWith(QStringLiteral("无法读取资料库"))) << fake.errors[0].toStdString();
    EXPECT_TRUE(fake.errors[0].contains("VorFile.dll")) << fake.errors[0].toStdString();
    EXPECT_EQ(Summary(w), "");
    EXPECT_TRUE(Lines(w).isEmpty());

    // The file comes back: the same window finds the row; it goes again: the entry stays.
    MakeSqliteDb(dir.File("VorFile.dll"), AlmanacSql());
    Click(w, "RzBitBtn1");
    EXPECT_EQ(Lines(w), Entry20240210(true));
    // A file that is no database gives a second error report and leaves the last entry shown.
    WriteFile(dir.File("VorFile.dll"), "no database");
    Click(w, "RzBitBtn1");
    EXPECT_EQ(fake.errors.size(), 2);
    EXPECT_EQ(Lines(w), Entry20240210(true));
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(Almanac, MissingColumnsStopAtTheirStep) {
    // Starts from the full table, so `before` holds the 2010-05-01 entry of 17 or 20 lines.
    TFormHuangdao* w = OpenAlmanacFor("2010", "05", "01", nullptr);
    const QStringList before = Lines(w);
    ASSERT_EQ(before.value(0), QStringLiteral("岁次:庚寅年"));

    // Without `nn` nothing changes.
    MakeSqliteDb(dir.File("VorFile.dll"), AlmanacSql("nn"));
    // These texts stay in the boxes, so each later click in this test asks again for 2024-02-10.
    SetTexts(w, "2024", "02", "10");
    Click(w, "RzBitBtn1");
    ASSERT_EQ(fake.errors.size(), 1);
    EXPECT_TRUE(fake.errors[0].contains("nn")) << fake.errors[0].toStdString();
    EXPECT_EQ(Summary(w), QStringLiteral("2010-05-01  农历三月十八"));
    EXPECT_EQ(Lines(w), before);

    // Without `ji` the summary is shown and the lines of the last entry stay whole.
    MakeSqliteDb(dir.File("VorFile.dll"), AlmanacSql("ji"));
    Click(w, "RzBitBtn1");
    ASSERT_EQ(fake.errors.size(), 2);
    EXPECT_TRUE(fake.errors[1].contains("ji")) << fake.errors[1].toStdString();
    EXPECT_EQ(Summary(w), QStringLiteral("2024-02-10  农历正月初一"));
    EXPECT_EQ(Lines(w), before);

    // Without `jishi` the entry ends with its "忌:" line, and no error is told.
    MakeSqliteDb(dir.File("VorFile.dll"), AlmanacSql("jishi"));
    Click(w, "RzBitBtn1");
    EXPECT_EQ(fake.errors.size(), 2);
    EXPECT_EQ(Lines(w), Entry20240210(false));
}

TEST_F(Almanac, PrintsTheLinesOnA4) {
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    Click(w, "RzBitBtn3");
    ASSERT_EQ(fake.printed.size(), 1u);
    // The page says which day it is for: the summary line, then the entry; the header names it too.
    EXPECT_EQ(fake.printed[0].lines,
              QStringList({QStringLiteral("2024-02-10  农历正月初一"), QString()}) + Entry20240210(true));
    // The title is 黄道吉日, two spaces, then the summary text.
    EXPECT_EQ(fake.printed[0].title, QStringLiteral("黄道吉日  2024-02-10  农历正月初一"));
    const PageSettings& page = fake.printed[0].page;
    EXPECT_EQ(page.paper, QPageSize::A4);
    // 12.7 mm is half an inch on every side; header and footer are a quarter inch.
    EXPECT_EQ(page.marginsMm, QMarginsF(12.7, 12.7, 12.7, 12.7));
    EXPECT_DOUBLE_EQ(page.headerMm, 6.35);
    EXPECT_DOUBLE_EQ(page.footerMm, 6.35);
    EXPECT_FALSE(page.landscape);
    EXPECT_EQ(fake.pageSetups, 0);

    // The box is the user's to edit; what it holds is printed.
    Child<QPlainTextEdit>(w, "Memo1").setPlainText(QStringLiteral("宜:嫁娶\n备注"));
    Click(w, "RzBitBtn3");
    ASSERT_EQ(fake.printed.size(), 2u);
    EXPECT_EQ(fake.printed[1].lines, QStringList({QStringLiteral("2024-02-10  农历正月初一"), QString(),
                                                  QStringLiteral("宜:嫁娶"), QStringLiteral("备注")}));
}

TEST_F(Almanac, NothingToPrintPrintsNothing) {
    // No row exists for 2030-01-01, so Memo1 opens empty.
    fake.today = QDate(2030, 1, 1);  // no row: the box stays empty
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    ASSERT_TRUE(Lines(w).isEmpty());
    Click(w, "RzBitBtn3");
    // A box holding only blanks, tabs and line breaks also prints nothing and gives no message.
    Child<QPlainTextEdit>(w, "Memo1").setPlainText(" \n\t\n ");
    Click(w, "RzBitBtn3");
    EXPECT_TRUE(fake.printed.empty());
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(Almanac, EveryOpeningIsANewWindowThatEndsWhenClosed) {
    QPointer<TFormHuangdao> first = OpenAlmanacToday(nullptr);
    QPointer<TFormHuangdao> second = OpenAlmanacToday(nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_EQ(AlmanacWindows().size(), 2u);
    // The current window is the one opened last.
    EXPECT_EQ(CurrentAlmanacWindow(), second.data());

    Click(first, "RzBitBtn2");  // "关闭"
    RunDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    // Closing a window that is not current leaves the current window unchanged.
    EXPECT_EQ(CurrentAlmanacWindow(), second.data());  // closing another window keeps it

    second->close();  // the title bar's close box
    // The current window is cleared as soon as it closes, before its deferred deletion runs.
    EXPECT_EQ(CurrentAlmanacWindow(), nullptr);
    RunDeferredDeletes();
    EXPECT_TRUE(second.isNull());
}

TEST_F(Almanac, WindowEndsWithItsParent) {
    auto parent = std::make_unique<QWidget>();
    parent->show();
    QPointer<TFormHuangdao> w = OpenAlmanacToday(parent.get());
    ASSERT_TRUE(w);
    // Even with a parent, the almanac stays a separate window, and it is deleted together with
    // that parent.
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), parent.get());
    EXPECT_EQ(Lines(w), Entry20240210(true));
    // The parent is reset before TearDown, so the child window is already gone when TearDown runs.
    parent.reset();
    EXPECT_TRUE(w.isNull());
}

// Against the content the build installs beside the program.
class AlmanacContent : public ::testing::Test {
protected:
    FakePlatform fake;
    // The real data beside the program is used, with FakePlatform's default today of 2024-02-10.
    ScopedProgramDir programDir{KELVARO_BIN_DIR};
    void TearDown() override {
        for (TFormHuangdao* w : AlmanacWindows()) delete w;
    }
    // No empty-text check here, because these tests always show an entry.
    QStringList Lines(QWidget* w) { return Child<QPlainTextEdit>(w, "Memo1").toPlainText().split(u'\n'); }
};

TEST_F(AlmanacContent, SpringFestival2024) {
    TFormHuangdao* w = OpenAlmanacToday(nullptr);
    EXPECT_EQ(Child<QLabel>(w, "Label1").text(),
              QStringLiteral("2024-02-10  农历正月初一 甲辰年 丙寅月 甲辰日"));
    // The exact full entry, so any change to the installed data or to the line layout shows up
    // here.
    EXPECT_EQ(Lines(w), QStringList({
                            QStringLiteral("岁次:甲辰年(龙) 丙寅月 甲辰日"),
                            "",
                            QStringLiteral("每日胎神占方:占门栖 房内东"),
                            "",
                            QStringLiteral("五行:覆灯火 满执位"),
                            "",
                            QStringLiteral("冲:冲狗(戊戌) 煞南"),
                            "",
                            QStringLiteral("彭祖百忌:甲不开仓财物耗散 辰不哭泣必主重丧"),
                            "",
                            QStringLiteral("吉神宜趋:守日 天巫 福德 六仪 金堂 金匮"),
                            "",
                            QStringLiteral("宜:嫁娶 开光 求嗣 会亲友 安床 牧养 塑绘 针灸"),
                            "",
                            QStringLiteral("凶神宜忌:厌对 招摇 九空 九坎 九焦 复日"),
                            "",
                            QStringLiteral("忌:入宅 移徙 出火 分居 安香 作灶 开市 交易 立券 安葬 动土 伐木"),
                            "",
                            QStringLiteral("本日吉时如下:"),
                            QStringLiteral("甲子凶 乙丑凶 丙寅吉 丁卯凶 戊辰吉 己巳吉 庚午凶 辛未凶 壬申吉 "
                                           "癸酉吉 甲戌凶 乙亥吉"),
                        }));
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(AlmanacContent, KeyAsTypedFindsTheStoredDate) {
    TFormHuangdao* w = OpenAlmanacFor("2010", "5", "1", nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Child<QLabel>(w, "Label1").text(),
              QStringLiteral("2010-5-1  农历三月十八 庚寅年 庚辰月 辛亥日"));
    EXPECT_EQ(Lines(w).value(0), QStringLiteral("岁次:庚寅年(虎) 庚辰月 辛亥日"));
    EXPECT_EQ(Lines(w).value(16), QStringLiteral("忌:诸事不宜"));
    // 20 lines with the hours box checked; clearing it and clicking again leaves 17.
    EXPECT_EQ(Lines(w).size(), 20);

    Child<QCheckBox>(w, "RzCheckBox1").setChecked(false);
    QTest::mouseClick(&Child<QPushButton>(w, "RzBitBtn1"), Qt::LeftButton);
    EXPECT_EQ(Lines(w).size(), 17);
    EXPECT_EQ(Lines(w).last(), QStringLiteral("忌:诸事不宜"));
    EXPECT_TRUE(fake.errors.isEmpty());
}

// Every text of the window fits its control, with the longest summary of the table on show.
// KELVARO_SHOT_DIR, when set, receives a picture of the window.
TEST_F(AlmanacContent, TextsFitTheirControls) {
    TFormHuangdao* w = OpenAlmanacFor("1903", "06", "25", nullptr);  // 农历闰五月初一: the longest `nn`
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Child<QLabel>(w, "Label1").text(),
              QStringLiteral("1903-06-25  农历闰五月初一 癸卯年 戊午月 甲申日"));
    // Lets pending layout and show events run before geometry and font metrics are read.
    QApplication::processEvents();
    // Each label's text must fit its contents rect in both width and height, and the label must
    // lie inside its parent.
    for (QLabel* label : w->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
            << label->objectName().toStdString();
        EXPECT_GE(label->contentsRect().height(), metrics.height()) << label->objectName().toStdString();
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()))
            << label->objectName().toStdString();
    }
    for (QWidget* control : w->findChildren<QWidget*>()) {
        // Hidden controls, top-level widgets and children without an object name are skipped.
        if (!control->isVisible() || !control->parentWidget() || control->objectName().isEmpty()) continue;
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
            << control->objectName().toStdString();
    }
    const QCheckBox& hours = Child<QCheckBox>(w, "RzCheckBox1");
    EXPECT_GE(hours.width(), hours.sizeHint().width());
    // The check box must end before the 测算 button starts.
    EXPECT_LE(hours.geometry().right(), Child<QPushButton>(w, "RzBitBtn1").x());
    for (const char* name : {"RzBitBtn1", "RzBitBtn3", "RzBitBtn2"}) {
        const QPushButton& button = Child<QPushButton>(w, name);
        // Each caption needs at least 8 pixels of room beyond its text width.
        EXPECT_LE(QFontMetrics(button.font()).horizontalAdvance(button.text()) + 8, button.width()) << name;
    }
    // A picture is saved only when the variable is set and not empty; the directory is created
    // first if needed.
    if (const QByteArray shots = qgetenv("KELVARO_SHOT_DIR"); !shots.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(shots));
        EXPECT_TRUE(w->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("almanac.png")));
    }
}

}  // namespace
