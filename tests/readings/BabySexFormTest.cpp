/*
 * Drives the baby-sex chart window through its widgets. It checks the fixed layout and that each 男
 * or 女 cell lines up in pixels under its month's 月. It also checks that typing a mother's birthday
 * plus a conception or due date writes a result line and highlights one chart cell through the
 * memo's extra selections. The fixture holds the window in a QPointer, so a window that deleted
 * itself on close is seen as null and is not deleted twice. Later tests show the mark following
 * edits of the chart text, and a reopened window starting from the built-in chart again.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest/QTest>

#include "platform/FakePlatform.h"
#include "platform/WindowParts.h"
#include "readings/BabySex.h"
#include "readings/Untabt.h"
#include "tests/readings/WindowTestSupport.h"

namespace {

class BabySexForm : public ::testing::Test {
protected:
    void TearDown() override { delete form.data(); }
    // As the main window opens a modal tool: the window still in the slot goes first.
    TFrm_NanNv* Open() {
        // The window from an earlier Open is deleted first, so only one is alive at a time.
        delete form.data();
        form = new TFrm_NanNv;
        form->show();
        return form;
    }
    // Looked up on each call, since Open replaces the window and any earlier pointer would be
    // stale.
    QTextEdit* Memo() { return Named<QTextEdit>(form, "RzMemo1"); }

    FakePlatform fake;
    QPointer<TFrm_NanNv> form;
};

TEST_F(BabySexForm, ShowsTheChartAndItsNote) {
    Open();
    EXPECT_EQ(form->objectName(), "Frm_NanNv");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("生男生女"));
    // The chart and its note as they were, under a strip of date entries.
    EXPECT_EQ(form->size(), QSize(586, 527 + TFrm_NanNv::kDateStripHeight));
    EXPECT_TRUE(HasOnlyACloseBox(form));
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));

    QTextEdit* memo = Memo();
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), QString::fromStdString(BabySexChartText()));
    // The chart text is left editable; the test of edits not surviving the window relies on typing
    // into it.
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->font().pixelSize(), 12);
    // The memo starts right under the date strip and spans the full window width.
    EXPECT_EQ(memo->geometry(), QRect(0, TFrm_NanNv::kDateStripHeight, 586, 474));

    QLabel* note = Named<QLabel>(form, "RzLabel1");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("说明：此表年龄为母亲虚岁年龄，月份指怀孕月份，以农历为准。"
                                           "遇闰月，上半月以上个月份计算，下半月以下个月份计算。"));
    EXPECT_TRUE(note->wordWrap());
    EXPECT_GE(note->y(), memo->geometry().bottom());

    // Nothing to look up yet: the line says what to do, the chart has no mark.
    EXPECT_EQ(LabelText(form, "lblChartResult"),
              QStringLiteral("填上两个日期，即算出虚岁和受孕月份，并在表中标出。"));
    // No extra selection means no cell is highlighted.
    EXPECT_TRUE(memo->extraSelections().isEmpty());
    EXPECT_EQ(LabelText(form, "lblFolkNote"), QStringLiteral("此表为民间流传，仅供参考。"));
    for (const char* box : {"edtMotherBirth", "edtConception"}) {
        QLineEdit* edit = Named<QLineEdit>(form, box);
        ASSERT_NE(edit, nullptr);
        EXPECT_LE(edit->geometry().bottom(), TFrm_NanNv::kDateStripHeight);
    }
}

TEST_F(BabySexForm, CellsStandUnderTheirMonthsOnScreen) {
    Open();
    // Pending events are processed so the shown font and layout are settled before pixel widths
    // are measured.
    QApplication::processEvents();
    const QFontMetrics metrics(Memo()->font());
    const QStringList lines = Memo()->toPlainText().split(u'\n');
    // One header line plus one line per age row.
    ASSERT_EQ(lines.size(), 29);
    const QString header = lines[0];
    // Holds the pixel offset of each 月 from the start of the header, measured in the memo's own
    // font.
    QList<int> monthX;
    for (int at = header.indexOf(u'月'); at >= 0; at = header.indexOf(u'月', at + 1))
        monthX << metrics.horizontalAdvance(header.left(at));
    ASSERT_EQ(monthX.size(), 12);
    for (int row = 1; row < lines.size(); ++row) {
        const QString& line = lines[row];
        int month = 0;
        for (int i = 0; i < line.size(); ++i) {
            if (line[i] != u'男' && line[i] != u'女') continue;
            ASSERT_LT(month, 12) << row;
            // A cell lines up when the text before it is exactly as wide as the header text before
            // its month's 月.
            EXPECT_EQ(metrics.horizontalAdvance(line.left(i)), monthX[month])
                << QFontInfo(Memo()->font()).family().toStdString() << " row " << row << " month "
                << month + 1;
            ++month;
        }
        EXPECT_EQ(month, 12) << row;
    }
    // The widest line fits without a horizontal scroll, and every row fits the box's height
    // or is a scroll away.
    EXPECT_EQ(Memo()->horizontalScrollBar()->maximum(), 0);
    ExpectTextsFit(form);
    SaveShot(form, "baby-sex.png");
}

struct DatesCase {
    const char* what;
    const char* birth;
    int kind;  // 0 the day of conception, 1 the due date
    const char* date;
    const char* line;
    int age, month;  // the marked cell; age 0 for none
    // Expected text of lblConception. It is empty unless the conception day is counted back from a
    // due date.
    const char* conception;
};

TEST_F(BabySexForm, TwoDatesMarkTheirCell) {
    const DatesCase cases[] = {
        {"after the new year", "1996-03-01", 0, "2024-02-20", "母亲虚岁29岁，农历正月受孕，表中为：女", 29, 1,
         ""},
        {"before the new year", "1996-03-01", 0, "2024-02-09", "母亲虚岁28岁，农历腊月受孕，表中为：女", 28,
         12, ""},
        {"due date", "1996-03-01", 1, "2024-11-12", "母亲虚岁29岁，农历正月受孕，表中为：女", 29, 1,
         "推算受孕日：2024-02-20"},
        {"short forms", "1996-3-1", 0, "2023-6-20", "母亲虚岁28岁，农历五月受孕，表中为：女", 28, 5, ""},
        {"a boy", "1996-02-18", 0, "2024-02-20", "母亲虚岁30岁，农历正月受孕，表中为：男", 30, 1, ""},
        {"too young", "2008-03-01", 0, "2024-03-01",
         "母亲虚岁17岁，农历正月受孕，此表只列虚岁18至45岁，查不到。", 0, 0, ""},
        {"too old", "1979-03-01", 1, "2024-11-12",
         "母亲虚岁46岁，农历正月受孕，此表只列虚岁18至45岁，查不到。", 0, 0, "推算受孕日：2024-02-20"},
        {"no birthday", "", 0, "2024-02-20", "填上两个日期，即算出虚岁和受孕月份，并在表中标出。", 0, 0, ""},
        {"no such day", "1996-02-30", 0, "2024-02-20", "母亲生日不是日期，请按“年-月-日”填写，如1996-03-01。",
         0, 0, ""},
        {"no due date", "1996-03-01", 1, "11/12", "预产期不是日期，请按“年-月-日”填写，如1996-03-01。", 0, 0,
         ""},
        {"reversed", "2024-02-20", 0, "1996-03-01", "受孕日期早于母亲生日，请检查日期。", 0, 0, ""},
        {"outside the calendar", "1900-03-01", 0, "1930-03-01",
         "日期须在1901年至2050年之间，农历只算到这些年。", 0, 0, ""},
    };
    Open();
    QLineEdit* birth = Named<QLineEdit>(form, "edtMotherBirth");
    QLineEdit* date = Named<QLineEdit>(form, "edtConception");
    QComboBox* kind = Named<QComboBox>(form, "cbxDateKind");
    ASSERT_TRUE(birth && date && kind);
    EXPECT_EQ(kind->count(), 2);
    for (const DatesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The kind is set before typing so the dates are read with the chosen meaning. Clearing
        // both boxes stops the last case's text from mixing in.
        kind->setCurrentIndex(c.kind);
        birth->clear();
        date->clear();
        // No button is pressed, so the result line and mark must follow from the typed text alone.
        QTest::keyClicks(birth, QString::fromUtf8(c.birth));
        QTest::keyClicks(date, QString::fromUtf8(c.date));
        EXPECT_EQ(LabelText(form, "lblChartResult"), QString::fromUtf8(c.line));
        EXPECT_EQ(LabelText(form, "lblConception"), QString::fromUtf8(c.conception));

        const QList<QTextEdit::ExtraSelection> marks = Memo()->extraSelections();
        // Cases without a marked cell, refused and incomplete inputs included, expect no highlight
        // at all.
        if (c.age == 0) {
            EXPECT_TRUE(marks.isEmpty());
            continue;
        }
        ASSERT_EQ(marks.size(), 1);
        const QTextCursor& cell = marks[0].cursor;
        EXPECT_EQ(marks[0].format.background().color(), kHighlightColour);
        // The highlighted text is the chart's own character for that age and month.
        EXPECT_EQ(cell.selectedText(), QString::fromUtf8(BabySexText(*BabySexOf(c.age, c.month))));
        // The row of the age, the cell under the month: as many cells before it as months before.
        const QTextBlock row = cell.block();
        // The header is block 0, so the chart's first age sits in block 1 and each later age one
        // block further down.
        EXPECT_EQ(row.blockNumber(), c.age - kChartFirstAge + 1);
        const QString before = row.text().left(cell.selectionStart() - row.position());
        // Counting 男 and 女 before the selection gives the column; the fifth month, for example,
        // has four cells before it.
        EXPECT_EQ(before.count(u'男') + before.count(u'女'), c.month - 1);
        ExpectTextsFit(form);
    }
}

TEST_F(BabySexForm, MarkFollowsTheChartAsEdited) {
    Open();
    QTest::keyClicks(Named<QLineEdit>(form, "edtMotherBirth"), "1996-03-01");
    QTest::keyClicks(Named<QLineEdit>(form, "edtConception"), "2023-06-20");
    // The header taken out: the row of 28 moves up a line, and its fifth cell is still marked.
    QTextCursor header(Memo()->document());
    // Selecting to the start of the next block takes the header line and its line break, so every
    // row moves up by one.
    header.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    header.removeSelectedText();
    const QList<QTextEdit::ExtraSelection> marks = Memo()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.block().blockNumber(), 28 - kChartFirstAge);
    EXPECT_TRUE(marks[0].cursor.block().text().startsWith(QStringLiteral("28")));
    const QString before = marks[0].cursor.block().text().left(marks[0].cursor.selectionStart() -
                                                               marks[0].cursor.block().position());
    // The case above is the fifth month, so four cells precede the marked one.
    EXPECT_EQ(before.count(u'男') + before.count(u'女'), 4);
    // A chart without the row has nothing to mark; the line still gives the chart as built in.
    QTextCursor row = marks[0].cursor;
    // BlockUnderCursor takes the whole marked row, leaving the chart without the row to highlight.
    row.select(QTextCursor::BlockUnderCursor);
    row.removeSelectedText();
    EXPECT_TRUE(Memo()->extraSelections().isEmpty());
}

TEST_F(BabySexForm, MarkedFromTwoDatesOnScreen) {
    Open();
    QTest::keyClicks(Named<QLineEdit>(form, "edtMotherBirth"), "1996-03-01");
    Named<QComboBox>(form, "cbxDateKind")->setCurrentIndex(1);
    QTest::keyClicks(Named<QLineEdit>(form, "edtConception"), "2024-03-27");  // conceived 2023-07-05
    QApplication::processEvents();
    EXPECT_EQ(LabelText(form, "lblChartResult"), QStringLiteral("母亲虚岁28岁，农历五月受孕，表中为：女"));
    const QList<QTextEdit::ExtraSelection> marks = Memo()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    // The marked cell is on screen without a scroll.
    EXPECT_TRUE(Memo()->viewport()->rect().contains(Memo()->cursorRect(marks[0].cursor)));
    ExpectTextsFit(form);
    SaveShot(form, "baby-sex-marked.png");
}

TEST_F(BabySexForm, EditsDoNotSurviveTheWindow) {
    Open();
    Memo()->selectAll();
    // Typing over the selection replaces the whole chart.
    QTest::keyClicks(Memo(), "edited");
    EXPECT_EQ(Memo()->toPlainText(), "edited");
    QPointer<TFrm_NanNv> first = form;
    form->close();
    // A window closed with WA_DeleteOnClose is deleted later. The pending deferred deletes are
    // therefore run before checking that the QPointer went null.
    RunDeferredDeletes();
    EXPECT_TRUE(first.isNull());

    Open();
    // The new window shows the built-in chart again, not the edited text.
    EXPECT_EQ(Memo()->toPlainText(), QString::fromStdString(BabySexChartText()));
}

}  // namespace
