/*
 * Runs the 生男生女 dialog: two date boxes and a date-kind choice above the chart text, a result line,
 * and a highlight on one chart cell. Any change to either date, the date kind or the chart text
 * itself calls LookUp. LookUp parses the dates, counts back a conception day when a due date was
 * given, asks the chart lookup for an age and a month, and marks the matching cell. The cell is
 * found by searching the chart text as it now stands, not at fixed positions. ToYmd and ToQDate
 * convert between Qt dates and std::chrono dates for the chart functions.
 */
#include "readings/Untabt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <chrono>

#include "platform/DateFormats.h"
#include "platform/Fonts.h"
#include "platform/WindowParts.h"
#include "readings/BabySex.h"

namespace {

std::chrono::year_month_day ToYmd(QDate date) {
    return std::chrono::year{date.year()} / std::chrono::month{unsigned(date.month())} /
           std::chrono::day{unsigned(date.day())};
}

QDate ToQDate(std::chrono::year_month_day date) {
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

QLineEdit* DateBox(QWidget* parent, const char* name, QRect geometry) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setPlaceholderText(QStringLiteral("年-月-日"));
    // Ten characters fit a date written as 年-月-日 with a four-digit year, such as 1996-03-01.
    box->setMaxLength(10);
    return box;
}

}  // namespace

QFont ChartFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("Noto Sans Mono CJK SC")});
    // The TypeWriter hint asks for a fixed-pitch face when none of the listed families is present.
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

TFrm_NanNv::TFrm_NanNv(QWidget* parent) : QDialog(parent) {
    // 594 × 561 outside, less the frame, and the strip of date entries on top.
    SetUpFixedWindow(this, "Frm_NanNv", QStringLiteral("生男生女"), QSize(586, 527 + kDateStripHeight));

    AddLabels(this, {
                        {"lblMotherBirth", {8, 6, 60, 18}, QStringLiteral("母亲生日：")},
                        {"lblChartResult", {8, 33, 400, 18}, QString()},
                        {"lblConception", {372, 6, 206, 18}, QString()},
                        {"lblFolkNote", {414, 33, 164, 18}, QStringLiteral("此表为民间流传，仅供参考。")},
                    });
    lblChartResult = LabelNamed(this, "lblChartResult");
    lblConception = LabelNamed(this, "lblConception");
    LabelNamed(this, "lblFolkNote")->setStyleSheet(QStringLiteral("color: gray;"));

    edtMotherBirth = DateBox(this, "edtMotherBirth", {70, 4, 90, 22});
    cbxDateKind = new QComboBox(this);
    cbxDateKind->setObjectName(QStringLiteral("cbxDateKind"));
    cbxDateKind->setGeometry(168, 4, 98, 22);
    // Index 0 means a conception date and index 1 a due date, the index LookUp reads. Its error
    // message uses the item text without the final colon, so 预产期： becomes 预产期.
    cbxDateKind->addItems({QStringLiteral("受孕日期："), QStringLiteral("预产期：")});
    edtConception = DateBox(this, "edtConception", {272, 4, 90, 22});

    RzMemo1 = new QTextEdit(this);
    RzMemo1->setObjectName(QStringLiteral("RzMemo1"));
    RzMemo1->setGeometry(0, kDateStripHeight, 586, 474);
    RzMemo1->setFont(ChartFont());
    RzMemo1->setAcceptRichText(false);
    // Without wrapping, each chart row stays one text block, and MarkCell searches block by block.
    RzMemo1->setLineWrapMode(QTextEdit::NoWrap);
    RzMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RzMemo1->setPlainText(QString::fromStdString(BabySexChartText()));

    AddLabels(this, {{"RzLabel1",
                      {8, 478 + kDateStripHeight, 570, 46},
                      QStringLiteral("说明：此表年龄为母亲虚岁年龄，月份指怀孕月份，以农历为准。"
                                     "遇闰月，上半月以上个月份计算，下半月以下个月份计算。"),
                      true}});
    RzLabel1 = LabelNamed(this, "RzLabel1");

    connect(edtMotherBirth, &QLineEdit::textChanged, this, &TFrm_NanNv::LookUp);
    connect(edtConception, &QLineEdit::textChanged, this, &TFrm_NanNv::LookUp);
    connect(cbxDateKind, &QComboBox::currentIndexChanged, this, &TFrm_NanNv::LookUp);
    // An edit of the chart moves the cells; the mark follows the text as it now stands.
    connect(RzMemo1, &QTextEdit::textChanged, this, &TFrm_NanNv::LookUp);
    // Runs once so that the prompt shows before any date is typed.
    LookUp();
}

