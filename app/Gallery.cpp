/*
 * Drives the program into a series of named states and saves a PNG picture of each. GalleryShots
 * lists the shots in order, each a recipe that works on the main window and returns the widget to
 * photograph, or nullptr when it could not reach it. WriteGallery runs every recipe on one main
 * window under a FakePlatform with a fixed clock, grabs each returned widget into "<name>.png" and
 * counts the saved files. The shots share that window and its result pane, so a later shot sees
 * what earlier ones left, and their order matters.
 */
#include "app/Gallery.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>

#include "almanac/Jiri.h"
#include "almanac/huangdao.h"
#include "app/ResultPane.h"
#include "app/Startup.h"
#include "app/Uabout.h"
#include "app/Unt_Main.h"
#include "app/Unt_servers.h"
#include "articles/ImageInfo.h"
#include "articles/UntNote.h"
#include "numbers/NumberForm.h"
#include "numbers/UntWangm.h"
#include "numbers/Unt_sjcs.h"
#include "platform/FakePlatform.h"
#include "platform/PageSetupDialog.h"
#include "platform/PrintPreview.h"
#include "platform/QtPlatform.h"
#include "readings/Jiemeng.h"
#include "readings/UntOnther.h"
#include "readings/Untgz.h"

namespace {
// Opens a tool through its command and hands back the window in its slot.
template <typename Form>
Form* Tool(TFrmmain& main, CommandKind kind, void (TFrmmain::*open)()) {
    (main.*open)();
    // qobject_cast gives nullptr when the command left no window in the slot or a window of
    // another type, so callers must check before using the result.
    return qobject_cast<Form*>(main.ToolWindow(kind));
}

template <typename Form>
QWidget* ToolWithReading(TFrmmain& main, CommandKind kind, void (TFrmmain::*open)(), const QString& input) {
    // A missing or mistyped window skips the reading and returns nullptr, which WriteGallery
    // reports as a shot with no picture.
    Form* form = Tool<Form>(main, kind, open);
    if (form) form->RunReadingFor(input);
    return form;
}

// A dialog of the shell, shown modeless for its picture; the main window owns it.
QWidget* Shown(QWidget* dialog) {
    // show() returns at once, unlike a modal run, so the dialog can be grabbed in the same pass of
    // the loop.
    dialog->show();
    return dialog;
}

void SetSubject(TFrmmain& main, const QString& surname, const QString& givenName) {
    // The fields are found by object name, "NameA" for the surname and "NameB" for the given name,
    // and must be filled before the reading command is called.
    main.findChild<QLineEdit*>(QStringLiteral("NameA"))->setText(surname);
    main.findChild<QLineEdit*>(QStringLiteral("NameB"))->setText(givenName);
}

// An illustrated article turned to a page by its number button, as a reader would.
QWidget* TurnedPage(TFrmmain& main, int code, const char* caption, int page) {
    TImageInfoLoad* w = ShowIllustratedArticle(code, QString::fromUtf8(caption), &main);
    // The button is found by object name, so page 3 looks for "ABtn3". If the window or that
    // button is missing, the article stays as it opened.
    if (auto* button = w ? w->findChild<QAbstractButton*>(QStringLiteral("ABtn%1").arg(page)) : nullptr)
        button->click();
    return w;
}

QWidget* MenuOf(TFrmmain& main, const QString& path) {
    QAction* action = main.FindMenuAction(path);
    // Returns nullptr when the menu path finds no action or the action is a plain item with no
    // submenu.
    if (!action || !action->menu()) return nullptr;
    QMenu* menu = action->menu();
    // The menu is never popped up, so it is polished and sized here to give grab a styled size
    // rather than an empty one.
    menu->ensurePolished();
    menu->adjustSize();
    return menu;
}
}  // namespace

