// The dream book window on a small book: searching as the user types, browsing by category,
// the keyboard alone, the bad queries, printing and saving.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>

#include "platform/FakePlatform.h"
#include "readings/Jiemeng.h"
#include "store/ConnStr.h"
#include "tests/readings/DreamFixture.h"
#include "tests/readings/WindowTestSupport.h"
#include "tests/support/SqliteFixture.h"

namespace {

// Collects the row texts from top to bottom, so comparing with a QStringList checks order as well
// as membership; an empty list gives an empty QStringList.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// Typing character by character, as the input method hands Chinese text to the box (Qt Test's
// keyClicks knows only the keys of ASCII).
void Type(QWidget* box, const QString& text) {
    // Each QChar becomes its own press and release pair carrying only text (key code 0), so the
    // box sees its text change once per character, as it would from an input method.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Each test gets a fresh temporary directory, set as the program directory, holding the fixture
// book as dream.dll. The last test removes or replaces that file to make the book unreadable, so
// that file is what ShowDreamBook opens.
class DreamWindow : public ::testing::Test {
protected:
    void SetUp() override { MakeSqliteDb(dir.File("dream.dll"), kDreamBookSql); }
    // Windows closed during a test have already deleted themselves. Their QPointer is then null
    // and deleting null does nothing, so only windows still open are freed here.
    void TearDown() override {
        for (auto& w : opened) delete w.data();
    }
    // The save hook only records its arguments, so a test can check which pane, suggested name and
    // parent the window passed. EXPECT_NE is used because gtest's ASSERT macros need a function
    // returning void; a null window is still recorded and returned, and callers assert on it
    // themselves.
    TFrmJiemeng* Open(DreamView view) {
        ReadingOutput output;
        output.save = [this](QPlainTextEdit& pane, const QString& suggested, QString&, QWidget* parent) {
            saves.push_back({&pane, suggested, parent});
        };
        TFrmJiemeng* w = ShowDreamBook(view, std::move(output));
        EXPECT_NE(w, nullptr);
        opened << w;
        return w;
    }
    QLineEdit* Key(TFrmJiemeng* w) { return Named<QLineEdit>(w, "edtKey"); }
    QListWidget* Categories(TFrmJiemeng* w) { return Named<QListWidget>(w, "lstCategory"); }
    QListWidget* Subjects(TFrmJiemeng* w) { return Named<QListWidget>(w, "lstSubject"); }
    QPlainTextEdit* Reading(TFrmJiemeng* w) { return Named<QPlainTextEdit>(w, "memReading"); }
    QString Status(TFrmJiemeng* w) { return LabelText(w, "lblStatus"); }
    // First line of the reading, which is the subject's title; an empty reading gives an empty
    // string.
    QString ReadingTitle(TFrmJiemeng* w) { return Reading(w)->toPlainText().section(u'\n', 0, 0); }

    struct Save {
        QPlainTextEdit* pane;
        QString suggested;
        QWidget* parent;
    };
    // Members are built in declaration order: dir must exist before programDir reads its path, and
    // SetUp then writes the book into it.
    FakePlatform fake;
    TempDir dir;
    ScopedProgramDir programDir{dir.path().string()};
    QList<QPointer<TFrmJiemeng>> opened;
    std::vector<Save> saves;
};

TEST_F(DreamWindow, SearchEntryOpensOnTheSearchBox) {
    TFrmJiemeng* w = Open(DreamView::Search);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "FrmJiemeng");
    EXPECT_EQ(w->windowTitle(), "周公解析");
    EXPECT_TRUE(w->isWindow());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(w->View(), DreamView::Search);
    // The search entry puts the focus on the box and selects no category, so the subject list, the
    // reading and the shown id (0 for none) all start empty.
    EXPECT_EQ(w->focusWidget(), Key(w));
    EXPECT_EQ(Items(Categories(w)).join(u','),
              QStringLiteral("人物,身体,动物,自然与天象,饮食,活动,情感与婚恋,物品,其他"));
    EXPECT_EQ(Categories(w)->currentRow(), -1);
    EXPECT_EQ(Subjects(w)->count(), 0);
    EXPECT_TRUE(Reading(w)->toPlainText().isEmpty());
    EXPECT_EQ(w->ShownSubject(), 0);
    EXPECT_TRUE(Status(w).startsWith("输入梦中见到的人、物或事")) << Status(w).toStdString();
    for (const char* name : {"btnPrint", "btnSave", "btnClose"})
        EXPECT_NE(Named<QPushButton>(w, name), nullptr);
    ExpectTextsFit(w);
    EXPECT_TRUE(fake.errors.isEmpty());
}

// The book entry selects the first category, 人物, lists its subjects (ids 1 and 2) and shows the
// first. The reading is the title, a line with category and keywords, an empty line, then the
// content, whose own two newlines keep its empty line.
TEST_F(DreamWindow, BookEntryOpensOnTheCategoryList) {
    TFrmJiemeng* w = Open(DreamView::Categories);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "解梦全书");
    EXPECT_EQ(w->focusWidget(), Categories(w));
    EXPECT_EQ(Categories(w)->currentRow(), 0);
    EXPECT_EQ(Items(Subjects(w)), (QStringList{"梦见母亲", "梦见死去的亲人"}));
    EXPECT_EQ(Subjects(w)->currentRow(), 0);
    EXPECT_EQ(w->ShownSubject(), 1);
    EXPECT_EQ(Reading(w)->toPlainText(),
              "梦见母亲\n分类：人物　　相关：母亲、妈妈、娘\n\n梦见母亲，旧说主家宅平安。\n\n现代解读：思念与"
              "依恋。");
    EXPECT_EQ(Status(w), "人物：共 2 个梦境。");
    ExpectTextsFit(w);
}

