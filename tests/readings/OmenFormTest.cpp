/*
 * Tests the omen window that ShowOmenWindow builds for a kind and a title. The window has seven
 * tab pages with the tab bar hidden, and only the kind's page is on show, holding the text
 * OmenPageText gives. A legend of the double hours sits below the pages. The entry for the double
 * hour of fake.time is marked, scrolled into view and named in a label beside the legend. Windows
 * are kept as QPointers so TearDown frees only those still alive, and tests call processEvents
 * before checking anything that depends on layout.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/FakePlatform.h"
#include "platform/WindowParts.h"
#include "readings/Omens.h"
#include "readings/UntOnther.h"
#include "tests/readings/WindowTestSupport.h"

namespace {

// Indexed by kind, 0 to 6; each test passes the kind's title as the window title.
const char* kTitles[] = {"打喷嚏占卜吉凶", "面热测吉凶", "心惊测吉凶", "犬吠测吉凶",
                         "眼跳测吉凶",     "耳热测吉凶", "耳鸣测吉凶"};

// Hidden tab pages hide their memos, so this returns only the page on show, and nothing before the
// window is shown.
QList<QPlainTextEdit*> VisiblePages(const QWidget* w) {
    QList<QPlainTextEdit*> shown;
    for (QPlainTextEdit* memo : w->findChildren<QPlainTextEdit*>())
        if (memo->isVisible()) shown << memo;
    return shown;
}

class OmenForm : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& w : opened) delete w.data();
    }
    // Windows given an owner become its children. When the owner, a local of the test, is
    // destroyed first, their QPointers go null and TearDown skips them.
    TFormOnther* Open(int kind, const QString& title, QWidget* owner = nullptr) {
        TFormOnther* w = ShowOmenWindow(title, kind, owner);
        opened << w;
        return w;
    }
    FakePlatform fake;
    QList<QPointer<TFormOnther>> opened;
};

TEST_F(OmenForm, EachKindShowsItsOwnPageOnly) {
    fake.time = QTime(1, 30);  // 丑时: first on the sneezing page, second on the others
    for (int kind = 0; kind < kOmenKinds; ++kind) {
        SCOPED_TRACE(kind);
        TFormOnther* w = Open(kind, QString::fromUtf8(kTitles[kind]));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isWindow());
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(kTitles[kind]));
        EXPECT_EQ(w->size(), QSize(380, 249));
        EXPECT_TRUE(HasOnlyACloseBox(w));
        // ActivePageIndex and the tab widget's current index both equal the kind.
        EXPECT_EQ(w->ActivePageIndex(), kind);

        auto* pages = Named<QTabWidget>(w, "RzPageControl1");
        ASSERT_NE(pages, nullptr);
        // Seven pages named TabSheet1 to TabSheet7 exist whatever the kind.
        ASSERT_EQ(pages->count(), 7);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(pages->widget(k)->objectName(), QStringLiteral("TabSheet%1").arg(k + 1));
        EXPECT_EQ(pages->currentIndex(), kind);
        EXPECT_FALSE(pages->tabBar()->isVisible());  // the page cannot be switched

        const QList<QPlainTextEdit*> shown = VisiblePages(w);
        // Exactly one memo is visible, and it sits on the kind's own page.
        ASSERT_EQ(shown.size(), 1);
        QPlainTextEdit* memo = shown[0];
        EXPECT_EQ(memo->parentWidget(), pages->widget(kind));
        EXPECT_EQ(memo->toPlainText(), QString::fromStdString(OmenPageText(kind)));
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(memo->verticalScrollBar()->value(), 0);  // the hour's entry is in view at the top
        // The page fills the space above the legend.
        EXPECT_LE(pages->geometry().bottom(), Named<QLabel>(w, "RzLabel1")->y());
    }
}

TEST_F(OmenForm, EveryEntryStandsOnOneLine) {
    for (int kind = 0; kind < kOmenKinds; ++kind) {
        TFormOnther* w = Open(kind, QString::fromUtf8(kTitles[kind]));
        // processEvents lets the layout run, so each text block's line count reflects the real
        // width. The empty blocks between entries must also fit on at most one line.
        QApplication::processEvents();
        QPlainTextEdit* memo = VisiblePages(w).value(0);
        ASSERT_NE(memo, nullptr);
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            EXPECT_LE(b.layout()->lineCount(), 1) << kind << " " << b.text().toStdString();
        if (kind == 0) {
            // Twelve entries are more than the page holds: the rest is a scroll away.
            EXPECT_GT(memo->verticalScrollBar()->maximum(), 0);
            SaveShot(w, "omen-sneezing.png");
        }
        if (kind == 6) SaveShot(w, "omen-ringing-ears.png");
        ExpectTextsFit(w);
    }
}

TEST_F(OmenForm, LegendOfTheDoubleHours) {
    TFormOnther* w = Open(3, QString::fromUtf8(kTitles[3]));
    QLabel* legend = Named<QLabel>(w, "RzLabel1");
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->text(), QStringLiteral("说明：\n"
                                             "   子时为23点-1点 丑时为1点-3点 寅时为3点-5点 卯时为5点-7点\n"
                                             "   辰时为7点-9点 巳时为9点-11点 午时11点-13点 未时13点-15点\n"
                                             "   申时15点-17点 酉时17点-19点 戌时19点-21点 亥时为21点-23点"));
    // Navy text, RGB 0, 0, 128, with word wrap on.
    EXPECT_EQ(legend->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(legend->wordWrap());
}

TEST_F(OmenForm, EveryCommandOpensAWindowOfItsOwn) {
    // The owner is shown so that its children's visibility can be tested. Parented windows must
    // stay top-level windows with only a close box.
    QWidget owner;
    owner.show();
    TFormOnther* first = Open(0, QString::fromUtf8(kTitles[0]), &owner);
    TFormOnther* second = Open(0, QString::fromUtf8(kTitles[0]), &owner);
    TFormOnther* third = Open(4, QString::fromUtf8(kTitles[4]), &owner);
    EXPECT_NE(first, second);
    for (TFormOnther* w : {first, second, third}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->parentWidget(), &owner);
        EXPECT_TRUE(HasOnlyACloseBox(w));  // the owner does not take the window's flags away
    }
    EXPECT_EQ(first->windowTitle(), second->windowTitle());
    // LastOmenWindow follows the latest window opened and turns null once that one is closed and
    // deleted, even while older ones stay open.
    EXPECT_EQ(LastOmenWindow(), third);
    EXPECT_TRUE(owner.isEnabled());  // modeless: the main window stays usable

    QPointer<TFormOnther> closed = third;
    third->close();
    RunDeferredDeletes();
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(LastOmenWindow(), nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(fake.infos.isEmpty());
}

// Clock time, kind, the text the mark must cover, and the label expected beside the legend.
struct NowCase {
    QTime time;
    int kind;
    const char* marked;
    const char* now;
};

// The double hour of the clock is marked on the page, in view, and named beside the legend.
TEST_F(OmenForm, CurrentDoubleHourIsMarkedAndInView) {
    const NowCase cases[] = {
        // 23:30 is 子时 already: the last entry of the sneezing page, not 亥时's.
        {QTime(23, 30), 0, "晚上11点-凌晨1点 有人欢朋宴客。", "现在是子时（23点至1点）"},
        {QTime(23, 30), 3, "子时：主夫之人，时争闹画。", "现在是子时（23点至1点）"},
        {QTime(0, 30), 0, "晚上11点-凌晨1点 有人欢朋宴客。", "现在是子时（23点至1点）"},
        {QTime(0, 30), 1, "子时：主有喜事，右主得财。", "现在是子时（23点至1点）"},
        {QTime(11, 0), 0, "中午11点-下午1点 有贵客到来，你会为远方来宾举行宴会。",
         "现在是午时（11点至13点）"},
        {QTime(11, 0), 6, "午时：左主远信，右主亲来。", "现在是午时（11点至13点）"},
        {QTime(10, 59), 5, "已时：主有财物，之事不利。", "现在是巳时（9点至11点）"},
    };
    for (const NowCase& c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString() + " kind " + std::to_string(c.kind));
        fake.time = c.time;
        TFormOnther* w = Open(c.kind, QString::fromUtf8(kTitles[c.kind]));
        QApplication::processEvents();
        QPlainTextEdit* memo = VisiblePages(w).value(0);
        ASSERT_NE(memo, nullptr);
        // Exactly one extra selection carries the mark, in kHighlightColour.
        const QList<QTextEdit::ExtraSelection> marks = memo->extraSelections();
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks[0].cursor.selectedText(), QString::fromUtf8(c.marked));
        EXPECT_EQ(marks[0].format.background().color(), kHighlightColour);

        // Both ends of the marked stretch lie inside the page's visible area.
        QTextCursor end = marks[0].cursor;
        QTextCursor start = end;
        start.setPosition(end.selectionStart());
        end.setPosition(end.selectionEnd());
        EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect(start)))
            << memo->verticalScrollBar()->value();
        EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect(end)))
            << memo->verticalScrollBar()->value();

        QLabel* now = Named<QLabel>(w, "lblNowHour");
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->text(), QString::fromUtf8(c.now));
        EXPECT_TRUE(now->isVisible());
        // On the legend's first line, after "说明：", inside the window.
        QLabel* legend = Named<QLabel>(w, "RzLabel1");
        // The label shares the legend's top and starts past the width of 说明： in the legend's font,
        // so it sits on the heading line without covering it.
        EXPECT_EQ(now->y(), legend->y());
        EXPECT_GE(now->x(),
                  legend->x() + QFontMetrics(legend->font()).horizontalAdvance(QStringLiteral("说明：")));
        ExpectTextsFit(w);
    }
    // The last one at 23:30 needs a scroll: the sneezing page's last entry lies below the fold.
    fake.time = QTime(23, 30);
    // Opened at 23:30 on page 0, the mark falls on the twelfth and last entry, which is below the
    // fold, so the scroll value must have moved from 0.
    TFormOnther* late = Open(0, QString::fromUtf8(kTitles[0]));
    QApplication::processEvents();
    EXPECT_GT(VisiblePages(late).value(0)->verticalScrollBar()->value(), 0);
    SaveShot(late, "omen-sneezing-at-2330.png");
}

// Every page carries the mark, not only the one on show: each names the same double hour.
TEST_F(OmenForm, EveryPageMarksTheSameDoubleHour) {
    fake.time = QTime(15, 10);  // 申时
    TFormOnther* w = Open(2, QString::fromUtf8(kTitles[2]));
    // 15 o'clock lies in 15 to 17, the ninth double hour counting 子时 as 0, hence 8.
    EXPECT_EQ(w->DoubleHour(), 8);
    auto* pages = Named<QTabWidget>(w, "RzPageControl1");
    for (int k = 0; k < kOmenKinds; ++k) {
        // findChild reaches memos on hidden pages too, so each page's mark is checked. Page 0
        // names clock hours; the others start with 申时.
        auto* memo = pages->widget(k)->findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        ASSERT_EQ(memo->extraSelections().size(), 1) << k;
        const QString marked = memo->extraSelections()[0].cursor.selectedText();
        EXPECT_TRUE(k == 0 ? marked.startsWith(QStringLiteral("下午 3点-下午5点"))
                           : marked.startsWith(QStringLiteral("申时")))
            << k << " " << marked.toStdString();
    }
}

TEST_F(OmenForm, KindOutsideTheSevenShowsNoPage) {
    // Kinds -1 and 7 fall outside the seven pages. The window still opens with the given title,
    // but it shows no page and reports index -1.
    for (int kind : {-1, 7}) {
        TFormOnther* w = Open(kind, QStringLiteral("占卜"));
        EXPECT_TRUE(w->isVisible()) << kind;
        EXPECT_EQ(w->ActivePageIndex(), -1) << kind;
        EXPECT_TRUE(VisiblePages(w).isEmpty()) << kind;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("占卜"));
    }
}

}  // namespace