std::vector<GalleryShot> GalleryShots() {
    // Each entry pairs the file name, without ".png", with the recipe that produces the widget for
    // it. The list order is the order in which WriteGallery runs them.
    return {
        {QStringLiteral("main"), [](TFrmmain& m) -> QWidget* { return &m; }},
        {QStringLiteral("main-name-analysis"),
         [](TFrmmain& m) -> QWidget* {
             SetSubject(m, QStringLiteral("张"), QStringLiteral("小明"));
             m.NameAnalysis();
             return &m;
         }},
        {QStringLiteral("main-name-analysis-two-characters"),
         [](TFrmmain& m) -> QWidget* {
             SetSubject(m, QStringLiteral("李"), QStringLiteral("娜"));
             m.NameAnalysis();
             return &m;
         }},
        {QStringLiteral("main-three-talents"),
         [](TFrmmain& m) -> QWidget* {
             SetSubject(m, QStringLiteral("欧阳"), QStringLiteral("思远"));
             m.ThreeTalents();
             return &m;
         }},
        {QStringLiteral("main-birthday"),
         [](TFrmmain& m) -> QWidget* {
             SetSubject(m, QStringLiteral("张"), QStringLiteral("小明"));
             // The eve of 1996's new year and the last day of 水瓶座.
             m.findChild<QLineEdit*>(QStringLiteral("Birthday"))->setText(QStringLiteral("1996-02-18"));
             m.ZodiacReading();
             return &m;
         }},
        {QStringLiteral("main-star-sign-article"),
         [](TFrmmain& m) -> QWidget* {
             SetSubject(m, QStringLiteral("王"), QStringLiteral("芳"));
             m.findChild<QComboBox*>(QStringLiteral("StarSign"))->setCurrentText(QStringLiteral("天秤座"));
             m.StarSignArticle(0);
             return &m;
         }},
        {QStringLiteral("menu-tools"), [](TFrmmain& m) { return MenuOf(m, QStringLiteral("工具(&Q)")); }},
        {QStringLiteral("menu-yangzhai-zhuzhai"),
         [](TFrmmain& m) { return MenuOf(m, QStringLiteral("阳宅(&F)/住宅风水")); }},
        {QStringLiteral("menu-help"), [](TFrmmain& m) { return MenuOf(m, QStringLiteral("帮助(&H)")); }},
        {QStringLiteral("about"),
         [](TFrmmain& m) {
             m.OpenAbout();
             return m.ToolWindow(CommandKind::About);
         }},
        {QStringLiteral("almanac"),
         [](TFrmmain& m) -> QWidget* { return ::OpenAlmanacFor("2024", "02", "10", &m); }},
        {QStringLiteral("good-days"),
         [](TFrmmain& m) -> QWidget* {
             // Opening with an empty activity lists nothing at once. The activity and range are
             // then set and the query run explicitly, so the shot always shows the 2025 first
             // quarter for 嫁娶.
             m.OpenGoodDays(QString());
             // nullptr when no finder is open, for example when the command did not create one.
             TFrmJiri* w = CurrentGoodDaysWindow();
             if (!w) return nullptr;
             w->SetActivity(QStringLiteral("嫁娶"));
             w->SetRange(QDate(2025, 1, 1), QDate(2025, 3, 31));
             w->BtnQueryClick();
             return w;
         }},
        {QStringLiteral("calendar"),
         [](TFrmmain& m) -> QWidget* {
             m.OpenCalendar();
             return m.ToolWindow(CommandKind::Calendar);
         }},
        {QStringLiteral("qq"),
         [](TFrmmain& m) {
             return ToolWithReading<TNumberForm>(m, CommandKind::QQ, &TFrmmain::OpenQQ, "81");
         }},
        {QStringLiteral("any-number"),
         [](TFrmmain& m) {
             return ToolWithReading<TNumberForm>(m, CommandKind::AnyNumber, &TFrmmain::OpenAnyNumber, "67");
         }},
        {QStringLiteral("mobile"),
         [](TFrmmain& m) {
             return ToolWithReading<TFrm_SJcs>(m, CommandKind::Mobile, &TFrmmain::OpenMobile, "13912345678");
         }},
        {QStringLiteral("net-name"),
         [](TFrmmain& m) {
             return ToolWithReading<TFrmWangming>(m, CommandKind::NetName, &TFrmmain::OpenNetName, "王小明");
         }},
        {QStringLiteral("bone-weight"),
         [](TFrmmain& m) -> QWidget* {
             m.OpenBoneWeight();
             // The cast fails, and no reading runs, if the slot holds no window of this type.
             auto* w = qobject_cast<TFrmgzfx*>(m.ToolWindow(CommandKind::BoneWeight));
             // Born 5 June 2016 (丙申年五月初一) at one o'clock: 2两1钱, the lightest weight.
             if (w) w->RunReadingForSolarDate(QDate(2016, 6, 5), "1");
             return w;
         }},
        {QStringLiteral("baby-sex"),
         [](TFrmmain& m) {
             m.OpenBabySex();
             return m.ToolWindow(CommandKind::BabySex);
         }},
        {QStringLiteral("baby-sex-from-due-date"),
         [](TFrmmain& m) -> QWidget* {
             m.OpenBabySex();
             // ToolWindow gives nullptr when the command opened nothing; the check stops the
             // recipe there.
             QWidget* w = m.ToolWindow(CommandKind::BabySex);
             if (!w) return nullptr;
             w->findChild<QLineEdit*>(QStringLiteral("edtMotherBirth"))
                 ->setText(QStringLiteral("1996-03-01"));
             w->findChild<QComboBox*>(QStringLiteral("cbxDateKind"))->setCurrentIndex(1);
             w->findChild<QLineEdit*>(QStringLiteral("edtConception"))->setText(QStringLiteral("2024-03-27"));
             return w;
         }},
        {QStringLiteral("omens-sneeze"),
         [](TFrmmain& m) -> QWidget* {
             m.OpenOmens(0, "打喷嚏占卜吉凶");
             // The omen and dream windows are reached through their own "last opened" accessors
             // rather than a main-window slot.
             return LastOmenWindow();
         }},
        {QStringLiteral("omens-ringing-ears"),
         [](TFrmmain& m) -> QWidget* {
             m.OpenOmens(6, "耳鸣测吉凶");
             return LastOmenWindow();
         }},
        {QStringLiteral("dream-book-search"),
         [](TFrmmain& m) -> QWidget* {
             m.OpenDreamBook(DreamView::Search);
             TFrmJiemeng* w = LastDreamBook();
             if (w) w->findChild<QLineEdit*>(QStringLiteral("edtKey"))->setText(QStringLiteral("蛇"));
             return w;
         }},
        {QStringLiteral("dream-book-no-match"),
         [](TFrmmain& m) -> QWidget* {
             m.OpenDreamBook(DreamView::Search);
             TFrmJiemeng* w = LastDreamBook();
             if (w) w->findChild<QLineEdit*>(QStringLiteral("edtKey"))->setText(QStringLiteral("外星飞碟"));
             return w;
         }},
        {QStringLiteral("dream-book-categories"),
         [](TFrmmain& m) -> QWidget* {
             m.OpenDreamBook(DreamView::Categories);
             return LastDreamBook();
         }},
        {QStringLiteral("article"), [](TFrmmain& m) -> QWidget* { return ShowArticle("b1", &m); }},
        {QStringLiteral("article-bone-weight"),
         [](TFrmmain& m) -> QWidget* { return ShowArticle("a4", &m); }},
        {QStringLiteral("illustrated-article"),
         [](TFrmmain& m) -> QWidget* { return ShowIllustratedArticle(1, "旺夫家居风水设计 [图]", &m); }},
        {QStringLiteral("illustrated-article-colours-page-2"),
         [](TFrmmain& m) -> QWidget* { return TurnedPage(m, 10, "装修颜色与风水吉凶 [图]", 2); }},
        {QStringLiteral("illustrated-article-sha-page-3"),
         [](TFrmmain& m) -> QWidget* { return TurnedPage(m, 12, "九种最常见风水煞气及解救方法 [图]", 3); }},
        {QStringLiteral("illustrated-article-treasures-page-4"),
         [](TFrmmain& m) -> QWidget* { return TurnedPage(m, 16, "居家好风水的15件宝贝 [图]", 4); }},
        {QStringLiteral("customer-service"),
         [](TFrmmain& m) {
             m.OpenCustomerService();
             return m.ToolWindow(CommandKind::CustomerService);
         }},
        // The dialogs around the result pane, on the reading the shots above left in it.
        {QStringLiteral("page-setup"),
         [](TFrmmain& m) -> QWidget* {
             // The dialog is built on the main window's current page settings and result lines, so
             // its picture depends on the earlier shots.
             return Shown(
                 new TPageSetupDialog(m.ResultPageSettings(), m.Result().Lines(), m.PrintTitle(), &m));
         }},
        {QStringLiteral("print-preview"),
         [](TFrmmain& m) -> QWidget* {
             return Shown(new TPrintPreview(m.Result().Lines(), m.PrintTitle(), m.ResultPageSettings(), &m));
         }},
        {QStringLiteral("save-dialog"),
         [](TFrmmain& m) -> QWidget* {
             // release() ends the unique_ptr's hold on the dialog. From then on it lives on as a
             // child of the main window, which was passed as its parent.
             return Shown(MakeFileDialog(&m, QStringLiteral("保存"), QStringLiteral("文本文件|*.txt"), true,
                                         QStringLiteral("张小明"))
                              .release());
         }},
        {QStringLiteral("message-replace"),
         [](TFrmmain& m) -> QWidget* {
             return Shown(
                 MakeMessageBox(MessageKind::Question,
                                QStringLiteral("“%1”已经存在。\n要替换它吗？")
                                    .arg(QDir::toNativeSeparators(QDir::home().filePath("张小明.txt"))),
                                &m)
                     .release());
         }},
    };
}

