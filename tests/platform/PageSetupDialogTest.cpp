/*
 * Exercises the page setup dialog, the print preview and the printing service that opens them,
 * with scripted clicks standing in for the user. The fixture's starting settings differ from
 * defaults in every field, so an unchanged dialog returning them shows that each field is carried
 * through. Sheet counts are checked against a PDF-based page count of the same text, and a
 * scripted handler for modal windows drives the confirm, cancel and print paths through the real
 * service.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/FakePlatform.h"
#include "platform/PageSetupDialog.h"
#include "platform/PrintPreview.h"
#include "platform/Printout.h"
#include "platform/QtPlatform.h"

namespace {

// Six hundred lines, enough to fill at least three A4 pages, so sheet counts are meaningful.
QStringList ManyLines() {
    QStringList lines{QStringLiteral("张三,您的星座为白羊座,经系统分析如下:")};
    for (int i = 1; i <= 600; ++i) lines << QStringLiteral("第%1行，白羊座的人热情直率。").arg(i);
    return lines;
}

template <typename T>
T* Child(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Refuses to click a disabled button, so a test cannot pass by clicking a button the user could
// not press.
void Click(QWidget* w, const char* name) {
    auto* b = Child<QPushButton>(w, name);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << name;
    b->click();
}

// Every text a window shows: no English words, only Chinese (paper names such as A4 aside).
QStringList EnglishWords(QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (auto* w : window->findChildren<QLabel*>()) texts << w->text();
    for (auto* w : window->findChildren<QAbstractButton*>()) texts << w->text();
    for (auto* w : window->findChildren<QGroupBox*>()) texts << w->title();
    for (auto* w : window->findChildren<QDoubleSpinBox*>()) texts << w->suffix();
    for (auto* w : window->findChildren<QComboBox*>())
        for (int i = 0; i < w->count(); ++i) texts << w->itemText(i);
    QStringList words;
    // Two or more ASCII letters in a row count as a word, so a single letter in a paper name such
    // as "A4" is let through.
    const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (const QString& t : texts)
        for (auto it = word.globalMatch(t); it.hasNext();) words << it.next().captured();
    return words;
}

class PageSetup : public ::testing::Test {
protected:
    FakePlatform fake;
    // Every field differs from defaults, and four pages per sheet lets a later change to 2 be
    // seen.
    PageSettings start = [] {
        PageSettings p;
        p.paper = QPageSize::A4;
        p.marginsMm = QMarginsF(15, 12.7, 16, 20);
        p.headerMm = 5;
        p.footerMm = 7.5;
        p.pagesPerSheet = 4;
        return p;
    }();
};

TEST_F(PageSetup, ShowsAndKeepsEverySetting) {
    TPageSetupDialog dialog(start, ManyLines(), QStringLiteral("标题"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("页面设置"));
    EXPECT_EQ(dialog.Settings(), start);  // pages per sheet included
    EXPECT_TRUE(Child<QComboBox>(&dialog, "cbPaper")->currentText().startsWith("A4"));
    EXPECT_EQ(Child<QComboBox>(&dialog, "cbPagesPerSheet")->currentText(), "4");

    Child<QComboBox>(&dialog, "cbPaper")
        ->setCurrentIndex(Child<QComboBox>(&dialog, "cbPaper")->findData(int(QPageSize::Letter)));
    Child<QRadioButton>(&dialog, "rbLandscape")->setChecked(true);
    Child<QDoubleSpinBox>(&dialog, "sbTop")->setValue(25.4);
    Child<QDoubleSpinBox>(&dialog, "sbHeader")->setValue(10);
    Child<QComboBox>(&dialog, "cbPagesPerSheet")->setCurrentText("2");
    PageSettings changed = start;
    changed.paper = QPageSize::Letter;
    changed.landscape = true;
    changed.marginsMm.setTop(25.4);
    changed.headerMm = 10;
    changed.pagesPerSheet = 2;
    EXPECT_EQ(dialog.Settings(), changed);
}

TEST_F(PageSetup, SpeaksChineseOnly) {
    TPageSetupDialog dialog(start, ManyLines(), QStringLiteral("标题"));
    EXPECT_EQ(EnglishWords(&dialog), QStringList{});
    TPrintPreview preview(ManyLines(), QStringLiteral("标题"), start);
    EXPECT_EQ(EnglishWords(&preview), QStringList{});
}

TEST_F(PageSetup, ThePreviewShowsTheSheetsAsTheyWillPrint) {
    PageSettings page = start;
    page.pagesPerSheet = 1;
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("count.pdf"));
    // The page count of the same text on the PDF writer is the reference for both the dialog's
    // preview and the print preview.
    const int pages = PrintoutPageCount(writer, ManyLines(), page);
    ASSERT_GE(pages, 3);

    TPageSetupDialog dialog(page, ManyLines(), QStringLiteral("标题"));
    EXPECT_EQ(dialog.PreviewSheetCount(), pages);
    Child<QComboBox>(&dialog, "cbPagesPerSheet")->setCurrentText("2");
    // Two pages per sheet round up: for example 5 pages need 3 sheets.
    EXPECT_EQ(dialog.PreviewSheetCount(), (pages + 1) / 2);

    TPrintPreview preview(ManyLines(), QStringLiteral("标题"), dialog.Settings());
    EXPECT_EQ(preview.SheetCount(), (pages + 1) / 2);
}

TEST_F(PageSetup, SettingsWithoutRoomForTheTextCannotBeKept) {
    TPageSetupDialog dialog(start, ManyLines(), QStringLiteral("标题"));
    EXPECT_TRUE(Child<QLabel>(&dialog, "lblFit")->text().isEmpty());
    // Left and right margins this wide leave no room for the text, so lblFit shows a message and
    // every button that would keep or use the settings is disabled.
    Child<QDoubleSpinBox>(&dialog, "sbLeft")->setValue(100);
    Child<QDoubleSpinBox>(&dialog, "sbRight")->setValue(100);
    EXPECT_FALSE(Child<QLabel>(&dialog, "lblFit")->text().isEmpty());
    for (const char* name : {"btnOk", "btnPrint", "btnPreview"})
        EXPECT_FALSE(Child<QPushButton>(&dialog, name)->isEnabled()) << name;
    Child<QDoubleSpinBox>(&dialog, "sbRight")->setValue(10);
    EXPECT_TRUE(Child<QPushButton>(&dialog, "btnOk")->isEnabled());
}

// An empty printer description makes the service act as if there were no printer.
QPrinterInfo NoPrinter() { return QPrinterInfo(); }

// The real printing service opens the dialog; a scripted user works it.
TEST_F(PageSetup, ConfirmCancelAndPrintFromTheDialog) {
    QtPrinting printing(NoPrinter);
    const QStringList lines = ManyLines();
    const QString title = QStringLiteral("张三,您的星座为白羊座,经系统分析如下:");

    struct Case {
        const char* name;
        const char* button;  // clicked in the page setup
        bool viaPreview;     // "打印" of the print preview instead
        bool kept;
        bool printed;
    } const cases[] = {
        {"cancel", "btnCancel", false, false, false},
        {"confirm", "btnOk", false, true, false},
        {"print", "btnPrint", false, true, true},
        {"print from the preview", "btnPreview", true, true, true},
    };
    // The shared fake is reset each round so that counts of questions and shown windows belong to
    // one case.
    for (const Case& c : cases) {
        fake.questions.clear();
        fake.modalShown.clear();
        fake.answer = false;  // "no printer: save as PDF?" is answered no
        // The page setup gets its pages per sheet changed to 2 before the case's button; if the
        // print preview opens, its print button is pressed.
        fake.onModal = [&](QDialog& window) {
            if (window.objectName() == "PrintPreview") {
                Click(&window, "btnPrint");
                return window.result();
            }
            Child<QComboBox>(&window, "cbPagesPerSheet")->setCurrentText("2");
            Click(&window, c.button);
            return window.result();
        };
        PageSettings page = start;
        const bool confirmed = printing.PageSetup(page, lines, title, nullptr);
        EXPECT_EQ(confirmed, c.kept) << c.name;
        // The changed value reaches the caller only when the dialog is kept; a cancel leaves the
        // starting 4.
        EXPECT_EQ(page.pagesPerSheet, c.kept ? 2 : 4) << c.name;
        // Printing here goes the way of "打印": without a printer the user is asked about a PDF.
        EXPECT_EQ(fake.questions.size(), c.printed ? 1 : 0) << c.name;
        EXPECT_EQ(fake.modalShown.contains("PrintPreview"), c.viaPreview) << c.name;
    }
}

}  // namespace