// 蛇 matches ids 4 and 5, yet 梦见蛇 (id 5) comes first, so the order is not by id; the first result
// is selected and shown at once. Typing 咬人 after it makes the query 蛇咬人, which only id 4 holds.
TEST_F(DreamWindow, ResultsFollowTheTyping) {
    TFrmJiemeng* w = Open(DreamView::Search);
    Type(Key(w), QStringLiteral("蛇"));
    EXPECT_EQ(Items(Subjects(w)), (QStringList{"梦见蛇", "梦见蛇咬人"}));
    EXPECT_EQ(Subjects(w)->currentRow(), 0);
    EXPECT_EQ(w->ShownSubject(), 5);
    EXPECT_EQ(ReadingTitle(w), "梦见蛇");
    EXPECT_EQ(Status(w), "找到 2 个与“蛇”相关的梦境。");
    Type(Key(w), QStringLiteral("咬人"));
    EXPECT_EQ(Items(Subjects(w)), QStringList{"梦见蛇咬人"});
    EXPECT_EQ(w->ShownSubject(), 4);

    // Typed as the title reads, 梦见 and all.
    Key(w)->clear();
    // Clearing the box empties the list and the reading and sets the shown id back to 0.
    EXPECT_EQ(Subjects(w)->count(), 0);
    EXPECT_EQ(w->ShownSubject(), 0);
    EXPECT_TRUE(Reading(w)->toPlainText().isEmpty());
    Type(Key(w), QStringLiteral("梦见考试"));
    EXPECT_EQ(Items(Subjects(w)), QStringList{"梦见考试"});
    EXPECT_EQ(ReadingTitle(w), "梦见考试");
    // A keyword and a single character.
    Key(w)->setText(QStringLiteral("婚礼"));
    EXPECT_EQ(Items(Subjects(w)), QStringList{"梦见结婚"});
    Key(w)->setText(QStringLiteral("虎"));
    EXPECT_EQ(Items(Subjects(w)), QStringList{"梦见老虎"});
    EXPECT_EQ(Categories(w)->currentRow(), -1);
}