int WriteGallery(const QString& folder) {
    // Creates the folder and any missing parents; an existing folder is left as it is.
    QDir().mkpath(folder);
    // Declared before main so that it is destroyed after it: the main window and its tool windows
    // are torn down while the fake is still in force.
    FakePlatform fake;  // modal windows are shown without blocking, nothing leaves the program
    // Only the time of day is fixed. The date is the real one, so shots that open on today differ
    // from run to run.
    fake.today = QDate::currentDate();
    fake.time = QTime(11, 0);  // the omen pages mark 午时
    // The main window and every window parented to it are deleted when this returns.
    std::unique_ptr<TFrmmain> main(StartKelvaro(*qApp));
    main->show();
    // Lets the first showing and layout of the main window finish before the first recipe works on
    // it.
    QApplication::processEvents();
    int written = 0;
    for (const GalleryShot& shot : GalleryShots()) {
        // Runs the recipe; a nullptr result is counted as a failure below.
        QWidget* window = shot.make(*main);
        // Handles pending layout and paint events so the grab shows the state the recipe just set.
        QApplication::processEvents();
        // A shot counts only if it returned a widget and its picture was written. A missing widget
        // or a failed save prints the shot's name to stderr.
        if (window && window->grab().save(QDir(folder).filePath(shot.name + QStringLiteral(".png"))))
            ++written;
        else
            std::fprintf(stderr, "kelvaro-gallery: no picture of %s\n", qPrintable(shot.name));
    }
    // The number of pictures saved, at most the number of shots.
    return written;
}