void TFrm_NanNv::ShowResult(const QString& text, bool found) {
    // What the chart holds stands out; a request or a complaint about the dates does not.
    lblChartResult->setText(text);
    QFont font = lblChartResult->font();
    // found is true only when the lookup yields a sex, so prompts and date errors stay plain navy.
    font.setBold(found);
    lblChartResult->setFont(font);
    lblChartResult->setStyleSheet(found ? QStringLiteral("color: #b00000;") : QStringLiteral("color: navy;"));
}

void TFrm_NanNv::LookUp() {
    lblConception->clear();
    // Clears the old mark first: age 0 matches no row, so MarkCell(0, 0) sets an empty selection
    // list.
    MarkCell(0, 0);
    const QString birthText = edtMotherBirth->text().trimmed();
    const QString dateText = edtConception->text().trimmed();
    const bool fromDueDate = cbxDateKind->currentIndex() == 1;
    if (birthText.isEmpty() || dateText.isEmpty()) {
        ShowResult(QStringLiteral("填上两个日期，即算出虚岁和受孕月份，并在表中标出。"), false);
        return;
    }
    const std::optional<QDate> birth = ParseShortDate(birthText);
    const std::optional<QDate> date = ParseShortDate(dateText);
    if (!birth || !date) {
        // Names the birthday when that date fails to parse, otherwise the chosen date kind.
        ShowResult(QStringLiteral("%1不是日期，请按“年-月-日”填写，如1996-03-01。")
                       .arg(!birth ? QStringLiteral("母亲生日") : cbxDateKind->currentText().chopped(1)),
                   false);
        return;
    }
    std::chrono::year_month_day conception = ToYmd(*date);
    if (fromDueDate) {
        // The due date is replaced by the conception day it implies. That day is shown so the user
        // can see which date the chart was read with.
        conception = ConceptionFromDueDate(conception);
        lblConception->setText(QStringLiteral("推算受孕日：%1").arg(FormatShortDate(ToQDate(conception))));
    }
    const ChartLookup lookup = LookUpChart(ToYmd(*birth), conception);
    ShowResult(QString::fromStdString(ChartLookupText(lookup)), lookup.sex.has_value());
    if (lookup.sex) MarkCell(lookup.age, lookup.month);
}

void TFrm_NanNv::MarkCell(int age, int month) {
    QList<QTextEdit::ExtraSelection> marks;
    // The line that starts with the age, wherever edits have moved it; the month-th 男 or 女
    // along it.
    QTextBlock row = RzMemo1->document()->begin();
    const QString ageText = QString::number(age);
    // Compares the first space-separated word of the trimmed line with the age, so age 25 finds a
    // row beginning with 25. An age of 0 or less skips every row.
    while (row.isValid() && !(age > 0 && row.text().trimmed().section(u' ', 0, 0) == ageText))
        row = row.next();
    if (row.isValid()) {
        const QString text = row.text();
        int seen = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] != u'男' && text[i] != u'女') continue;
            // 男 and 女 are counted alike, so month 3 marks the third such character in the row.
            // Month 0 and month 1 both mark the first.
            if (++seen < month) continue;
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(RzMemo1->document());
            mark.cursor.setPosition(row.position() + i);
            mark.cursor.setPosition(row.position() + i + 1, QTextCursor::KeepAnchor);
            mark.format.setBackground(kHighlightColour);
            mark.format.setFontWeight(QFont::Bold);
            marks << mark;
            break;
        }
    }
    // An empty list removes an earlier mark when no row or cell matched.
    RzMemo1->setExtraSelections(marks);
}

void TFrm_NanNv::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreOnScreen(this);
}
