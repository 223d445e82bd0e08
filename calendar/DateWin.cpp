/*
 * Shows one month as a grid of day numbers, each with a lunar text below it, in a fixed-size
 * dialog whose labels, shapes and arrow pairs are placed by hand without layouts. The constructor
 * builds the widgets back to front, then FormCreate adds the day grid and sets the start date.
 * Each showing centres the dialog, and FormShow copies SelectedDate into ShownYear, ShownMonth and
 * ShownDay and into both arrow pairs before ShowMonth fills the cells from LayOutMonth. Arrow
 * clicks change the shown year or month, and a press on a cell moves the green highlight. A click
 * stores the picked day, and a double click closes the dialog and emits DayDoubleClicked. Clicks,
 * presses, showing and deactivation reach their handlers through Run, and losing activation closes
 * the dialog.
 */
#include "calendar/DateWin.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <functional>

#include "calendar/DateCn.h"
#include "calendar/DateCnTables.h"
#include "calendar/MonthGrid.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/RunCommand.h"
#include "store/Errors.h"

using std::chrono::year_month_day;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
// kRed, kLunarGreen, kOrange and kTermBlue are the four colours ToneColour gives the lunar texts;
// kRed also marks the Sunday and Saturday columns of the headers and footers.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kLunarGreen(0x00, 0x40, 0x00);
const QColor kOrange(0xFF, 0x80, 0x00);
const QColor kTermBlue(0x53, 0x53, 0xFF);

