// Against the content databases the build writes beside the program: the viewers read what
// the builder stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPdfWriter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>

#include "articles/ImageInfo.h"
#include "articles/UntNote.h"
#include "platform/FakePlatform.h"
#include "platform/Printout.h"
#include "store/ConnStr.h"
#include "tests/articles/ArticleFixtures.h"
#include "tests/support/PdfText.h"

namespace {

// Runs against the content databases the build places in KELVARO_BIN_DIR rather than against
// fixtures, with the program directory pointed there for each test.
class BuiltContent : public ::testing::Test {
protected:
    // Fails at once, naming the file, when either database is missing from the build directory,
    // before any window is asked for.
    void SetUp() override {
        for (const char* file : {"VorFile.dll", "VorBirth.dll"})
            ASSERT_TRUE(std::filesystem::exists(std::string(KELVARO_BIN_DIR) + "/" + file)) << file;
    }
    // Deletes any article window still open. These include windows an ASSERT left behind by
    // stopping a test before its own delete, and the first window of the illustrated test, which
    // that test never deletes.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmNote*>(w) || qobject_cast<TImageInfoLoad*>(w)) delete w;
    }
    FakePlatform fake;
    ScopedProgramDir programDir{KELVARO_BIN_DIR};
};

TEST_F(BuiltContent, EveryIllustratedCommandOpensWithDrawablePages) {
    // Codes 1 to 21 except 19.
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21}) {
        TImageInfoLoad* w = ShowIllustratedArticle(code, QStringLiteral("图文 [图]"));
        ASSERT_NE(w, nullptr) << code;
        // Every page up to PageCount needs both a picture and text; pages past it are not checked.
        for (int k = 1; k <= w->PageCount(); ++k) {
            const QString n = QString::number(k);
            EXPECT_FALSE(Child<QLabel>(w, "Image" + n).pixmap().isNull()) << code << " page " << k;
            EXPECT_FALSE(Child<QPlainTextEdit>(w, "RzMemo" + n).toPlainText().isEmpty())
                << code << " page " << k;
        }
        delete w;
    }
    TImageInfoLoad* first = ShowIllustratedArticle(1, QStringLiteral("旺夫家居风水设计 [图]"));
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->PageCount(), 1);
}

// The 30 article codes: a1 to a8, b1 to b13 and c1 to c9.
std::vector<QString> ArticleCodes() {
    std::vector<QString> codes;
    for (int i = 1; i <= 8; ++i) codes.push_back(QStringLiteral("a%1").arg(i));
    for (int i = 1; i <= 13; ++i) codes.push_back(QStringLiteral("b%1").arg(i));
    for (int i = 1; i <= 9; ++i) codes.push_back(QStringLiteral("c%1").arg(i));
    return codes;
}

TEST_F(BuiltContent, EveryArticleCommandOpens) {
    for (const QString& code : ArticleCodes()) {
        TFrmNote* w = ShowArticle(code);
        ASSERT_NE(w, nullptr) << code.toStdString();
        EXPECT_FALSE(w->windowTitle().isEmpty()) << code.toStdString();
        delete w;
    }
    EXPECT_TRUE(fake.errors.isEmpty());
}

// The longest article runs over several pages: every character of it reaches the paper, in
// order, and each page carries the article's title above and its number below.
TEST_F(BuiltContent, TheLongestArticlePrintsWhole) {
    QString longest;
    qsizetype longestSize = 0;
    for (const QString& code : ArticleCodes()) {
        TFrmNote* w = ShowArticle(code);
        ASSERT_NE(w, nullptr) << code.toStdString();
        const qsizetype size = Child<QPlainTextEdit>(w, "RzMemo1").toPlainText().size();
        // The comparison is strictly greater, so among articles of equal length the earlier code
        // wins.
        if (size > longestSize) longest = code, longestSize = size;
        delete w;
    }
    TFrmNote* w = ShowArticle(longest);
    ASSERT_NE(w, nullptr);
    // RzBitBtn1 sends the article to print, and the fake records the job.
    Child<QPushButton>(w, "RzBitBtn1").click();
    ASSERT_EQ(fake.printed.size(), 1u);
    const FakePlatform::PrintJob& job = fake.printed[0];
    EXPECT_EQ(job.title, w->windowTitle());
    // The job's lines, rejoined with newlines, give back the memo text exactly.
    EXPECT_EQ(job.lines.join(u'\n'), Child<QPlainTextEdit>(w, "RzMemo1").toPlainText());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("article.pdf"));
    {
        QPdfWriter writer(path);
        // Renders the recorded job to a PDF so that the page layout itself can be checked.
        ASSERT_TRUE(RenderPrintout(writer, job.lines, job.title, job.page));
    }
    const QList<PdfRows> sheets = PdfSheetRows(path);
    // At least two sheets are needed, or the test would not show that the text carries over from
    // page to page.
    ASSERT_GE(sheets.size(), 2) << longest.toStdString() << " fits one page or pdftotext gave nothing";
    QString body;
    for (qsizetype p = 0; p < sheets.size(); ++p) {
        EXPECT_EQ(sheets[p].top, Folded(job.title)) << "page " << p + 1;
        EXPECT_EQ(sheets[p].bottom,
                  Folded(QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(sheets.size())))
            << "page " << p + 1;
        body += sheets[p].middle;
    }
    // The lines are joined without separators because only the concatenated page middles are
    // compared, with both sides passed through Folded.
    EXPECT_EQ(body.toStdString(), Folded(job.lines.join(QString())).toStdString());
    delete w;
}

}  // namespace
