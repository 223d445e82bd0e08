/*
 * Builds the omen window: a tab widget holding all seven omen pages with its tab bar hidden, the
 * legend, and a label naming the current double hour. The double hour is read from the clock once,
 * in the constructor. It is used both to highlight each page's matching stretch through an extra
 * selection and, on the first show, to scroll the active page to that stretch. SpanCursor turns
 * the byte spans of OmenSpanOf into memo positions, so it must decode the same page text that was
 * put into the memo. ShowOmenWindow keeps each new window in a guarded pointer that becomes null
 * when the window is destroyed.
 */
#include "readings/UntOnther.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/Platform.h"
#include "platform/WindowParts.h"
#include "readings/Omens.h"

namespace {

// A QPointer becomes null once the window it holds is deleted, which is what LastOmenWindow
// reports.
QPointer<TFormOnther> lastOmenWindow;

QString Utf8(std::string_view text) {
    // Converts with the view's explicit length, so the text does not need to be null-terminated.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The page's memo positions of a stretch of its text given in bytes.
QTextCursor SpanCursor(QPlainTextEdit* memo, int kind, TextSpan span) {
    const std::string page = OmenPageText(kind);
    QTextCursor cursor(memo->document());
    // Decoding the page's first span.begin bytes and taking the length counts UTF-16 units, the
    // unit of cursor positions. For example, three Chinese characters are 9 bytes but 3 positions.
    cursor.setPosition(int(QString::fromUtf8(page.data(), qsizetype(span.begin)).size()));
    cursor.setPosition(int(QString::fromUtf8(page.data(), qsizetype(span.begin + span.size)).size()),
                       QTextCursor::KeepAnchor);
    return cursor;
}

void MarkDoubleHour(QPlainTextEdit* memo, int kind, int doubleHour) {
    const std::optional<TextSpan> span = OmenSpanOf(kind, doubleHour);
    if (!span) return;
    QTextEdit::ExtraSelection mark;
    mark.cursor = SpanCursor(memo, kind, *span);
    mark.format.setBackground(kHighlightColour);
    // This replaces any earlier extra selections on the memo; each page carries just this one
    // mark.
    memo->setExtraSelections({mark});
}

QWidget* MakePage(int kind, int doubleHour) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet%1").arg(kind + 1));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("RzMemo%1").arg(kind + 1));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    // The memo text must be exactly OmenPageText(kind), because SpanCursor measures positions
    // against that string.
    memo->setPlainText(QString::fromStdString(OmenPageText(kind)));
    MarkDoubleHour(memo, kind, doubleHour);
    layout->addWidget(memo);
    return page;
}

}  // namespace

TFormOnther::TFormOnther(int kind, const QString& title, QWidget* parent) : QWidget(parent, Qt::Window) {
    // 388 × 283 outside, less the frame.
    SetUpFixedWindow(this, "FormOnther", title, QSize(380, 249));
    // Read once: the marks, the scroll and the label keep this double hour even if the window
    // stays open past it.
    doubleHour_ = DoubleHourOf(Now().time().hour());

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1->setGeometry(0, 0, 380, 172);
    // Every kind gets a page marked with the same double hour, although only one page is ever
    // shown.
    for (int k = 0; k < kOmenKinds; ++k) RzPageControl1->addTab(MakePage(k, doubleHour_), Utf8(OmenTitle(k)));
    // The tabs lie out of sight: the user sees the one page and cannot switch.
    RzPageControl1->tabBar()->hide();
    if (kind >= 0 && kind < kOmenKinds) {
        activePage_ = kind;
        RzPageControl1->setCurrentIndex(kind);
    } else {
        // With no valid kind, every page is hidden and activePage_ stays -1, so showEvent scrolls
        // nothing.
        for (int k = 0; k < kOmenKinds; ++k) RzPageControl1->widget(k)->hide();
    }

    QStringList legend;
    for (std::string_view line : OmenLegendLines()) legend << Utf8(line);
    AddLabels(this, {{"RzLabel1", {8, 177, 366, 72}, legend.join(u'\n'), true}});
    RzLabel1 = LabelNamed(this, "RzLabel1");
    RzLabel1->setStyleSheet(QStringLiteral("color: navy;"));

    // Beside "说明：", on the legend's first line, marked as the hour is on the page.
    AddLabels(this, {{"lblNowHour", {50, 177, 160, 14}, Utf8(CurrentDoubleHourText(doubleHour_))}});
    lblNowHour = LabelNamed(this, "lblNowHour");
    // The label uses the same highlight colour as the mark on the page.
    lblNowHour->setStyleSheet(QStringLiteral("color: navy; background: %1;").arg(kHighlightColour.name()));
    lblNowHour->adjustSize();
}

void TFormOnther::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show that does not come from the window system re-centres the window.
    if (!event->spontaneous()) CentreOnScreen(this);
    // scrolled_ limits the scroll to the first show, so a later show keeps the reader's position.
    if (scrolled_ || activePage_ < 0) return;
    scrolled_ = true;
    // The page is laid out only now. Its end first, then its start: the whole stretch is in
    // view, or its start where it is longer than the page.
    const std::optional<TextSpan> span = OmenSpanOf(activePage_, doubleHour_);
    auto* memo = RzPageControl1->widget(activePage_)->findChild<QPlainTextEdit*>();
    if (!span || !memo) return;
    QTextCursor cursor = SpanCursor(memo, activePage_, *span);
    const int start = cursor.selectionStart();
    cursor.setPosition(cursor.selectionEnd());
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
    cursor.setPosition(start);
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
}

TFormOnther* ShowOmenWindow(const QString& title, int kind, QWidget* owner) {
    auto* window = new TFormOnther(kind, title, owner);
    lastOmenWindow = window;
    window->show();
    return window;
}

TFormOnther* LastOmenWindow() { return lastOmenWindow.data(); }