TEST_F(DreamWindow, KeyboardAloneWalksFromTheBoxToTheReading) {
    TFrmJiemeng* w = Open(DreamView::Search);
    Type(Key(w), QStringLiteral("水"));
    // The expected order is ids 10, 9 and 8. Each step below gives the key, then the row and id
    // expected after it, and where the focus must be.
    ASSERT_EQ(Items(Subjects(w)), (QStringList{"梦见水", "梦见喝水", "梦见下雨"}));
    const struct {
        QWidget* target;
        Qt::Key key;
        int row;
        long long shown;
        QWidget* focus;
    } steps[] = {
        {Key(w), Qt::Key_Down, 1, 9, Key(w)},  // the box keeps the focus
        {Key(w), Qt::Key_Down, 2, 8, Key(w)},
        {Key(w), Qt::Key_Down, 2, 8, Key(w)},  // the last stays the last
        {Key(w), Qt::Key_Up, 1, 9, Key(w)},
        {Key(w), Qt::Key_Return, 1, 9, Subjects(w)},
        {Subjects(w), Qt::Key_Down, 2, 8, Subjects(w)},
        {Subjects(w), Qt::Key_Enter, 2, 8, Reading(w)},
        {Reading(w), Qt::Key_Escape, 2, 8, Subjects(w)},
        {Subjects(w), Qt::Key_Left, 2, 8, Key(w)},
    };
    w->activateWindow();
    for (const auto& s : steps) {
        s.target->setFocus();
        QTest::keyClick(s.target, s.key);
        EXPECT_EQ(Subjects(w)->currentRow(), s.row) << s.target->objectName().toStdString() << " " << s.key;
        EXPECT_EQ(w->ShownSubject(), s.shown) << s.key;
        EXPECT_EQ(w->focusWidget(), s.focus) << s.target->objectName().toStdString() << " " << s.key;
    }
    EXPECT_EQ(Key(w)->text(), "水") << "the arrows leave the typed text alone";
    Reading(w)->setFocus();
    // Tab is not taken as text by the reading but moves on to the first button.
    QTest::keyClick(Reading(w), Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), Named<QPushButton>(w, "btnPrint"))
        << "Tab leaves the reading for the buttons";

    // The category list: the arrows change the category, Enter goes on, Left comes back.
    Categories(w)->setFocus();
    // The list had no current row after the search, so the first Down lands on row 0 (人物) and the
    // second on row 1 (身体), whose only subject, id 3, is shown straight away.
    QTest::keyClick(Categories(w), Qt::Key_Down);
    EXPECT_EQ(Categories(w)->currentRow(), 0);
    QTest::keyClick(Categories(w), Qt::Key_Down);
    EXPECT_EQ(Categories(w)->currentRow(), 1);
    EXPECT_EQ(Items(Subjects(w)), QStringList{"梦见掉牙"});
    EXPECT_EQ(w->ShownSubject(), 3);
    QTest::keyClick(Categories(w), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), Subjects(w));
    QTest::keyClick(Subjects(w), Qt::Key_Left);
    EXPECT_EQ(w->focusWidget(), Categories(w));
    QTest::keyClick(Categories(w), Qt::Key_Right);
    EXPECT_EQ(w->focusWidget(), Subjects(w));
}

TEST_F(DreamWindow, CategoryAndSearchReplaceEachOther) {
    TFrmJiemeng* w = Open(DreamView::Search);
    Type(Key(w), QStringLiteral("蛇"));
    // Choosing 动物 clears the box and lists that category's four subjects in id order, 4 to 7,
    // showing id 4.
    Categories(w)->setCurrentRow(2);
    EXPECT_TRUE(Key(w)->text().isEmpty());
    EXPECT_EQ(Items(Subjects(w)), (QStringList{"梦见蛇咬人", "梦见蛇", "梦见龙", "梦见老虎"}));
    EXPECT_EQ(Status(w), "动物：共 4 个梦境。");
    EXPECT_EQ(w->ShownSubject(), 4);
    // Typing again clears both the current row and the selection of the category list.
    Type(Key(w), QStringLiteral("钱"));
    EXPECT_EQ(Categories(w)->currentRow(), -1);
    EXPECT_TRUE(Categories(w)->selectedItems().isEmpty());
    EXPECT_EQ(Items(Subjects(w)), QStringList{"梦见钱"});
}