// Takes a list of families that Qt tries in order and a size in pixels rather than points, so a
// label's text keeps the same size in pixels on any screen resolution.
QFont FontOf(const QStringList& families, int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Heavy Latin faces for the numbers; Debian has no Arial Black, DejaVu Sans Bold comes closest.
QFont ArialBlackFont(int pixelSize) {
    return FontOf({QStringLiteral("Arial Black"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")},
                  pixelSize, QFont::Black);
}

QFont ArialFont(int pixelSize, bool bold) {
    return FontOf({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                  pixelSize, bold ? QFont::Bold : QFont::Normal);
}

// Used only by Label21, which shows the zodiac animal.
QFont LiShuFont(int pixelSize, bool bold) {
    return FontOf({QStringLiteral("隶书"), QStringLiteral("LiSu"), QStringLiteral("STLiti"),
                   QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC")},
                  pixelSize, bold ? QFont::Bold : QFont::Normal);
}

// Used only by Label22, which shows the star sign.
QFont HeiTiFont(int pixelSize, bool bold) {
    return FontOf({QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")},
                  pixelSize, bold ? QFont::Bold : QFont::Normal);
}

// Changes only the WindowText role, which QLabel paints its text with and ClickLabel::paintEvent
// reads when it draws centred ink.
void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

// The colour of a cell's lunar text; LunarDay and any value outside the listed tones fall through
// to green.
QColor ToneColour(CellTone tone) {
    switch (tone) {
        case CellTone::LunarMonth:
            return kRed;
        case CellTone::Festival:
            return kOrange;
        case CellTone::SolarTerm:
            return kTermBlue;
        case CellTone::LunarDay:
            break;
    }
    return kLunarGreen;
}

// No validity check is made: the parts are copied as they are, and the caller is left to test ok()
// on the result.
year_month_day ToYmd(const QDate& date) {
    return std::chrono::year{date.year()} / std::chrono::month(unsigned(date.month())) /
           std::chrono::day(unsigned(date.day()));
}

// Day numbers are drawn at 11 points of a 96-dpi screen, whatever the screen's own resolution.
constexpr int kDayNumberPixels = 15;

// Stands in for the frame size in showEvent while the window system has not yet reported a frame;
// the client area itself is 331 by 285.
constexpr QSize kOuterSize{339, 319};  // with the title bar and borders
// Sunday first, matching column 0 of the day grid.
const QStringList kWeekdays = {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
                               QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
                               QStringLiteral("星期六")};

}  // namespace

// A label that can report a mouse press and a click. For Chinese text in a box about one character
// high it centres the glyphs themselves: the CJK fonts of this system have line heights near 1.45 em,
// which would push the characters out of a 12-pixel label.
class TFRM_Date::ClickLabel : public QLabel {
public:
    // centreInk selects the baseline drawing of paintEvent; false keeps QLabel's own painting and
    // alignment.
    ClickLabel(QWidget* parent, bool centreInk) : QLabel(parent), centreInk_(centreInk) {}

    // A callback left empty is skipped; the dialog wraps each one it sets in Run.
    std::function<void()> onPress;
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

protected:
    // Any button calls onPress, but only a left press arms pressed_ for a click; accepting keeps
    // the press from reaching the dialog.
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = event->button() == Qt::LeftButton;
        if (onPress) onPress();
        event->accept();
    }

    // A click needs a left press followed by a left release inside the label, so dragging off the
    // label cancels it; pressed_ is cleared on every release.
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click =
            pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        if (click && onClick) onClick();
    }

    // The press and click of the first half have picked the day already.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        // A double click with another button is still accepted, so it never reaches the dialog,
        // but it calls nothing.
        if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
    }

    void paintEvent(QPaintEvent* event) override {
        if (!centreInk_) return QLabel::paintEvent(event);
        QPainter painter(this);
        drawFrame(&painter);
        const QRectF area = contentsRect();
        const QFontMetricsF metrics(font());
        // One reference character, so that every text of the label shares a baseline.
        const QRectF ink = metrics.tightBoundingRect(QStringLiteral("国"));
        // Worked example: ink with top -10 and height 12 in a 12-pixel area gives baseline 0 + (12
        // - 12) / 2 + 10 = 10, so the ink fills the box whatever the font's line height.
        const qreal baseline = area.top() + (area.height() - ink.height()) / 2 - ink.top();
        // The whole text's advance sets the horizontal place; vertical alignment flags are
        // ignored, since the ink is always centred vertically.
        const qreal width = metrics.horizontalAdvance(text());
        qreal left = area.left();
        if (alignment() & Qt::AlignHCenter) left += (area.width() - width) / 2;
        if (alignment() & Qt::AlignRight) left += area.width() - width;
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPointF(left, baseline), text());
    }

private:
    bool centreInk_;
    bool pressed_ = false;
};

// A rectangle drawn in one colour, with or without a thin border.
class TFRM_Date::Shape : public QWidget {
public:
    // Mouse events pass through to what lies beneath, so neither the background frame nor the
    // highlight takes clicks.
    Shape(QWidget* parent, QColor fill, bool border) : QWidget(parent), fill_(fill), border_(border) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
        if (border_) {
            painter.setPen(kBlack);
            // Shrinking by one pixel keeps the one-pixel pen inside the widget, so the right and
            // bottom edges are drawn.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    QColor fill_;
    bool border_;
};

// A vertical pair of arrow buttons holding a position in [min, max], without wrap-around. The upper
// button raises the position; both repeat while held.
class TFRM_Date::UpDown : public QWidget {
public:
    // Starts at min; FormShow sets the real position before the first showing.
    UpDown(QWidget* parent, int min, int max) : QWidget(parent), min_(min), max_(max), position_(min) {
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setObjectName(QStringLiteral("up"));
        down->setObjectName(QStringLiteral("down"));
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton* button : {up, down}) {
            // Each repeat emits clicked, so holding a button steps once per repeat and calls
            // onClick each time.
            button->setAutoRepeat(true);
            button->setFocusPolicy(Qt::NoFocus);
        }
        QObject::connect(up, &QToolButton::clicked, this, [this] { Step(+1); });
        QObject::connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
        up_ = up;
        down_ = down;
    }

    std::function<void()> onClick;
    int Position() const { return position_; }
    // Clamps without calling onClick, so the dialog can set the position without redrawing twice.
    void SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

protected:
    // The lower button gets the odd pixel: height 24 gives 12 and 12, height 25 would give 12 and
    // 13.
    void resizeEvent(QResizeEvent*) override {
        const int half = height() / 2;
        up_->setGeometry(0, 0, width(), half);
        down_->setGeometry(0, half, width(), height() - half);
    }

private:
    // At a bound the position stays put but onClick still fires, and the same month is drawn
    // again.
    void Step(int delta) {
        SetPosition(position_ + delta);
        if (onClick) onClick();
    }

    int min_;
    int max_;
    int position_;
    QToolButton* up_;
    QToolButton* down_;
};

// AbortCommand is caught first and ends the handler without a message; other std::exception errors
// are shown, and anything else propagates.
template <class Handler>
void TFRM_Date::Run(Handler&& handler) {
    try {
        handler();
    } catch (const AbortCommand&) {
    } catch (const std::exception& error) {
        Sys().messages->ShowError(ErrorReportText(error));
    }
}

TFRM_Date::TFRM_Date(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_Date"));  // a form is named after its class less the "T"
    setWindowTitle(QStringLiteral("Tesmo日历"));
    // Title, system menu and close button only, with no minimise or maximise; together with
    // setFixedSize the dialog cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(331, 285);
    setFont(SongFont(12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWhite);
    setPalette(palette);
    setAutoFillBackground(true);

    // Created from the back of the drawing order to the front.
    auto label = [this](const char* name, QRect geometry, const QFont& font, const QColor& colour,
                        Qt::Alignment alignment, bool centreInk) {
        // Parented to the dialog with absolute geometry, so each label paints over those created
        // before it.
        auto* created = new ClickLabel(this, centreInk);
        created->setObjectName(QString::fromLatin1(name));
        created->setGeometry(geometry);
        created->setFont(font);
        created->setAlignment(alignment);
        SetTextColour(*created, colour);
        return created;
    };
    // A two-pixel sunken horizontal line.
    auto rule = [this](const char* name, int left, int top, int width) {
        auto* created = new QFrame(this);
        created->setObjectName(QString::fromLatin1(name));
        created->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        created->setGeometry(left, top, width, 2);
        return created;
    };
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;

    // The back-most widget: a white fill with a black border over the whole client area.
    Shape1 = new Shape(this, kWhite, true);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 331, 285);

    // Pale watermarks of the year and, below it, the month, drawn behind the grid; ShowMonth sets
    // both texts.
    Label20 =
        label("Label20", {0, 56, 313, 72}, ArialBlackFont(64), QColor(0xFF, 0xE8, 0xDD), centred, false);
    Label16 =
        label("Label16", {16, 146, 313, 134}, ArialBlackFont(120), QColor(0xEB, 0xEB, 0xEB), centred, false);
    Bevel2 = rule("Bevel2", 9, 46, 297);

    // The green highlight behind the picked day; created before the day cells so they draw over
    // it.
    Shape2 = new Shape(this, QColor(0x7E, 0xE2, 0x81), false);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(12, 56, 38, 30);

    // The year, which shows the year arrows when clicked.
    Label1 = label("Label1", {120, 0, 76, 41}, ArialBlackFont(29), QColor(0, 0, 0xFF), centred, false);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(QStringLiteral("单击改变年份"));

    for (int k = 0; k < 7; ++k) {
        const QColor colour = k == 0 || k == 6 ? kRed : kBlack;
        // Header labels take the names Label2 to Label8, and footer labels take Label9 to Label15.
        WeekdayHeader[k] = label(QByteArray("Label").append(QByteArray::number(2 + k)).constData(),
                                 {19 + 40 * k, 40, 36, 12}, SongFont(12), colour, topLeft, true);
        WeekdayHeader[k]->setText(kWeekdays[k]);
    }

    // Hidden templates: BuildDayGrid copies their font and alignment into every cell, and
    // ShowMonth starts its day-number font from day1's.
    day1 = label("day1", {14, 56, 36, 16}, ArialBlackFont(14), kBlack, centred, false);
    day1->hide();
    Cnday = label("Cnday", {13, 73, 36, 12}, SongFont(12), kLunarGreen, centred, true);
    Cnday->hide();

    for (int k = 0; k < 7; ++k) {
        const QColor colour = k == 0 || k == 6 ? kRed : kBlack;
        WeekdayFooter[k] = label(QByteArray("Label").append(QByteArray::number(9 + k)).constData(),
                                 {20 + 40 * k, 253, 36, 12}, SongFont(12), colour, topLeft, true);
        WeekdayFooter[k]->setText(kWeekdays[k]);
    }

    Bevel1 = rule("Bevel1", 9, 240, 297);

    Label17 =
        label("Label17", {10, 3, 36, 37}, ArialFont(32, true), QColor(0x80, 0x80, 0xC0), topLeft, false);
    Label17->setCursor(Qt::PointingHandCursor);
    Label17->setToolTip(QStringLiteral("单击改变月份"));

    Label18 = label("Label18", {45, 17, 14, 14}, SongFont(14, true), kBlack, topLeft, true);
    Label18->setText(QStringLiteral("月"));
    Label19 = label("Label19", {205, 17, 14, 14}, SongFont(14, true), kBlack, topLeft, true);
    Label19->setText(QStringLiteral("年"));

    // Label21 shows the zodiac animal and Label22 the star sign; both are set in ShowMonth and
    // again on each day click.
    Label21 =
        label("Label21", {230, 212, 78, 35}, LiShuFont(35, true), QColor(0xDD, 0xDD, 0xFF), centred, true);
    Label22 =
        label("Label22", {152, 223, 69, 23}, HeiTiFont(19, true), QColor(0xFF, 0x80, 0xFF), centred, true);

    // The year arrows span the same years the lunar tables cover, kFirstCalendarYear to
    // kLastCalendarYear.
    UpDown1 = new UpDown(this, kFirstCalendarYear, kLastCalendarYear);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(221, 10, 16, 24);
    UpDown2 = new UpDown(this, 1, 12);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setGeometry(61, 10, 16, 24);

    // The "今天" box, a framed label that returns to today's date when clicked.
    StaticText1 = label("StaticText1", {272, 17, 28, 16}, SongFont(12), kBlack, topLeft, true);
    StaticText1->setText(QStringLiteral("今天"));
    StaticText1->setFrameStyle(QFrame::Box | QFrame::Plain);
    StaticText1->setLineWidth(1);
    StaticText1->setAutoFillBackground(true);
    {
        QPalette framed = StaticText1->palette();
        framed.setColor(QPalette::Window, QColor(0xCE, 0xF2, 0xD0));
        StaticText1->setPalette(framed);
    }
    StaticText1->setCursor(Qt::PointingHandCursor);

    UpDown1->onClick = [this] { Run([this] { UpDown1Click(); }); };
    UpDown2->onClick = [this] { Run([this] { UpDown2Click(); }); };
    Label1->onClick = [this] { Run([this] { Label1Click(); }); };
    Label17->onClick = [this] { Run([this] { Label17Click(); }); };
    StaticText1->onClick = [this] { Run([this] { StaticText1Click(); }); };

    // Runs outside Run, so an exception here leaves the constructor; it needs day1 and Cnday,
    // which exist by this point.
    FormCreate();
}

TFRM_Date::~TFRM_Date() = default;

void TFRM_Date::FormCreate() {
    BuildDayGrid();
    // Only sets the date; nothing is drawn until showEvent calls FormShow.
    SelectedDate = SupportedDate(ToYmd(Today()));
}

// Cells are numbered from 1, with column 0 as Sunday; cell 9 is row 1, column 1, with its number
// at (56, 88) and its lunar text at (55, 105).
void TFRM_Date::BuildDayGrid() {
    // Made last, so they lie in front of the watermarks and the highlight.
    for (int i = 1; i <= kMonthCells; ++i) {
        const int column = (i - 1) % 7;
        const int row = (i - 1) / 7;

        auto* day = new ClickLabel(this, false);
        day->setObjectName(QStringLiteral("DayCell%1").arg(i));
        day->setGeometry(14 + 42 * column, 56 + 32 * row, 36, 16);
        day->setFont(day1->font());
        day->setAlignment(day1->alignment());
        SetTextColour(*day, kBlack);
        // Both labels of a cell answer press, click and double click, so either one picks the day.
        day->onPress = [this, day] { Run([this, day] { CnDayMouseDown(*day); }); };
        day->onClick = [this, day] { Run([this, day] { CnDayClick(*day); }); };
        day->onDoubleClick = [this, day] { Run([this, day] { DayDblClick(*day); }); };

        auto* lunar = new ClickLabel(this, true);
        lunar->setObjectName(QStringLiteral("LunarCell%1").arg(i));
        lunar->setGeometry(13 + 42 * column, 73 + 32 * row, 36, 12);
        lunar->setFont(Cnday->font());
        lunar->setAlignment(Cnday->alignment());
        SetTextColour(*lunar, kLunarGreen);
        lunar->onPress = [this, lunar] { Run([this, lunar] { ChnDateMouseDown(*lunar); }); };
        lunar->onClick = [this, lunar] { Run([this, lunar] { CHnDayClick(*lunar); }); };
        lunar->onDoubleClick = [this, lunar] { Run([this, lunar] { DayDblClick(*lunar); }); };

        DayCells[i] = day;
        LunarCells[i] = lunar;
    }
}

void TFRM_Date::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;  // un-minimising is no new showing
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Before the window manager reports a frame, frameGeometry equals the client size, so
        // kOuterSize is used for centring.
        const QSize outer = frameGeometry().size() == size() ? kOuterSize : frameGeometry().size();
        const QPoint centre = screen->availableGeometry().center();
        move(centre.x() - outer.width() / 2, centre.y() - outer.height() / 2);
    }
    // FormShow reads SelectedDate again on each showing, so the dialog reopens on the last picked
    // day rather than on the month last browsed.
    Run([this] { FormShow(); });
}

