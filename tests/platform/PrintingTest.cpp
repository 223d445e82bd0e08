// Printouts are printed to PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QTemporaryDir>

#include "platform/FakePlatform.h"
#include "platform/Printout.h"
#include "platform/QtPlatform.h"
#include "tests/support/PdfText.h"

namespace {

// Each sentence has its number right before 句, so sentence 1 never matches inside sentence 10 or
// 100. That keeps the once-only count below meaningful.
QString Sentence(int i) { return QStringLiteral("第%1句，诸事皆宜。").arg(i); }

// A reading as a user met it: some short lines, then one paragraph far taller than a page.
QStringList LongReading() {
    // The two empty strings are blank lines after the first line. Thirty numbered short lines
    // follow, then the long paragraph.
    QStringList lines{QStringLiteral("张三,您的血型为A型,经系统分析如下:"), QString(), QString()};
    for (int i = 1; i <= 30; ++i) lines << QStringLiteral("短行%1").arg(i);
    QString paragraph = QStringLiteral("    ");
    // Four hundred sentences go into a single string, so any page break in the body has to fall
    // inside this one paragraph.
    for (int i = 1; i <= 400; ++i) paragraph += Sentence(i);
    lines << paragraph;
    return lines;
}

// Renders the lines to a PDF at path and returns what PdfSheets reads back, one entry per sheet.
// The inner block destroys the writer, closing its file, before the file is read.
QStringList PrintToPdf(const QString& path, const QStringList& lines, const QString& title,
                       const PageSettings& page) {
    {
        QPdfWriter writer(path);
        EXPECT_TRUE(RenderPrintout(writer, lines, title, page));
    }
    return PdfSheets(path);
}

// Each test gets its own temporary folder, which QTemporaryDir removes when the fixture is
// destroyed.
class Printing : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(Printing, PagesBreakBetweenLinesInsideAParagraphAndNothingIsLost) {
    const QString title = QStringLiteral("张三,您的血型为A型,经系统分析如下:");
    const QStringList sheets = PrintToPdf(Path("long.pdf"), LongReading(), title, PageSettings{});
    ASSERT_GE(sheets.size(), 3) << "pdftotext gave too little";