TEST_F(DreamWindow, NoMatchSaysSoAndOffersTheNearest) {
    TFrmJiemeng* w = Open(DreamView::Search);
    // No subject holds the whole phrase. 梦见飞 (id 11) and 梦见龙 (id 6) are offered, but none is
    // selected, so nothing is shown until Down picks row 0.
    Type(Key(w), QStringLiteral("飞龙在天"));
    EXPECT_EQ(Status(w), "没有找到与“飞龙在天”相关的梦境，以下是相近的梦境。");
    EXPECT_EQ(Items(Subjects(w)), (QStringList{"梦见飞", "梦见龙"}));
    EXPECT_EQ(Subjects(w)->currentRow(), -1) << "a suggestion is offered, not shown";
    EXPECT_EQ(w->ShownSubject(), 0);
    EXPECT_TRUE(Reading(w)->toPlainText().isEmpty());
    QTest::keyClick(Key(w), Qt::Key_Down);
    EXPECT_EQ(w->ShownSubject(), 11);

    // With no near subject the list stays empty, the status asks for other words, and Down or
    // Return have nothing to select or go on to.
    Key(w)->setText(QStringLiteral("UFO"));
    EXPECT_EQ(Status(w), "没有找到与“UFO”相关的梦境，请换个说法再试。");
    EXPECT_EQ(Subjects(w)->count(), 0);
    QTest::keyClick(Key(w), Qt::Key_Down);
    QTest::keyClick(Key(w), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), Key(w)) << "nothing to go on to";
}

TEST_F(DreamWindow, BadQueriesAreHarmless) {
    TFrmJiemeng* w = Open(DreamView::Search);
    const struct {
        QString typed;
        QStringList found;
        const char* status;  // start of the status line; nullptr: not checked
    } cases[] = {
        {"%", {"梦见符号"}, "找到 1 个与“%”相关的梦境"},
        {"_", {"梦见符号"}, nullptr},
        {"'", {"梦见符号"}, nullptr},
        {"\"", {"梦见符号"}, nullptr},
        {"<b>", {"梦见符号"}, "找到 1 个与“<b>”相关的梦境"},
        {"<b>粗体</b>", {}, "没有找到与“<b>粗体</b>”相关的梦境"},
        {"'; drop table jiemeng; --", {}, nullptr},
        // No subject holds it; those holding 蛇 or 水 are near, named ones first.
        {"蛇\" OR \"水", {"梦见蛇", "梦见水", "梦见喝水", "梦见蛇咬人", "梦见下雨"}, "没有找到"},
        {QString(10000, u'蛇'), {"梦见蛇", "梦见蛇咬人"}, "没有找到与“蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇蛇…”"},
        {"   ", {}, "输入梦中见到的人、物或事"},
        {"", {}, "输入梦中见到的人、物或事"},
    };
    // Each case replaces the whole text, so the cases do not build on each other. The wildcard and
    // quote characters match only subject 17, whose keywords hold them. The 10000-character query
    // is cut in the status after twelve characters with an ellipsis.
    for (const auto& c : cases) {
        Key(w)->setText(c.typed);
        EXPECT_EQ(Items(Subjects(w)), c.found) << c.typed.left(20).toStdString();
        if (c.status) {
            EXPECT_TRUE(Status(w).startsWith(QString::fromUtf8(c.status))) << Status(w).toStdString();
        }
    }
    // Plain text format makes the status show a typed <b> literally.
    EXPECT_EQ(Named<QLabel>(w, "lblStatus")->textFormat(), Qt::PlainText)
        << "a typed <b> is shown, not obeyed";
    EXPECT_TRUE(fake.errors.isEmpty());
    EXPECT_TRUE(fake.infos.isEmpty());
    // Row 8 is 其他, the last category; finding subject 17 there shows the table survived the query
    // with drop table in it.
    Categories(w)->setCurrentRow(8);
    EXPECT_EQ(Items(Subjects(w)), QStringList{"梦见符号"}) << "the book is whole";
}