void TFRM_Date::FormShow() {
    ShownYear = std::uint16_t(int(SelectedDate.year()));
    ShownMonth = std::uint16_t(unsigned(SelectedDate.month()));
    ShownDay = std::uint16_t(unsigned(SelectedDate.day()));
    // SetPosition calls no callback, so ShowMonth below draws the month only once.
    UpDown1->SetPosition(ShownYear);
    UpDown2->SetPosition(ShownMonth);
    ShowMonth(SelectedDate);
}

void TFRM_Date::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        // Closed after the activation change has been dealt with, and only if it still holds.
        QMetaObject::invokeMethod(
            this, [this] { Run([this] { FormDeactivate(); }); }, Qt::QueuedConnection);
    }
}

void TFRM_Date::FormDeactivate() {
    if (isVisible() && !isActiveWindow()) close();
}

void TFRM_Date::keyPressEvent(QKeyEvent* event) {
    // The calendar has no cancel button; Escape does not close it.
    if (event->key() == Qt::Key_Escape) return event->accept();
    QDialog::keyPressEvent(event);
}

// Neither SelectedDate nor ShownDay changes here; only a day click or 今天 changes SelectedDate, so
// browsing by arrows alone leaves the picked date as it was.
void TFRM_Date::UpDown1Click() {
    ShownYear = std::uint16_t(UpDown1->Position());
    ShowMonth(ClampedDate(ShownYear, ShownMonth, ShownDay));
}