    // Every sentence of the long paragraph, in order, across the pages' bodies, and once only:
    // the text layer of a page holds nothing that another page shows.
    QString all;
    // Only the middle band of each sheet is joined. The repeated title and page numbers therefore
    // cannot hide a lost or doubled sentence.
    for (const PdfRows& rows : PdfSheetRows(Path("long.pdf"))) all += rows.middle;
    qsizetype at = 0;
    for (int i = 1; i <= 400; ++i) {
        // Searching from the previous hit checks the order. Counting over the whole text checks
        // that no sentence is printed twice, as it would be if a line were repeated on both sides
        // of a page break.
        const qsizetype found = all.indexOf(Folded(Sentence(i)), at);
        ASSERT_GE(found, 0) << "sentence " << i << " is missing";
        EXPECT_EQ(all.count(Folded(Sentence(i))), 1) << "sentence " << i;
        at = found;
    }
    // The paragraph begins on the first page, in the room the short lines leave.
    EXPECT_TRUE(sheets[0].contains(Folded(Sentence(1))));
    // The last short line and the first sentence on one sheet show that the paragraph was split to
    // fill the first page, not moved whole to the next.
    EXPECT_TRUE(sheets[0].contains(Folded(QStringLiteral("短行30"))));
}

TEST_F(Printing, EveryPageHasTheTitleAboveAndItsNumberBelow) {
    const QString title = QStringLiteral("张三,您的血型为A型,经系统分析如下:");
    PrintToPdf(Path("bands.pdf"), LongReading(), title, PageSettings{});
    const QList<PdfRows> sheets = PdfSheetRows(Path("bands.pdf"));
    ASSERT_GE(sheets.size(), 3);
    const int pages = sheets.size();
    for (int p = 0; p < pages; ++p) {
        EXPECT_EQ(sheets[p].top.toStdString(), Folded(title).toStdString()) << "page " << p + 1;
        // The footer counts from 1 and names the total, so the second of five sheets reads 第 2 页，共
        // 5 页.
        EXPECT_EQ(sheets[p].bottom.toStdString(),
                  Folded(QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(pages)).toStdString())
            << "page " << p + 1;
        EXPECT_TRUE(sheets[p].middle.contains(Folded(QStringLiteral("句，诸事皆宜")))) << "page " << p + 1;
    }
    // Default settings give a 612 by 792 point sheet, which is 8.5 by 11 inches at 72 points to
    // the inch.
    EXPECT_EQ(PdfSheetSize(Path("bands.pdf")), QSize(612, 792));  // US Letter
}

TEST_F(Printing, SeveralPagesGoOnOneSheet) {
    PageSettings one;
    // The A4 run with one page per sheet sets the page count that the combined runs are checked
    // against.
    one.paper = QPageSize::A4;
    const QStringList single = PrintToPdf(Path("one.pdf"), LongReading(), QStringLiteral("标题"), one);
    ASSERT_GE(single.size(), 3);
    const int pages = single.size();

    struct Case {
        int perSheet;
        QSize sheet;  // points; 2 per sheet turns the A4 sheet
    } const cases[] = {{2, {842, 595}}, {4, {595, 842}}};
    for (const Case& c : cases) {
        PageSettings page = one;
        page.pagesPerSheet = c.perSheet;
        const QString path = Path(QStringLiteral("n%1.pdf").arg(c.perSheet));
        const QStringList sheets = PrintToPdf(path, LongReading(), QStringLiteral("标题"), page);
        // This is rounded-up division: with 5 pages at 2 per sheet, (5 + 1) / 2 gives 3 sheets,
        // and the last sheet holds one page.
        EXPECT_EQ(sheets.size(), (pages + c.perSheet - 1) / c.perSheet) << c.perSheet;
        EXPECT_EQ(PdfSheetSize(path), c.sheet) << c.perSheet;
        ASSERT_FALSE(sheets.isEmpty());
        // The first sheet carries the footers of its first pages, capped at the page count when
        // there are fewer pages than places.
        for (int p = 1; p <= std::min(c.perSheet, pages); ++p)
            EXPECT_TRUE(sheets[0].contains(Folded(QStringLiteral("第 %1 页，共 %2 页").arg(p).arg(pages))))
                << c.perSheet << " per sheet, page " << p;
        EXPECT_TRUE(sheets.join(QString()).contains(Folded(Sentence(400)))) << c.perSheet;
    }
}

TEST_F(Printing, SettingsThatLeaveNoRoomAreRefused) {
    PageSettings page;
    EXPECT_TRUE(PageSettingsFit(page));
    // 100 mm at each side of 215.9 mm leaves 15.9 mm of width, which PageSettingsFit rejects.
    page.marginsMm = QMarginsF(100, 12.7, 100, 12.7);  // 215.9 mm wide paper
    EXPECT_FALSE(PageSettingsFit(page));
    page = PageSettings{};
    // A 140 mm header plus a 140 mm footer makes 280 mm, more than the 279.4 mm height of the
    // default paper.
    page.headerMm = 140;
    page.footerMm = 140;
    EXPECT_FALSE(PageSettingsFit(page));
    QPdfWriter writer(Path("none.pdf"));
    // RenderPrintout applies the same refusal and returns false.
    EXPECT_FALSE(RenderPrintout(writer, {QStringLiteral("一行")}, QString(), page));
}

// A default-constructed QPrinterInfo is a null printer, which QtPrinting is given in place of an
// installed one.
QPrinterInfo NoPrinter() { return QPrinterInfo(); }

TEST_F(Printing, WithoutAPrinterThePrintoutCanBeSavedAsPdf) {
    FakePlatform fake;  // answers the questions and the save dialog of the real printing service
    QtPrinting printing(NoPrinter);
    const QStringList lines{QStringLiteral("甲辰年 正月初一"), QStringLiteral("宜：祭祀 祈福")};

    fake.answer = false;  // no PDF, thanks
    // Declining the offer makes PrintLines fail after one question, with no save dialog.
    EXPECT_FALSE(printing.PrintLines(lines, PageSettings{}, QStringLiteral("黄道吉日")));
    ASSERT_EQ(fake.questions.size(), 1);
    EXPECT_TRUE(fake.questions[0].startsWith(QStringLiteral("没有安装打印机，无法打印。")));
    EXPECT_TRUE(fake.saveRequests.empty());

    fake.answer = true;
    // The chosen name has no extension, and the file is then read back under that name with .pdf
    // added.
    fake.nextSaveName = Path("黄历");
    EXPECT_TRUE(printing.PrintLines(lines, PageSettings{}, QStringLiteral("黄道吉日")));
    ASSERT_EQ(fake.saveRequests.size(), 1u);
    EXPECT_EQ(fake.saveRequests[0].filter, QStringLiteral("PDF 文件|*.pdf"));
    EXPECT_EQ(fake.saveRequests[0].suggested, QStringLiteral("黄道吉日.pdf"));
    const QStringList sheets = PdfSheets(Path("黄历.pdf"));  // the extension is added
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0].contains(Folded(QStringLiteral("黄道吉日")))) << sheets[0].toStdString();
    EXPECT_TRUE(sheets[0].contains(Folded(lines.join(QString()))));
    EXPECT_TRUE(fake.infos.isEmpty());

    // Saving where no file can be written is told.
    fake.nextSaveName = Path("no/such/folder/黄历.pdf");
    EXPECT_FALSE(printing.PrintLines(lines, PageSettings{}, QStringLiteral("黄道吉日")));
    ASSERT_EQ(fake.infos.size(), 1);
    EXPECT_TRUE(fake.infos[0].startsWith(QStringLiteral("无法保存 PDF 文件"))) << fake.infos[0].toStdString();
}

TEST_F(Printing, AnEmptyPrintoutIsNotPrinted) {
    FakePlatform fake;
    // Lines of blanks, tabs or nothing count as empty. Nothing reaches fake.printed, and a single
    // message is shown.
    EXPECT_FALSE(PrintText({QStringLiteral("  "), QString(), QStringLiteral("\t")}, PageSettings{}, "x"));
    EXPECT_TRUE(fake.printed.empty());
    EXPECT_EQ(fake.infos, QStringList{QStringLiteral("没有可打印的内容。")});
    EXPECT_TRUE(PrintText({QStringLiteral("一行")}, PageSettings{}, "x"));
    EXPECT_EQ(fake.printed.size(), 1u);
}

TEST(PrintFilters, FilterTextBecomesQtFilters) {
    // Each name|pattern pair becomes name (pattern), pairs are joined with ;;, and an empty filter
    // stays empty.
    EXPECT_EQ(QtFilterOf("文本文件|*.txt"), "文本文件 (*.txt)");
    EXPECT_EQ(QtFilterOf("文本|*.txt|全部|*.*"), "文本 (*.txt);;全部 (*.*)");
    EXPECT_EQ(QtFilterOf(""), "");
}

}  // namespace
