/*
 * Drives the main window TFrmmain through its menus, left-panel buttons and commands. FakePlatform
 * records the messages, print and page-setup jobs, save dialogs, opened addresses, modal showings
 * and navigations that the tests check. Each test builds a fresh window. Menu entries are found by
 * a slash-separated path of captions and fired as a click fires them, after checks that they exist
 * and are enabled. Tests then read the fake's records and the windows the commands opened: tool
 * dialogs kept by kind and rebuilt on each opening, viewers that open a new window every time, the
 * shared result pane, the playlist timer, and the exit routes through the event loop.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "almanac/Jiri.h"
#include "almanac/huangdao.h"
#include "app/ResultPane.h"
#include "app/Unt_Main.h"
#include "platform/FakePlatform.h"
#include "platform/QtPlatform.h"
#include "readings/Jiemeng.h"
#include "store/ConnStr.h"
#include "tests/readings/DreamFixture.h"
#include "tests/support/SqliteFixture.h"
#include "text/Gbk.h"

using namespace std::chrono;

namespace {

// Separators appear as "---", so a menu's layout can be compared as one list of strings.
QStringList MenuCaptions(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return out;
}

// Emits the timer's timeout directly, so the slot runs at once. The test never waits out the
// interval, and a missing timeout signal fails the test.
void Tick(QTimer* timer) { ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection)); }

void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Flattens submenus recursively. Separators and the actions that only hold a submenu are left out,
// so only entries that can be fired are returned.
QList<QAction*> AllEntries(QMenu* menu) {
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
        if (a->menu())
            out += AllEntries(a->menu());
        else if (!a->isSeparator())
            out << a;
    }
    return out;
}

class MainWindow : public ::testing::Test {
protected:
    // fake is declared before window, so it exists when the window is built and is destroyed after
    // it.
    FakePlatform fake;
    std::unique_ptr<TFrmmain> window = std::make_unique<TFrmmain>();

    QAction* Entry(const QString& path) {
        QAction* a = window->FindMenuAction(path);
        // A missing path is reported with its text, but a null is still returned. Callers that
        // need the entry use ASSERT on the result.
        EXPECT_NE(a, nullptr) << path.toStdString();
        return a;
    }
    // Fires an entry the way a click does, after checking it exists and is enabled.
    void Trigger(const QString& path) {
        QAction* a = Entry(path);
        ASSERT_NE(a, nullptr);
        // A disabled action would ignore trigger(), so the enabled check keeps such a test from
        // passing silently.
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    }
    template <typename T>
    T* Child(const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool NothingHappened() const {
        // True only when all five of the fake's records are empty: no message, error, modal
        // window, opened address or print job.
        return fake.infos.isEmpty() && fake.errors.isEmpty() && fake.modalShown.isEmpty() &&
               fake.openedAddresses.isEmpty() && fake.printed.empty();
    }
};

TEST_F(MainWindow, CaptionSizeAndFrame) {
    EXPECT_EQ(window->windowTitle(), "Kelvaro");
    // Equal minimum and maximum sizes pin the window's size.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // fixed: cannot be resized
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->menuBar()->height(), 22);
}

TEST_F(MainWindow, MenuBarHoldsEightMenusInOrder) {
    EXPECT_EQ(MenuCaptions(window->menuBar()->actions()),
              (QStringList{"系统(&X)", "阳宅(&F)", "阴宅(&Y)", "家居(&J)", "运用(&Y)", "吉日(&D)", "工具(&Q)",
                           "帮助(&H)"}));
    EXPECT_EQ(MenuCaptions(Entry("帮助(&H)")->menu()->actions()),
              (QStringList{"客户服务", "给我们发邮件", "公司主页", "关于系统", "---", "软件升级"}));
    EXPECT_EQ(Entry("工具(&Q)/万年历法")->objectName(), "dxBarButton43");
    EXPECT_EQ(Entry("吉日(&D)/黄道吉日")->objectName(), "dxBarButton171");
}

TEST_F(MainWindow, CreationUnbindsEntriesWhoseHintBeginsWithF) {
    int unbound = 0, bound = 0;
    for (int m = 1; m <= 4; ++m) {
        // Menus 1 to 4 are 阳宅 through 运用. The system menu and the later menus are not counted.
        for (QAction* a : AllEntries(window->menuBar()->actions()[m]->menu())) {
            const QString hint = a->property("hint").toString().trimmed();
            // The check is case-sensitive. A hint such as "f493" does not count here, yet that
            // entry is still expected unbound below.
            if (hint.startsWith('F')) {
                ++unbound;
                EXPECT_FALSE(a->property("bound").toBool()) << a->text().toStdString();
            }
            if (a->property("bound").toBool()) ++bound;
        }
    }
    EXPECT_EQ(unbound, 511);
    EXPECT_EQ(bound, 31);  // the catalogue's article and illustrated entries keep their action
    EXPECT_TRUE(Entry("运用(&Y)/风水常识/风水常识")->property("bound").toBool());
    EXPECT_TRUE(Entry("运用(&Y)/风水布局/财神摆放指南 [图]")->property("bound").toBool());
    EXPECT_FALSE(Entry("运用(&Y)/风水秘术/三合之龙水相配立向秘法")->property("bound").toBool());  // "f493"
    // An entry whose hint does not start with F can also be unbound.
    EXPECT_FALSE(Entry("阳宅(&F)/住宅风水/财位的五宜和六忌")->property("bound").toBool());        // "19"
}

TEST_F(MainWindow, EntriesThatDoNothing) {
    window->show();
    for (const char* path : {"阳宅(&F)/住宅风水/大门布局禁忌", "阴宅(&Y)/公墓风水/公墓之中巧点穴",
                             "阴宅(&Y)/寻龙点穴/公墓之中巧点穴", "运用(&Y)/风水秘术/三合之龙水相配立向秘法",
                             "阳宅(&F)/住宅风水/财位的五宜和六忌"}) {
        Trigger(QString::fromUtf8(path));
    }
    QApplication::processEvents();
    // Firing an unbound entry leaves every one of the fake's records empty.
    EXPECT_TRUE(NothingHappened());
    const auto windows = QApplication::topLevelWidgets();
    // Only the main window is visible, so no unbound entry opened a window.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }), 1);
}

TEST_F(MainWindow, LeftPanelButtonsInTheirRows) {
    const char* expected[][2] = {
        {"黄道吉日", "本日吉日"},     {"开市吉日", "交易吉日"},     {"嫁娶吉日", "入宅吉日"},
        {"入学吉日", "纳财吉日"},     {"订盟吉日", "安门吉日"},     {"出行吉日", "开光吉日"},
        {"求嗣吉日", "祈福吉日"},     {"破土吉日", "祭祀吉日"},     {"安葬吉日", "周公解析"},
        {"解梦全书", "打喷嚏占卜"},   {"面热测占卜", "心惊测占卜"}, {"犬吠测占卜", "眼跳测占卜"},
        {"耳热测占卜", "耳鸣测占卜"}, {"手机分析", "QQ号码分析"},   {"数字分析", "网名分析"},
        {"生男生女", "万年历法"}};
    QWidget* panel = Child<QWidget>("RzPanel2Inner");
    ASSERT_NE(panel, nullptr);
    const auto buttons = panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    // Only the panel's direct children are counted, so buttons nested in other panels are left
    // out.
    ASSERT_EQ(buttons.size(), 32);
    for (QPushButton* b : buttons) {
        EXPECT_EQ(b->size(), QSize(80, 22));
        // Rows start at y 5 and step by 27. For example, y 32 is row 1 and y 59 is row 2. The left
        // column is at x 5 and the right one at x 91.
        const int row = (b->y() - 5) / 27, column = b->x() == 5 ? 0 : 1;
        // Any y off that 27-pixel grid fails, even if it rounds to the right row.
        EXPECT_EQ((b->y() - 5) % 27, 0);
        EXPECT_TRUE(b->x() == 5 || b->x() == 91);
        ASSERT_LT(row, 16);
        EXPECT_EQ(b->text(), QString::fromUtf8(expected[row][column]));
    }
    EXPECT_EQ(Child<QPushButton>("RzButton2")->text(), "黄道吉日");
    EXPECT_EQ(Child<QPushButton>("RzButton3")->text(), "本日吉日");
    EXPECT_EQ(Child<QPushButton>("RzButton78")->text(), "万年历法");
}

TEST_F(MainWindow, TopPanel) {
    auto* year = Child<QComboBox>("SYear");
    ASSERT_NE(year, nullptr);
    // The years the almanac holds.
    EXPECT_EQ(year->count(), 150);
    EXPECT_EQ(year->itemText(0), "1901");
    EXPECT_EQ(year->itemText(149), "2050");
    // The year box is editable, so a year outside the list can still be typed; a later test relies
    // on this.
    EXPECT_TRUE(year->isEditable());
    EXPECT_EQ(Child<QComboBox>("SMonth")->itemText(0), "01");
    EXPECT_EQ(Child<QComboBox>("SMonth")->count(), 12);
    EXPECT_EQ(Child<QComboBox>("Sday")->itemText(30), "31");
    EXPECT_EQ(Child<QPushButton>("RzButton57")->text(), "查询");
    for (auto [name, caption] : {std::pair{"RzButton58", "客户服务"},
                                 {"RzButton59", "软件主页"},
                                 {"RzButton60", "QQ对话"},
                                 {"RzButton61", "退出软件"}}) {
        EXPECT_EQ(Child<QPushButton>(name)->text(), QString::fromUtf8(caption));
        EXPECT_EQ(Child<QPushButton>(name)->size(), QSize(62, 20));
    }
}

TEST_F(MainWindow, TopPanelRowOneStandsAtNineteenToTwentyFour) {
    QWidget* top = Child<QWidget>("RzPanel1");
    ASSERT_NE(top, nullptr);
    QList<QWidget*> row1;
    for (const char* name : {"SYear", "SMonth", "Sday", "RzButton57"}) row1 << Child<QWidget>(name);
    for (QLabel* label : top->findChildren<QLabel*>())
        if (QStringList{"选择黄历：", "年", "月", "日"}.contains(label->text())) row1 << label;
    ASSERT_EQ(row1.size(), 8);
    for (QWidget* w : row1) {
        EXPECT_GE(w->y(), 19) << w->objectName().toStdString();
        EXPECT_LE(w->y(), 24) << w->objectName().toStdString();
    }
}

// The command menu belongs to the central area around the result pane; a right click on
// the pane offers nothing, and the pane still selects and copies.
TEST_F(MainWindow, RightClickOnTheResultPaneOpensNoCommandMenu) {
    window->show();
    auto* menu = window->findChild<QMenu*>(QStringLiteral("commandMenu"));
    ASSERT_NE(menu, nullptr);
    ResultPane& pane = window->Result();
    pane.SetLines({"张三,您的血型为A型,经系统分析如下:", "", "", "    读数"});
    ASSERT_TRUE(pane.isVisible());

    // Sends a mouse-reason context-menu event straight to the widget, then processes events, so
    // any popup it opens would be showing when checked.
    auto rightClick = [](QWidget* target) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                target->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
    };
    rightClick(pane.viewport());
    EXPECT_FALSE(menu->isVisible());
    // No popup of any kind is active, not only the command menu.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    pane.selectAll();
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C in the pane puts its selected text on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), pane.toPlainText());

    rightClick(Child<QWidget>("RzPanel3"));  // the area around the pane keeps its menu
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(MainWindow, PrintingTheResultPane) {
    // Runs a command directly with a zero argument and no extra data, without going through a
    // menu.
    auto run = [this](CommandKind kind) { window->Execute(Command{kind, 0, {}}); };
    run(CommandKind::PrintResult);  // an empty pane: said, not printed
    EXPECT_TRUE(fake.printed.empty());
    EXPECT_EQ(fake.infos, QStringList{"没有可打印的内容。"});

    const QStringList reading{"", "张三,您的生肖为鼠,经系统分析如下:", "", "", "    读数"};
    window->Result().SetLines(reading);
    PageSettings a4;
    a4.paper = QPageSize::A4;
    a4.pagesPerSheet = 2;
    // pageSetupAnswer is what the fake page-setup dialog hands back as if the user had confirmed
    // it.
    fake.pageSetupAnswer = a4;
    run(CommandKind::PrintSetup);
    ASSERT_EQ(fake.pageSetupJobs.size(), 1u);
    EXPECT_EQ(fake.pageSetupJobs[0].lines, reading);
    EXPECT_EQ(fake.pageSetupJobs[0].page, PageSettings{});  // Letter at first
    run(CommandKind::PrintResult);
    ASSERT_EQ(fake.printed.size(), 1u);
    EXPECT_EQ(fake.printed[0].lines, reading);
    EXPECT_EQ(fake.printed[0].page, a4);  // what the setup kept, pages per sheet included
    // The title is the first non-empty line. The leading empty line is skipped, so it is the
    // greeting line.
    EXPECT_EQ(fake.printed[0].title, "张三,您的生肖为鼠,经系统分析如下:");
}

TEST_F(MainWindow, ShowFillsEmptyDateBoxesWithToday) {
    fake.today = QDate(2031, 3, 5);
    window->show();
    // Today's items are selected, so each list opens where today stands.
    for (const auto& [name, text] : {std::pair{"SYear", "2031"}, {"SMonth", "03"}, {"Sday", "05"}}) {
        EXPECT_EQ(Child<QComboBox>(name)->currentText(), text) << name;
        EXPECT_EQ(Child<QComboBox>(name)->currentIndex(), Child<QComboBox>(name)->findText(text)) << name;
    }
    // 2031 is 130 years past 1901, the first item, so the year box selects item 130.
    EXPECT_EQ(Child<QComboBox>("SYear")->currentIndex(), 130);
    EXPECT_EQ(window->NameQuery().ConnectionString(), GetFileConnStr());
}

TEST_F(MainWindow, ShowSetsAYearOutsideTheListAsText) {
    fake.today = QDate(2051, 3, 5);
    window->show();
    EXPECT_EQ(Child<QComboBox>("SYear")->currentText(), "2051");
    // 2051 is not in the list, so it becomes the edit text with no item selected.
    EXPECT_EQ(Child<QComboBox>("SYear")->currentIndex(), -1);
}

TEST_F(MainWindow, ShowKeepsTextAlreadyPresent) {
    fake.today = QDate(2024, 2, 10);
    Child<QComboBox>("SYear")->setEditText("2012");
    Child<QComboBox>("Sday")->setEditText("  ");  // blanks count as empty
    window->show();
    EXPECT_EQ(Child<QComboBox>("SYear")->currentText(), "2012");
    EXPECT_EQ(Child<QComboBox>("SMonth")->currentText(), "02");
    // Only the empty and blank boxes take today's month and day. The typed year stays.
    EXPECT_EQ(Child<QComboBox>("Sday")->currentText(), "10");
}

TEST_F(MainWindow, HelpCommands) {
    Trigger("帮助(&H)/软件升级");
    EXPECT_EQ(fake.infos, QStringList{"感谢你的使用,软件是最新版无需升级!"});
    Trigger("帮助(&H)/给我们发邮件");
    Trigger("帮助(&H)/公司主页");
    Child<QPushButton>("RzButton59")->click();
    Child<QPushButton>("RzButton60")->click();
    // The addresses come in order: mail link, home page from the menu, home page from the button,
    // chat link.
    ASSERT_EQ(fake.openedAddresses.size(), 4);
    EXPECT_TRUE(fake.openedAddresses[0].startsWith("mailto:"));
    EXPECT_EQ(fake.openedAddresses[1], fake.openedAddresses[2]);  // the button opens the same home page
    EXPECT_TRUE(fake.openedAddresses[3].contains("/msgrd?V=1&Uin="));
    // The end of the chat link is compared literally.
    EXPECT_TRUE(fake.openedAddresses[3].endsWith("&Site=????&Menu=yes"));
}

TEST_F(MainWindow, AModalToolIsFreshAtEveryOpening) {
    Trigger("帮助(&H)/关于系统");
    QDialog* first = window->ToolWindow(CommandKind::About);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "关于系统");
    first->setProperty("seen", true);
    QPointer<QDialog> old(first);
    Trigger("帮助(&H)/关于系统");
    EXPECT_TRUE(old.isNull());  // the earlier window was destroyed
    ASSERT_NE(window->ToolWindow(CommandKind::About), nullptr);
    // The property set on the first dialog is absent, so this is a new object and not the old one
    // reused.
    EXPECT_FALSE(window->ToolWindow(CommandKind::About)->property("seen").isValid());
    // The fake records every modal showing, here one for each opening.
    EXPECT_EQ(fake.modalShown.size(), 2);

    Child<QPushButton>("RzButton58")->click();
    ASSERT_NE(window->ToolWindow(CommandKind::CustomerService), nullptr);
    EXPECT_EQ(window->ToolWindow(CommandKind::CustomerService)->windowTitle(), "客户服务");
}

TEST_F(MainWindow, ToolCommandsOpenTheirWindows) {
    struct Case {
        const char* menu;    // menu-bar entry
        const char* button;  // left-panel button with the same command
        CommandKind kind;
        const char* objectName;
        const char* title;
    } cases[] = {
        {"工具(&Q)/万年历法", "RzButton78", CommandKind::Calendar, "FRM_Date", "Tesmo日历"},
        {"工具(&Q)/QQ号码分析", "RzButton29", CommandKind::QQ, "FrmQQhm", "QQ号码测试"},
        {"工具(&Q)/更多数字分析", "RzButton30", CommandKind::AnyNumber, "Frm_onther", "任意号码分析"},
        {"工具(&Q)/手机号码分析", "RzButton28", CommandKind::Mobile, "Frm_SJcs", "手机号码测算"},
        {"工具(&Q)/网名分析", "RzButton31", CommandKind::NetName, "FrmWangming", "网名与性格"},
        {"工具(&Q)/生男生女", "RzButton32", CommandKind::BabySex, "Frm_NanNv", "生男生女"},
    };
    window->show();
    for (const Case& c : cases) {
        Trigger(QString::fromUtf8(c.menu));
        QPointer<QDialog> first = window->ToolWindow(c.kind);
        ASSERT_FALSE(first.isNull()) << c.menu;
        EXPECT_EQ(first->objectName(), c.objectName);
        EXPECT_EQ(first->windowTitle(), QString::fromUtf8(c.title));
        // fake.modalShown keeps object names, so its last entry shows which dialog was run
        // modally.
        EXPECT_EQ(fake.modalShown.last(), c.objectName);
        first->close();  // closing destroys the window and clears the slot
        QApplication::processEvents();
        EXPECT_TRUE(first.isNull()) << c.menu;
        EXPECT_EQ(window->ToolWindow(c.kind), nullptr) << c.menu;
        Child<QPushButton>(c.button)->click();  // a second opening shows a fresh window
        ASSERT_NE(window->ToolWindow(c.kind), nullptr) << c.button;
        EXPECT_EQ(window->ToolWindow(c.kind)->objectName(), c.objectName);
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(MainWindow, ViewersOpenANewWindowEachTime) {
    ScopedProgramDir content(KELVARO_BIN_DIR);  // the built content files
    window->show();
    auto visible = [](const char* objectName) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == objectName) ++n;
        return n;
    };
    const char* omenTitles[] = {"打喷嚏占卜吉凶", "面热测吉凶", "心惊测吉凶", "犬吠测吉凶",
                                "眼跳测吉凶",     "耳热测吉凶", "耳鸣测吉凶"};
    const char* omenEntries[] = {"打喷嚏占卜", "面热测占卜", "心惊测占卜", "犬吠测占卜",
                                 "眼跳测占卜", "耳热测占卜", "耳鸣测占卜"};
    // Each omen entry opens a visible window whose title names that omen.
    for (int kind = 0; kind < 7; ++kind) {
        Trigger(QString("工具(&Q)/") + QString::fromUtf8(omenEntries[kind]));
        QWidget* omen = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QString::fromUtf8(omenTitles[kind])) omen = w;
        ASSERT_NE(omen, nullptr) << omenTitles[kind];
    }
    Child<QPushButton>("RzButton21")->click();  // the left panel's 打喷嚏占卜 opens another
    // All omen viewers share one object name: seven from the menu plus one from the button makes
    // eight windows.
    EXPECT_EQ(visible("FormOnther"), 8);

    Trigger("吉日(&D)/黄道吉日");
    Child<QPushButton>("RzButton2")->click();
    Child<QPushButton>("RzButton3")->click();
    // The menu entry and two buttons each open their own almanac window.
    EXPECT_EQ(visible("FormHuangdao"), 3);

    Trigger("工具(&Q)/造命(&P)/命自我立");
    Trigger("工具(&Q)/造命(&P)/百忍歌");
    EXPECT_EQ(visible("FrmNote"), 2);
    EXPECT_TRUE(fake.errors.isEmpty());
}

// "周公解析" opens the dream book on its search box, "解梦全书" on its category list, from
// the menu and the left panel alike; each opening is a new window.
TEST_F(MainWindow, DreamEntriesOpenTheDreamBookInTheirView) {
    TempDir dir;
    // Builds a dream database in the temporary folder, and the program folder points there, so
    // only this fixture's content is read.
    MakeSqliteDb(dir.File("dream.dll"), kDreamBookSql);
    ScopedProgramDir content(dir.path().string());
    window->show();
    const struct {
        const char* menu;
        const char* button;
        DreamView view;
        const char* title;
        const char* focus;
    } cases[] = {
        {"工具(&Q)/周公解析", "RzButton19", DreamView::Search, "周公解析", "edtKey"},
        {"工具(&Q)/解梦全书", "RzButton20", DreamView::Categories, "解梦全书", "lstCategory"},
    };
    std::set<TFrmJiemeng*> opened;
    for (const auto& c : cases) {
        for (bool byMenu : {true, false}) {
            // LastDreamBook names the most recent dream window. Comparing it before and after
            // proves each opening made a new one.
            TFrmJiemeng* before = LastDreamBook();
            if (byMenu)
                Trigger(QString::fromUtf8(c.menu));
            else
                Child<QPushButton>(c.button)->click();
            TFrmJiemeng* w = LastDreamBook();
            ASSERT_NE(w, nullptr) << c.menu;
            EXPECT_NE(w, before) << c.menu << " opens a new window";
            opened.insert(w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->View(), c.view);
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
            ASSERT_NE(w->focusWidget(), nullptr);
            EXPECT_EQ(w->focusWidget()->objectName(), c.focus) << (byMenu ? c.menu : c.button);
        }
    }
    // Two entries, each opened two ways, give four different windows.
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_TRUE(fake.errors.isEmpty());
    // The dream windows are deleted here so they do not stay open into later tests.
    for (TFrmJiemeng* w : opened) delete w;
}

// "打印" and "保存" of the dream book are the result pane's: the page set up for results, the
// subject as the suggested name, the reading as a GBK file with CR LF line ends.
TEST_F(MainWindow, DreamReadingPrintsAndSavesAsAResult) {
    TempDir dir;
    MakeSqliteDb(dir.File("dream.dll"), kDreamBookSql);
    ScopedProgramDir content(dir.path().string());
    window->show();
    Child<QPushButton>("RzButton19")->click();
    // The unique_ptr owns the dream window and deletes it when the test ends.
    std::unique_ptr<TFrmJiemeng> w(LastDreamBook());
    ASSERT_NE(w, nullptr);
    // Typing the related word 妈妈 selects the entry 梦见母亲, whose subject then names the file and the
    // print job.
    w->findChild<QLineEdit*>("edtKey")->setText(QStringLiteral("妈妈"));
    fake.nextSaveName = QString::fromStdString(dir.File("梦"));
    w->findChild<QPushButton*>("btnSave")->click();
    ASSERT_EQ(fake.saveRequests.size(), 1u);
    EXPECT_EQ(fake.saveRequests[0].suggested, "梦见母亲");
    EXPECT_EQ(fake.saveRequests[0].filter, "文本文件|*.txt");
    // The file holds the subject, a category line using full-width spaces, blank separator lines
    // and the readings, each line ending in CR LF, encoded as GBK.
    EXPECT_EQ(
        ReadFile(dir.File("梦.txt")),
        Utf8ToGbk("梦见母亲\r\n分类：人物　　相关：母亲、妈妈、娘\r\n\r\n梦见母亲，旧说主家宅平安。\r\n\r\n"
                  "现代解读：思念与依恋。\r\n"));

    PageSettings landscape;
    landscape.landscape = true;
    landscape.paper = QPageSize::A4;
    fake.pageSetupAnswer = landscape;
    // The page set up on the main window is the one the dream book prints with.
    window->Execute(Command{CommandKind::PrintSetup, 0, {}});
    w->findChild<QPushButton*>("btnPrint")->click();
    ASSERT_EQ(fake.printed.size(), 1u);
    EXPECT_EQ(fake.printed[0].page, landscape);
    EXPECT_EQ(fake.printed[0].title, "梦见母亲");
    EXPECT_EQ(fake.printed[0].lines.first(), "梦见母亲");
    EXPECT_EQ(fake.printed[0].lines.last(), "现代解读：思念与依恋。");
}

TEST_F(MainWindow, SixteenEntriesOpenTheGoodDayFinder) {
    ScopedProgramDir content(KELVARO_BIN_DIR);  // the built content files
    window->show();
    auto countLine = [](TFrmJiri* finder) {
        return finder->findChild<QLabel*>(QStringLiteral("LblCount"))->text();
    };

    // "吉日查询": the finder with no activity chosen and nothing looked up.
    Trigger("吉日(&D)/吉日查询");
    QPointer<TFrmJiri> finder = CurrentGoodDaysWindow();
    ASSERT_FALSE(finder.isNull());
    EXPECT_TRUE(finder->isVisible());
    EXPECT_EQ(finder->Activity(), "");
    EXPECT_EQ(countLine(finder), "");
    EXPECT_TRUE(fake.infos.isEmpty());

    for (size_t i = 0; i < kGoodDayActivities.size(); ++i) {
        const QString activity = QString::fromUtf8(kGoodDayActivities[i]);
        SCOPED_TRACE(activity.toStdString());
        // The menu entry brings the open finder forward with its activity, listed at once.
        Trigger("吉日(&D)/" + activity + "吉日");
        EXPECT_EQ(CurrentGoodDaysWindow(), finder.data());
        EXPECT_EQ(finder->Activity(), activity);
        // GoodDayCountLine builds the expected line for the default range that starts on the
        // fake's today.
        EXPECT_EQ(countLine(finder),
                  QString::fromStdString(GoodDayCountLine(kGoodDayActivities[i], 2024y / 2 / 10,
                                                          2024y / 5 / 9, finder->Days().size())));
        const size_t listed = finder->Days().size();
        finder->close();
        RunDeferredDeletes();
        // Closing the finder destroys it, so the button below must open a new one.
        ASSERT_TRUE(finder.isNull());

        // The left panel's button opens a new one the same way.
        Child<QPushButton>(("RzButton" + std::to_string(4 + i)).c_str())->click();
        finder = CurrentGoodDaysWindow();
        ASSERT_FALSE(finder.isNull());
        EXPECT_EQ(finder->Activity(), activity);
        // The new finder lists the same number of days as the menu-opened one, so both routes run
        // the same query.
        EXPECT_EQ(finder->Days().size(), listed);
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(MainWindow, DoubleClickInTheCalendarOpensThatDaysAlmanac) {
    ScopedProgramDir content(KELVARO_BIN_DIR);
    window->show();
    Child<QPushButton>("RzButton78")->click();
    QPointer<QDialog> calendar = window->ToolWindow(CommandKind::Calendar);
    ASSERT_FALSE(calendar.isNull());
    auto* cell = calendar->findChild<QLabel*>(QStringLiteral("DayCell20"));  // 16 February 2024
    ASSERT_NE(cell, nullptr);
    // A double-click on the day cell opens the almanac for that day with its year, month and day
    // boxes set.
    QTest::mouseDClick(cell, Qt::LeftButton);

    TFormHuangdao* almanac = CurrentAlmanacWindow();
    ASSERT_NE(almanac, nullptr);
    EXPECT_TRUE(almanac->isVisible());
    EXPECT_EQ(almanac->findChild<QComboBox*>(QStringLiteral("SYear"))->currentText(), "2024");
    EXPECT_EQ(almanac->findChild<QComboBox*>(QStringLiteral("SMonth"))->currentText(), "02");
    EXPECT_EQ(almanac->findChild<QComboBox*>(QStringLiteral("Sday"))->currentText(), "16");
    EXPECT_TRUE(
        almanac->findChild<QLabel*>(QStringLiteral("Label1"))->text().startsWith("2024-02-16  农历正月初七"));
    RunDeferredDeletes();
    // The calendar closes after opening the almanac. Once deferred deletions run, it is freed.
    EXPECT_TRUE(calendar.isNull());  // closed, and freed as a closed tool is
    EXPECT_TRUE(fake.errors.isEmpty());
}

TEST_F(MainWindow, ARealModalRunUntilClosedAndIsThenGone) {
    QtModal modal;  // the real exec() of the program
    Services services = Sys();
    services.modal = &modal;
    // The scope swaps in the real modal service while this test runs.
    ServicesScope scope(services);
    window->show();
    QPointer<QDialog> seen;
    // A zero-delay timer fires from inside the dialog's own event loop, so it can find the active
    // modal window and close it.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (seen) seen->close();
    });
    QTimer guard;
    guard.setSingleShot(true);
    // The guard closes whatever modal window is still open after five seconds, so a hang ends the
    // test rather than the run.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guard.start(5000);
    Trigger("帮助(&H)/关于系统");  // returns once the window closed
    // A still-active guard shows that the zero-delay timer, not the guard, closed the window.
    EXPECT_TRUE(guard.isActive()) << "the window did not close by itself";
    QApplication::processEvents();
    EXPECT_EQ(window->ToolWindow(CommandKind::About), nullptr);
    // Closing the real dialog destroyed it and cleared the main window's slot for it.
    EXPECT_TRUE(seen.isNull());  // closing destroyed it
}

TEST_F(MainWindow, PlayFields) {
    auto* memo = Child<QPlainTextEdit>("Memo1");
    // The lines are split on '>'. Fields 1 to 3 are the pieces, and the third is trimmed of
    // surrounding spaces. For example, ">7>file…" gives an empty field 1, a field 2 of "7" and the
    // file link as field 3.
    memo->setPlainText("  1>5> http://a.example/x  \nno marks\n0>>\n>7>file:///tmp/p.html");
    struct Case {
        int line, field;
        const char* value;
    } cases[] = {{0, 1, "1"}, {0, 2, "5"}, {0, 3, "http://a.example/x"},
                 {1, 1, ""},  {1, 2, ""},  {1, 3, ""},
                 {2, 1, "0"}, {2, 2, ""},  {2, 3, ""},
                 {3, 1, ""},  {3, 2, "7"}, {3, 3, "file:///tmp/p.html"},
                 {9, 1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(window->GetPlayField(c.line, c.field), QString::fromUtf8(c.value))
            << c.line << "/" << c.field;
}

TEST_F(MainWindow, PlaylistTick) {
    auto* timer = window->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);

    // Empty playlist: ticks change nothing.
    Tick(timer);
    EXPECT_TRUE(fake.navigations.isEmpty());
    EXPECT_EQ(timer->interval(), 1000);

    Child<QPlainTextEdit>("Memo1")->setPlainText("0>3>skip\n1>3>first\n1>x>second\n1>4>third");
    Tick(timer);
    // FPlayOn is still zero, so the tick does nothing even though the memo holds lines.
    EXPECT_TRUE(fake.navigations.isEmpty());  // the switch is off

    window->FPlayOn = 1;
    window->FPlayPos = 0;
    window->FPlayEnd = 3;
    Tick(timer);
    EXPECT_EQ(fake.navigations, QStringList{"first"});
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_EQ(window->FPlayPos, 2);
    Tick(timer);
    EXPECT_EQ(fake.navigations.last(), "second");
    EXPECT_EQ(timer->interval(), 3000);  // "x" is no number: the interval stays
    EXPECT_EQ(window->FPlayPos, 0);      // reached the end bound: back to the start
    Tick(timer);
    EXPECT_EQ(fake.navigations.last(), "first");

    window->FPlayPos = 3;
    window->FPlayEnd = 2;  // end below the position: nothing
    // FPlayEnd below FPlayPos stops playback, so the count of navigations stays at three.
    Tick(timer);
    EXPECT_EQ(fake.navigations.size(), 3);

    window->FPlayPos = 3;
    window->FPlayEnd = 2147483647;  // a huge bound stops at the memo's last line
    Tick(timer);
    EXPECT_EQ(fake.navigations.last(), "third");
    EXPECT_EQ(timer->interval(), 4000);
}

TEST_F(MainWindow, ClosingTheWindowEndsTheProgram) {
    window->show();
    // The close is queued so it runs only after exec below has started the event loop.
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    QTimer guard;
    bool timedOut = false;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    // exec returns 0 only if closing the window quit the application. The guard exits with 1, and
    // sets timedOut, if it never quits.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, ExitCommandsEndTheProgram) {
    for (int variant = 0; variant < 3; ++variant) {
        // The window is shown again at the start of each round, because the previous round's exit
        // hid it.
        window->show();
        QTimer::singleShot(0, window.get(), [this, variant] {
            if (variant == 0) Trigger("系统(&X)/退出软件");
            if (variant == 1) Child<QPushButton>("RzButton61")->click();
            if (variant == 2) {
                // The search covers every action the window owns, so an exit entry outside the
                // menu bar also counts.
                for (QAction* a : window->findChildren<QAction*>())
                    if (a->text() == "退出系统") a->trigger();
            }
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << variant;
        EXPECT_FALSE(window->isVisible()) << variant;
    }
}

}  // namespace

namespace {

TEST_F(MainWindow, EveryStarSignArticleReachesThePaneWithoutParagraphMarks) {
    ScopedProgramDir content(KELVARO_BIN_DIR);  // the built content files
    window->show();
    window->findChild<QLineEdit*>("NameA")->setText("王");
    window->findChild<QLineEdit*>("NameB")->setText("芳");
    auto* signs = Child<QComboBox>("StarSign");
    // The entries of the command menu's 星座 group, fired as a click would.
    auto* more = Child<QMenu>("commandMenu");
    // The 星座 group is a submenu of the command menu, found by its caption.
    QMenu* starMenu = nullptr;
    for (QAction* a : more->actions())
        if (a->text() == "星座(&Z)") starMenu = a->menu();
    ASSERT_NE(starMenu, nullptr);
    auto entry = [&](const char* caption) -> QAction* {
        for (QAction* a : starMenu->actions())
            if (a->text() == QString::fromUtf8(caption)) return a;
        return nullptr;
    };
    const char* entries[] = {"情商解析", "星座实力", "星座名人", "身体保健", "五大建议", "星座缺陷"};
    std::set<QString> seen;
    // Every sign after the first item is tried, each with all six entries.
    for (int i = 1; i < signs->count(); ++i) {
        signs->setCurrentIndex(i);
        for (const char* name : entries) {
            // The pane is cleared first, so the lines read afterwards come only from this entry.
            window->Result().Clear();
            QAction* action = entry(name);
            ASSERT_NE(action, nullptr) << name;
            action->trigger();
            const QStringList lines = window->Result().Lines();
            const QString where = signs->currentText() + " " + QString::fromUtf8(name);
            ASSERT_GT(lines.size(), 3) << where.toStdString();
            // The first line greets the two name parts joined, then names the sign.
            EXPECT_EQ(lines[0], "王芳,您的星座为" + signs->currentText() + "...") << where.toStdString();
            const QString article = lines.mid(3).join("\n");
            EXPECT_FALSE(article.contains("<p>") || article.contains("</p>")) << where.toStdString();
            EXPECT_GE(article.size(), 300) << where.toStdString();
            EXPECT_TRUE(seen.insert(article).second) << where.toStdString() << " repeats another article";
        }
    }
    // 72 distinct articles means twelve signs times six entries, with no text repeated.
    EXPECT_EQ(seen.size(), 72u);
    EXPECT_TRUE(fake.errors.isEmpty());
}

}  // namespace