void TFRM_Date::UpDown2Click() {
    ShownMonth = std::uint16_t(UpDown2->Position());
    ShowMonth(ClampedDate(ShownYear, ShownMonth, ShownDay));
}

// Only one arrow pair shows at a time: clicking the year or the month decides which of the two the
// arrows step.
void TFRM_Date::Label1Click() {
    UpDown1->show();
    UpDown2->hide();
}

void TFRM_Date::Label17Click() {
    UpDown2->show();
    UpDown1->hide();
}

// Worked example for cell 9: the number at (56, 88) moves the highlight to (55, 89), and the lunar
// text at (55, 105) moves it to the same place through ChnDateMouseDown.
void TFRM_Date::CnDayMouseDown(const QLabel& label) { Shape2->move(label.x() - 1, label.y() + 1); }

void TFRM_Date::ChnDateMouseDown(const QLabel& label) { Shape2->move(label.x(), label.y() - 16); }

void TFRM_Date::CnDayClick(const QLabel& label) {
    // "tag" holds the cell's day number, set by ShowMonth on every cell it shows.
    ShownDay = std::uint16_t(label.property("tag").toInt());
    StoreSelectedDate();
    // The animal and the star sign name the picked day, not the one the month was drawn for.
    Label21->setText(QString::fromStdString(ZodiacAnimalText(SelectedDate)));
    Label22->setText(QString::fromStdString(StarSignText(SelectedDate)));
}

