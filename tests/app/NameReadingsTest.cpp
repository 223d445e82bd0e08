/*
 * Drives the main window through its name, birthday and reading controls and checks what lands in
 * the result pane. Each test builds a SQLite content file in a temporary program directory, with
 * readings GBK-encoded and scrambled as the program reads them, then opens the window; the fake
 * platform records beeps, messages, save requests and printing. Helpers type key by key, and other
 * tests send input-method commits, pastes and setText, to show that the name boxes filter every
 * route down to Chinese characters and cap their length. Later tests cover saving and printing,
 * the personality readings, and how the birthday fills the zodiac and star-sign boxes and gives
 * way to them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/ResultPane.h"
#include "app/Unt_Main.h"
#include "numerology/Unscramble.h"
#include "platform/FakePlatform.h"
#include "readings/Personal.h"
#include "store/ConnStr.h"
#include "tests/support/SqliteFixture.h"
#include "text/Gbk.h"

namespace {

// Encodes a reading as the content file stores it: converted to GBK, then scrambled with the
// reading key and round count.
std::string Stored(const char* utf8) { return ScrambleText(Utf8ToGbk(utf8), kReadingKey, kReadingRounds); }

// 张三: 天格 12, 地格 4, 人格 14, 总格 14, 外格 2; three talents 木火火.
class NameReadings : public ::testing::Test {
protected:
    void SetUp() override {
        // bihua gives stroke counts, one row per count, so 张 and 章 share 11; namefx holds readings
        // for 12, 4, 14 and 2, and 14 serves both 人格 and 总格. The blanks around 12's text and the
        // ZZ before 2's text are noise the pane must not show, and the ZZ costs one beep. No
        // sancai row exists for 土金火, which the 王三 case relies on.
        MakeSqliteDb(dir.File("VorFile.dll"),
                     "CREATE TABLE bihua (hanzi TEXT, num TEXT);"
                     "INSERT INTO bihua VALUES ('张章', '11'), ('三', '3'), ('王', '4');"
                     "CREATE TABLE namefx (num TEXT, content TEXT);"
                     "INSERT INTO namefx VALUES ('12', '  " +
                         Stored("天格之读") + "  '), ('4', '" + Stored("地格之读") + "'), ('14', '" +
                         Stored("十四之读") + "'), ('2', 'ZZ" + Stored("外格之读") +
                         "');"
                         "CREATE TABLE sancai (title TEXT, content TEXT);"
                         "INSERT INTO sancai VALUES ('木火火', '" +
                         Stored("三才之读") +
                         "');"
                         "CREATE TABLE ndeq (title TEXT, content TEXT);"
                         "INSERT INTO ndeq VALUES ('白羊座', '<p>第一段</p>\n<p>第二段</p>');");
        window = std::make_unique<TFrmmain>();
        window->show();  // binds the name query to the content file
    }
    // Clears the box and types the text one character at a time. ASCII goes through
    // QTest::keyClick, whose char overload takes one byte; anything else is sent as a press and a
    // release with key code 0 that carry the character as text, so each character passes through
    // the box's key handling as typing would.
    void Type(const char* box, const QString& text) {
        auto* edit = window->findChild<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        // One key a character, as a keyboard (or an input method sending keys) would type it.
        for (QChar c : text) {
            if (c.unicode() < 127) {
                QTest::keyClick(edit, c.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
                QApplication::sendEvent(edit, &release);
            }
        }
    }
    // Clicks the named push button, and fails the test if the window has none.
    void Click(const char* name) {
        auto* b = window->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr);
        b->click();
    }
    QStringList Pane() { return window->Result().Lines(); }

    // Members are built in declaration order: programDir needs dir's path, and the window, made in
    // SetUp and destroyed first, reads from that program directory and reports through the fake
    // platform.
    FakePlatform fake;
    TempDir dir;
    ScopedProgramDir programDir{dir.path().string()};
    std::unique_ptr<TFrmmain> window;
};

TEST_F(NameReadings, NameBoxesTakeChineseOnly) {
    // Letters, digits and the blank are dropped, so only 张 stays, and FSurname follows the box.
    Type("NameA", "a张1 ");
    EXPECT_EQ(window->findChild<QLineEdit*>("NameA")->text(), "张");
    EXPECT_EQ(window->FSurname, "张");
    Type("NameB", "三!");
    EXPECT_EQ(window->FGivenName, "三");
}

// Records the keys that reach a widget, to see which ones the box let go on.
class KeyWitness : public QObject {
public:
    using QObject::QObject;
    // Records each key press and returns false, so the event still reaches the widget it was
    // filtered for.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
    QList<int> keys;
};

TEST_F(NameReadings, NameBoxesLetTheEditingKeysWork) {
    auto* surname = window->findChild<QLineEdit*>("NameA");
    auto* given = window->findChild<QLineEdit*>("NameB");
    Type("NameA", "张");
    surname->setFocus();
    // Tab and Shift+Tab must move focus rather than be swallowed by the box's character filter.
    QTest::keyClick(surname, Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), given);
    QTest::keyClick(given, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->focusWidget(), surname);
    EXPECT_EQ(surname->text(), "张");  // the Tab typed nothing into it

    Type("NameB", "三丰");
    // The standard shortcuts select, copy, cut, undo and paste; the final paste brings back 三丰,
    // which the copy and the cut left on the clipboard.
    QTest::keyClick(given, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(given->selectedText(), "三丰");
    QTest::keyClick(given, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "三丰");
    QTest::keyClick(given, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(given->text(), "");
    QTest::keyClick(given, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(given->text(), "三丰");
    given->clear();
    QTest::keyClick(given, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->FGivenName, "三丰");

    // Escape goes on to the window, as in any edit box.
    KeyWitness witness;
    // Watching the box's parent shows that Escape was passed on rather than consumed.
    given->parentWidget()->installEventFilter(&witness);
    QTest::keyClick(given, Qt::Key_Escape);
    EXPECT_TRUE(witness.keys.contains(Qt::Key_Escape));
}

TEST_F(NameReadings, NameBoxesKeepChineseCharactersHoweverTheyArrive) {
    auto* surname = window->findChild<QLineEdit*>("NameA");
    auto* given = window->findChild<QLineEdit*>("NameB");
    // Committed by an input method.
    QInputMethodEvent commit;
    // The Latin letters of an input-method commit are dropped, just as typed ones are.
    commit.setCommitString(QStringLiteral("Li李"));
    QApplication::sendEvent(surname, &commit);
    EXPECT_EQ(surname->text(), "李");
    EXPECT_EQ(window->FSurname, "李");
    // Pasted.
    QApplication::clipboard()->setText(QStringLiteral("Zhang 张😀三!"));
    given->clear();
    given->paste();
    EXPECT_EQ(given->text(), "张三");
    EXPECT_EQ(window->FGivenName, "张三");
    // Set by the program.
    given->setText(QStringLiteral("Xiao小"));
    EXPECT_EQ(window->FGivenName, "小");
}

TEST_F(NameReadings, NameBoxesHoldWhatTheGridsRead) {
    auto* surname = window->findChild<QLineEdit*>("NameA");
    auto* given = window->findChild<QLineEdit*>("NameB");
    // Pasting more than fits keeps the first characters: two for the surname, three for the given
    // name.
    QApplication::clipboard()->setText(QStringLiteral("上官婉儿"));
    surname->clear();
    surname->paste();
    EXPECT_EQ(window->FSurname, "上官");
    QApplication::clipboard()->setText(QStringLiteral("一二三四"));
    given->clear();
    given->paste();
    EXPECT_EQ(window->FGivenName, "一二三");
    // A full box takes no more typing.
    Type("NameB", "婉儿");
    // Of the two further presses only the first lands: 婉儿 plus 啊 fills the three places, and the
    // second is refused.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("啊"));
    for (int i = 0; i < 2; ++i) QApplication::sendEvent(given, &press);
    EXPECT_EQ(window->FGivenName, "婉儿啊");
}

TEST_F(NameReadings, NameAnalysisWritesTheFiveGrids) {
    Type("NameA", "张");
    Type("NameB", "三");
    Click("btnNameAnalysis");
    // The pane holds 24 lines: a header, the five grid values from the fourth line on, 总格's
    // reading unindented, then one section per grid, each with a heading such as 地格4分析: and its
    // reading indented by four blanks.
    const QStringList lines = Pane();
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines[0], "张三,您的姓名经过系统的分析,结果如下:");
    EXPECT_EQ(lines.mid(3, 5), (QStringList{"天格: 12", "地格: 4", "人格: 14", "总格: 14", "外格: 2"}));
    EXPECT_EQ(lines[10], "十四之读");  // 总格's reading, without indent
    EXPECT_EQ(lines[14], "    天格之读");
    EXPECT_EQ(lines[16], "地格4分析:");
    EXPECT_EQ(lines[17], "    地格之读");
    EXPECT_EQ(lines[19], "人格14分析:");
    EXPECT_EQ(lines[20], "    十四之读");
    EXPECT_EQ(lines[23], "    外格之读");
    EXPECT_EQ(fake.beeps, 1);                                   // the stored text's bad pair "ZZ"
    EXPECT_EQ(window->Result().textCursor().blockNumber(), 1);  // scrolled back to the top
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(NameReadings, ThreeTalents) {
    Type("NameA", "张");
    Type("NameB", "三");
    Click("btnThreeTalents");
    // A reading is a header line, two empty lines, and the reading indented by four blanks.
    EXPECT_EQ(Pane(), (QStringList{"张三,您的三才为木火火,经系统分析如下:", "", "", "    三才之读"}));

    Type("NameA", "王");  // 天格 5, 人格 7, 地格 4: 土金火, not stored
    // A combination with no stored reading writes the fallback line in its place.
    Click("btnThreeTalents");
    EXPECT_EQ(Pane(),
              (QStringList{"王三,您的三才为土金火,经系统分析如下:", "", "", "    无结果,请听下回分解"}));
}

TEST_F(NameReadings, MissingNamesWriteNothing) {
    window->Result().SetLines({"earlier"});
    Type("NameA", "张");
    // With no given name, three talents leaves the earlier pane untouched.
    Click("btnThreeTalents");
    EXPECT_EQ(Pane(), QStringList{"earlier"});
    window->Result().Clear();
    Click("btnNameAnalysis");
    EXPECT_EQ(Pane(), QStringList{QString()});  // only the scroll step ran, on an empty pane
    // A missing name raises no message either.
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(NameReadings, AFailedLookupLeavesThePaneAsItWas) {
    window->Result().SetLines({"earlier"});
    Type("NameA", "张");
    Type("NameB", "三");
    // With the content file gone both lookups fail; each leaves the pane as it was and shows no
    // message.
    std::filesystem::remove(dir.File("VorFile.dll"));
    Click("btnNameAnalysis");
    Click("btnThreeTalents");
    EXPECT_EQ(Pane(), QStringList{"earlier"});
    EXPECT_TRUE(fake.errors.isEmpty());
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(NameReadings, SavedFromTheBarUnderTheSubjectsName) {
    Type("NameA", "张");
    Type("NameB", "三");
    Click("btnThreeTalents");
    // The fake save dialog returns this path, and the program adds .txt to it.
    fake.nextSaveName = QString::fromStdString(dir.File("张三"));
    Click("btnSave");
    ASSERT_EQ(fake.saveRequests.size(), 1u);
    // The name offered to the dialog is the subject's full name.
    EXPECT_EQ(fake.saveRequests[0].suggested, "张三");
    // The file holds the pane in GBK, with CRLF after every line, the last included.
    EXPECT_EQ(ReadFile(dir.File("张三.txt")),
              Utf8ToGbk("张三,您的三才为木火火,经系统分析如下:\r\n\r\n\r\n    三才之读\r\n"));
    Click("btnPrint");
    ASSERT_EQ(fake.printed.size(), 1u);
    EXPECT_EQ(fake.printed[0].lines.last(), "    三才之读");
    EXPECT_EQ(fake.printed[0].title, "张三,您的三才为木火火,经系统分析如下:");  // the reading's first line
}

// Picks a value in the named combo box by its text, and fails the test if the box is missing.
void Choose(TFrmmain& w, const char* box, const char* value) {
    auto* combo = w.findChild<QComboBox*>(box);
    ASSERT_NE(combo, nullptr) << box;
    combo->setCurrentText(QString::fromUtf8(value));
}

TEST_F(NameReadings, PersonalityReadings) {
    Type("NameA", "张");
    Type("NameB", "三");
    Choose(*window, "BloodType", "AB型");
    Click("btnBloodType");
    // The blood-type reading is the text GetBloodTypeText gives, indented like any other reading.
    EXPECT_EQ(Pane(), (QStringList{"张三,您的血型为AB型,经系统分析如下:", "", "",
                                   "    " + QString::fromStdString(GetBloodTypeText("AB型"))}));
    Choose(*window, "ZodiacAnimal", "龙");
    Click("btnZodiac");
    EXPECT_EQ(Pane()[0], "张三,您的生肖为龙,经系统分析如下:");
    EXPECT_EQ(window->Result().textCursor().blockNumber(), 1);  // the zodiac reading scrolls back up
    Choose(*window, "StarSign", "白羊座");
    Click("btnStarSign");
    EXPECT_EQ(Pane()[3], "    " + QString::fromStdString(GetStarSignText("白羊座")));

    // A star-sign article comes from the ndeq row for the chosen sign; its header differs from the
    // star-sign button's, and each <p> paragraph becomes a line without its tags.
    window->Execute(Command{CommandKind::StarSignArticle, 0, {}});
    EXPECT_EQ(Pane(), (QStringList{"张三,您的星座为白羊座...", "", "", "第一段", "第二段"}));
    window->Execute(Command{CommandKind::StarSignArticle,
                            6,
                            {}});  // no such table: the header and the empty lines stay, silently
    EXPECT_EQ(Pane(), (QStringList{"张三,您的星座为白羊座...", "", ""}));
    EXPECT_TRUE(fake.errors.isEmpty());
    EXPECT_TRUE(fake.infos.isEmpty());
}

TEST_F(NameReadings, PersonalityReadingsNeedTheirField) {
    window->Result().SetLines({"earlier"});
    Type("NameA", "张");
    Type("NameB", "三");
    // Without a chosen blood type or star sign, these readings write nothing.
    Click("btnBloodType");
    Click("btnStarSign");
    window->Execute(Command{CommandKind::StarSignArticle, 1, {}});
    EXPECT_EQ(Pane(), QStringList{"earlier"});
    window->Result().Clear();
    Click("btnZodiac");  // still scrolls: an empty pane is left with one empty line
    EXPECT_EQ(Pane(), QStringList{QString()});
}

TEST_F(NameReadings, EveryPlacelessCommandIsOnTheMoreMenu) {
    // The top actions of the More menu are the four groups of the command table, in the table's
    // order.
    auto* more = window->findChild<QMenu*>("commandMenu");
    ASSERT_NE(more, nullptr);
    QStringList groups;
    for (QAction* a : more->actions()) groups << a->text();
    EXPECT_EQ(groups, (QStringList{"系统(&S)", "算命(&C)", "星座(&Z)", "八字与姓名"}));
}

struct BirthdayCase {
    const char* birthday;
    const char* zodiac;
    const char* sign;
};

// The animal turns at the lunar new year, the sign on its own days.
TEST_F(NameReadings, BirthdayFillsZodiacAndStarSign) {
    // Each case types a full date through Type; the animal changes at the lunar new year and so
    // can differ from the Gregorian year, as for 1984-01-20 and 1901-01-01, while the sign follows
    // its fixed day ranges.
    const BirthdayCase cases[] = {
        {"1996-02-18", "猪", "水瓶座"},  // 1995's 除夕, the last day of 水瓶座
        {"1996-02-19", "鼠", "双鱼座"},  // 1996's 正月初一, the first of 双鱼座
        {"2024-02-09", "兔", "水瓶座"}, {"2024-2-10", "龙", "水瓶座"},  {"1984-01-20", "猪", "水瓶座"},
        {"1990-08-22", "马", "狮子座"}, {"1990-08-23", "马", "处女座"}, {"2000-12-21", "龙", "射手座"},
        {"2000-12-22", "龙", "摩羯座"}, {"1901-01-01", "鼠", "摩羯座"},  // still the lunar year 1900
    };
    auto* zodiac = window->findChild<QComboBox*>("ZodiacAnimal");
    auto* sign = window->findChild<QComboBox*>("StarSign");
    ASSERT_TRUE(zodiac && sign);
    for (const BirthdayCase& c : cases) {
        SCOPED_TRACE(c.birthday);
        Type("Birthday", QString::fromUtf8(c.birthday));
        EXPECT_EQ(zodiac->currentText(), QString::fromUtf8(c.zodiac));
        EXPECT_EQ(sign->currentText(), QString::fromUtf8(c.sign));
        EXPECT_EQ(window->FZodiacAnimal, QString::fromUtf8(c.zodiac));
        EXPECT_EQ(window->FStarSign, QString::fromUtf8(c.sign));
    }
    // What is no date of the calendar's years fills nothing, and shows red. (Typed, such a text
    // passes through dates on its way, "1996-02-3" for one, which fill as they come.)
    auto* birthday = window->findChild<QLineEdit*>("Birthday");
    // Set in one step, each text keeps the animal and sign left by the last case, 1901-01-01's 鼠
    // and 摩羯座; the red style shows for every text except the empty one.
    for (const char* text : {"1996-02-30", "2051-03-01", "1996-02", ""}) {
        birthday->setText(QString::fromUtf8(text));
        EXPECT_EQ(birthday->styleSheet().contains("red"), *text != 0) << text;
        EXPECT_EQ(window->FZodiacAnimal, "鼠") << text;
        EXPECT_EQ(window->FStarSign, "摩羯座") << text;
    }
    // The readings read what the birthday filled.
    Type("NameA", "张");
    Type("NameB", "三");
    Type("Birthday", "1996-02-18");
    Click("btnZodiac");
    EXPECT_EQ(Pane()[0], "张三,您的生肖为猪,经系统分析如下:");
}

TEST_F(NameReadings, ABoxChosenAgainstTheBirthdayTakesTheBirthdayOut) {
    auto* birthday = window->findChild<QLineEdit*>("Birthday");
    auto* zodiac = window->findChild<QComboBox*>("ZodiacAnimal");
    auto* sign = window->findChild<QComboBox*>("StarSign");
    ASSERT_TRUE(birthday && zodiac && sign);
    // Without a birthday both boxes are free choices.
    sign->setFocus();
    // With no birthday, the box's own choice sets FStarSign and the birthday stays empty.
    QTest::keyClick(sign, Qt::Key_Down);
    EXPECT_EQ(window->FStarSign, "白羊座");
    EXPECT_TRUE(birthday->text().isEmpty());

    Type("Birthday", "1996-02-19");
    // Choosing the very sign the birthday gave keeps it.
    emit sign->activated(sign->currentIndex());
    EXPECT_EQ(birthday->text(), "1996-02-19");
    // Another animal: the birthday no longer stands, the choice does.
    zodiac->setFocus();
    // Down moves from 鼠 to 牛, which disagrees with the birthday, so the birthday is cleared while
    // the sign it set stays.
    QTest::keyClick(zodiac, Qt::Key_Down);
    EXPECT_EQ(window->FZodiacAnimal, "牛");
    EXPECT_TRUE(birthday->text().isEmpty());
    EXPECT_EQ(window->FStarSign, "双鱼座");

    Type("Birthday", "1996-02-19");
    sign->setFocus();
    // Up from 双鱼座 gives 水瓶座; the birthday is cleared again, and the animal it set, 鼠, stays.
    QTest::keyClick(sign, Qt::Key_Up);
    EXPECT_EQ(window->FStarSign, "水瓶座");
    EXPECT_TRUE(birthday->text().isEmpty());
    EXPECT_EQ(window->FZodiacAnimal, "鼠");
}

}  // namespace