TEST_F(DreamWindow, PrintAndSaveTheReadingShown) {
    TFrmJiemeng* w = Open(DreamView::Search);
    auto* print = Named<QPushButton>(w, "btnPrint");
    auto* save = Named<QPushButton>(w, "btnSave");
    // Without a reading there is nothing to print or save: the buttons wait, and a click does nothing.
    auto expectIdle = [&](const char* when) {
        EXPECT_FALSE(print->isEnabled()) << when;
        EXPECT_FALSE(save->isEnabled()) << when;
        QTest::mouseClick(print, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(fake.printed.empty()) << when;
        EXPECT_TRUE(saves.empty()) << when;
    };
    expectIdle("on opening");
    Key(w)->setText(QStringLiteral("飞龙在天"));
    expectIdle("with suggestions only");
    Key(w)->setText(QStringLiteral("蛇"));
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    Key(w)->clear();
    expectIdle("after the box is cleared");

    Key(w)->setText(QStringLiteral("母亲"));
    // Printing sends the shown title and the reading split into lines, empty lines included.
    QTest::mouseClick(Named<QPushButton>(w, "btnPrint"), Qt::LeftButton);
    ASSERT_EQ(fake.printed.size(), 1u);
    EXPECT_EQ(fake.printed[0].title, "梦见母亲");
    EXPECT_EQ(fake.printed[0].lines,
              (QStringList{"梦见母亲", "分类：人物　　相关：母亲、妈妈、娘", "", "梦见母亲，旧说主家宅平安。",
                           "", "现代解读：思念与依恋。"}));
    EXPECT_EQ(fake.printed[0].page, PageSettings{}) << "the default page when no printing is handed in";
    // Saving hands over the reading pane itself, with the title as the suggested name and the
    // window as parent.
    QTest::mouseClick(Named<QPushButton>(w, "btnSave"), Qt::LeftButton);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].pane, Reading(w));
    EXPECT_EQ(saves[0].suggested, "梦见母亲");
    EXPECT_EQ(saves[0].parent, w);

    QPointer<TFrmJiemeng> gone = w;
    // The window deletes itself on close through a deferred delete, which RunDeferredDeletes
    // carries out.
    QTest::mouseClick(Named<QPushButton>(w, "btnClose"), Qt::LeftButton);
    RunDeferredDeletes();
    EXPECT_TRUE(gone.isNull()) << "closing deletes the window";
}

// Each call makes a new window and leaves the earlier ones open; LastDreamBook gives the latest.
TEST_F(DreamWindow, EveryOpeningIsANewWindow) {
    TFrmJiemeng* first = Open(DreamView::Search);
    TFrmJiemeng* second = Open(DreamView::Categories);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(LastDreamBook(), second);
}

TEST_F(DreamWindow, AnUnreadableBookOpensNothingAndSaysNothing) {
    // A missing book and a file without the jiemeng table both make ShowDreamBook return null for
    // either view. Neither leaves a window behind or a message on the fake.
    std::filesystem::remove(dir.File("dream.dll"));
    for (DreamView view : {DreamView::Search, DreamView::Categories})
        EXPECT_EQ(ShowDreamBook(view, {}), nullptr);
    MakeSqliteDb(dir.File("dream.dll"), "CREATE TABLE shouji (num TEXT);");
    EXPECT_EQ(ShowDreamBook(DreamView::Search, {}), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TFrmJiemeng*>(w), nullptr);
    EXPECT_TRUE(fake.errors.isEmpty());
    EXPECT_TRUE(fake.infos.isEmpty());
}

}  // namespace