// A click on the lunar text picks the day as a click on its number does.
void TFRM_Date::CHnDayClick(const QLabel& label) { CnDayClick(label); }

void TFRM_Date::DayDblClick(const QLabel& label) {
    CnDayClick(label);
    // Closed first: a modal calendar would hold the almanac window back from the user.
    close();
    // Emitted after close(), with the date taken from SelectedDate rather than from the cell.
    emit DayDoubleClicked(QDate(int(SelectedDate.year()), int(unsigned(SelectedDate.month())),
                                int(unsigned(SelectedDate.day()))));
}

void TFRM_Date::StaticText1Click() {
    // Goes through FormShow, so the arrows, the texts and the highlight are all reset as on a
    // fresh showing.
    SelectedDate = SupportedDate(ToYmd(Today()));
    FormShow();
}

void TFRM_Date::StoreSelectedDate() { SelectedDate = ClampedDate(ShownYear, ShownMonth, ShownDay); }

// Redraws every cell from LayOutMonth: a cell with day 0 is hidden, and each of the others gets
// its number, lunar text and tone colour.
void TFRM_Date::ShowMonth(year_month_day date) {
    const MonthLayout layout = LayOutMonth(date);
    const QString year = QString::number(int(date.year()));
    const QString month = QString::number(unsigned(date.month()));
    Label20->setText(year);
    Label1->setText(year);
    Label17->setText(month);
    Label16->setText(month);
    Label21->setText(QString::fromStdString(layout.zodiac));

    // Day numbers are reset to 15 pixels and black on each redraw.
    QFont dayFont = day1->font();
    dayFont.setPixelSize(kDayNumberPixels);
    for (int i = 1; i <= kMonthCells; ++i) {
        const MonthCell& cell = layout.cells[i];
        ClickLabel& day = *DayCells[i];
        ClickLabel& lunar = *LunarCells[i];
        day.setFont(dayFont);
        SetTextColour(day, kBlack);
        if (cell.day == 0) {
            day.hide();
            lunar.hide();
            continue;
        }
        day.setText(QString::number(cell.day));
        day.setProperty("tag", cell.day);
        lunar.setProperty("tag", cell.day);
        lunar.setText(QString::fromStdString(cell.lunarText));
        SetTextColour(lunar, ToneColour(cell.tone));
        day.show();
        lunar.show();
    }
    // A highlightCell of 0 leaves both Shape2 and Label22 as they were; Label21 is set on every
    // redraw.
    if (layout.highlightCell != 0) {
        const ClickLabel& day = *DayCells[layout.highlightCell];
        Shape2->move(day.x() - 1, day.y() + 1);
        Label22->setText(QString::fromStdString(layout.starSign));
    }
}
