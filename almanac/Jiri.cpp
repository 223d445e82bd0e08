/*
 * Provides the good-day finder window: an activity box, two date edits, a day table and buttons to
 * query, print, save and close. A query checks its inputs with CheckGoodDayQuery, fills `days_`
 * through FindGoodDays, and records the activity and range it used. The DayModel table, printing
 * and saving then work from that stored list, not from the current inputs. Double-clicking a row
 * or pressing Enter opens the almanac for that day. OpenGoodDays keeps at most one finder through
 * `current`.
 */
#include "almanac/Jiri.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "almanac/huangdao.h"
#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/RunCommand.h"
#include "platform/WindowParts.h"
#include "store/ConnStr.h"
#include "text/Gbk.h"

using std::chrono::year_month_day;

namespace {

// Also used as the background of the whole panel.
const QColor kPanelColour(0xCD, 0xED, 0xFC);  // the almanac window's
const QColor kCountColour(0xFF, 0x00, 0x00);
// Background of the 黄道 rows in the table.
const QColor kYellowPathColour(0xFF, 0xF1, 0xB8);

// The finder the entry points opened.
QPointer<TFrmJiri> current;

// Moves between QDate and std::chrono without any range check. The date edits limit their dates to
// years 1800 to 2199.
year_month_day ToYmd(const QDate& date) {
    return std::chrono::year{date.year()} / std::chrono::month(static_cast<unsigned>(date.month())) /
           std::chrono::day(static_cast<unsigned>(date.day()));
}

QDate ToQDate(year_month_day date) {
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Labels keep the vertical centre of a 12-pixel line, as in the almanac window.
QLabel* AddLabel(QWidget* parent, const char* name, int left, int top, int width, const QString& text,
                 const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label is centred on the 12-pixel line starting at `top`: a 16-pixel font height places
    // it at top - 2.
    const int height = std::max(12, QFontMetrics(font).height());
    // A width of zero or less fits the label to its text plus two pixels.
    if (width <= 0) width = QFontMetrics(font).horizontalAdvance(text) + 2;
    label->setGeometry(left, top + 6 - height / 2, width, height);
    return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, int left, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 10, 55, 23);
    button->setAutoDefault(false);
    return button;
}

QDateEdit* AddDateEdit(QWidget* parent, const char* name, QRect geometry) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    // Month and weekday names of the popup in Chinese, whatever the system's language.
    edit->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Years outside the almanac can be chosen; the query then says which days it holds.
    edit->setDateRange(QDate(1800, 1, 1), QDate(2199, 12, 31));
    return edit;
}

PageSettings ListPage() {
    PageSettings page;
    page.paper = QPageSize::A4;
    return page;
}

}  // namespace

// The listed days as rows of six columns; 黄道 days on a yellow ground.
class TFrmJiri::DayModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model only points at the finder's `days_` and does not own it. The reset tells the views
    // to drop any rows they hold.
    void SetDays(const std::vector<GoodDay>* days) {
        beginResetModel();
        days_ = days;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !days_ ? 0 : static_cast<int>(days_->size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex& index, int role) const override {
        // Guards against a row past the end, since views may ask during a reset.
        if (!index.isValid() || !days_ || index.row() >= rowCount({})) return {};
        const GoodDay& day = (*days_)[static_cast<size_t>(index.row())];
        // The background applies to every column of a 黄道 row.
        if (role == Qt::BackgroundRole && day.path == "黄道") return kYellowPathColour;
        if (role != Qt::DisplayRole) return {};
        switch (index.column()) {
            case 0:
                return Text(DateWithWeekday(day.date));
            case 1:
                return Text(day.lunar);
            case 2:
                return Text(day.stemBranch);
            case 3:
                return Text(day.clash);
            case 4:
                return Text(day.officer);
            case 5:
                return Text(SpiritText(day));
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char16_t* const kHeaders[] = {u"公历日期", u"农历", u"干支", u"冲煞", u"建除", u"值神"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 6)
            return {};
        // Only the horizontal headers are given; the vertical header is hidden by the constructor.
        return QString::fromUtf16(kHeaders[section]);
    }

private:
    // Null until the first list is shown, and null while the list is being replaced. rowCount is
    // zero in both cases.
    const std::vector<GoodDay>* days_ = nullptr;
};

TFrmJiri::TFrmJiri(QWidget* parent) : QWidget(parent) {
    // A window of its own even with a parent.
    setWindowFlags(Qt::Window);
    SetUpFixedWindow(this, "FrmJiri", QStringLiteral("吉日查询"), QSize(600, 464));
    setWindowFlag(Qt::WindowSystemMenuHint);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 0, 600, 464);
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, kPanelColour);
    panel->setPalette(colours);

    const QFont plain = SongFont(12);
    const QFont bold = SongFont(12, true);

    auto* inputs = new QGroupBox(panel);
    inputs->setObjectName(QStringLiteral("RzGroupBox2"));
    inputs->setGeometry(4, 0, 593, 61);

    AddLabel(inputs, "LblActivity", 10, 16, 0, QStringLiteral("事项："), plain);
    CbActivity = new QComboBox(inputs);
    CbActivity->setObjectName(QStringLiteral("CbActivity"));
    CbActivity->setGeometry(46, 11, 62, 20);
    // The box lists the activities in kGoodDayActivities order. Index -1 leaves it empty, so a
    // query without a choice reports NoActivity.
    for (std::string_view activity : kGoodDayActivities)
        CbActivity->addItem(QString::fromUtf8(activity.data(), static_cast<qsizetype>(activity.size())));
    CbActivity->setCurrentIndex(-1);

    AddLabel(inputs, "LblRange", 116, 16, 0, QStringLiteral("日期："), plain);
    DateFrom = AddDateEdit(inputs, "DateFrom", {152, 11, 92, 20});
    AddLabel(inputs, "LblTo", 248, 16, 0, QStringLiteral("至"), plain);
    DateTo = AddDateEdit(inputs, "DateTo", {264, 11, 92, 20});

    BtnQuery = AddButton(inputs, "BtnQuery", 361, QStringLiteral("查询"));
    BtnPrint = AddButton(inputs, "BtnPrint", 419, QStringLiteral("打印"));
    BtnSave = AddButton(inputs, "BtnSave", 477, QStringLiteral("保存"));
    BtnClose = AddButton(inputs, "BtnClose", 535, QStringLiteral("关闭"));

    LblCount = AddLabel(inputs, "LblCount", 10, 40, 575, QString(), bold);
    {
        QPalette red = LblCount->palette();
        red.setColor(QPalette::WindowText, kCountColour);
        LblCount->setPalette(red);
    }

    auto* listFrame = new QGroupBox(QStringLiteral("吉日列表："), panel);
    listFrame->setObjectName(QStringLiteral("RzGroupBox1"));
    listFrame->setGeometry(4, 63, 593, 374);
    GridDays = new QTableView(listFrame);
    GridDays->setObjectName(QStringLiteral("GridDays"));
    model_ = new DayModel(this);
    GridDays->setModel(model_);
    GridDays->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDays->setSelectionMode(QAbstractItemView::SingleSelection);
    GridDays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDays->setWordWrap(false);
    GridDays->verticalHeader()->hide();
    GridDays->verticalHeader()->setDefaultSectionSize(QFontMetrics(plain).height() + 6);
    GridDays->horizontalHeader()->setHighlightSections(false);
    GridDays->horizontalHeader()->setStretchLastSection(true);
    // Widths for the first five columns only; the 值神 column stretches to fill the rest.
    const int widths[] = {118, 84, 56, 124, 40};
    for (int c = 0; c < 5; ++c) GridDays->setColumnWidth(c, widths[c]);
    // The filter on the grid lets Enter open the current row, as handled in eventFilter.
    GridDays->installEventFilter(this);
    auto* listLayout = new QVBoxLayout(listFrame);
    listLayout->setContentsMargins(4, 2, 4, 4);
    listLayout->addWidget(GridDays);

    AddLabel(panel, "LblHint", 8, 444, 585,
             QStringLiteral("双击一行或按回车键查看当日黄历；黄色底纹的是黄道日。"), plain);

    const QDate today = Today();
    // The default range is three months minus a day: from 2025-01-15 it runs to 2025-04-14.
    QDate last = today.addMonths(3).addDays(-1);
    // Near the almanac's end the default range stops at its last day.
    if (today <= ToQDate(kLastAlmanacDay) && last > ToQDate(kLastAlmanacDay)) last = ToQDate(kLastAlmanacDay);
    SetRange(today, last);

    connect(BtnQuery, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnQueryClick(); }); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnPrintClick(); }); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnSaveClick(); }); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnCloseClick(); }); });
    connect(GridDays, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { RunCommand([this, index] { OpenDayAt(index.row()); }); });

    ADOQuery1.SetConnectionString(GetFileConnStr());
}

TFrmJiri::~TFrmJiri() = default;

void TFrmJiri::SetActivity(const QString& activity) {
    // findText gives -1 for a text that is not listed, which clears the choice.
    CbActivity->setCurrentIndex(CbActivity->findText(activity));
}

QString TFrmJiri::Activity() const { return CbActivity->currentText(); }

void TFrmJiri::SetRange(const QDate& first, const QDate& last) {
    DateFrom->setDate(first);
    DateTo->setDate(last);
}

void TFrmJiri::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only shows requested by the program recentre the window. Spontaneous ones, such as a restore
    // by the window system, leave it where it is.
    if (!event->spontaneous()) CentreOnScreen(this);
}

bool TFrmJiri::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GridDays && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The row is -1 when the grid has no current index, and OpenDayAt then does nothing.
            const int row = GridDays->currentIndex().row();
            RunCommand([this, row] { OpenDayAt(row); });
            // Returning true consumes the key, so the table never handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmJiri::BtnQueryClick() {
    const std::string activity = Activity().toStdString();
    const year_month_day first = ToYmd(DateFrom->date());
    const year_month_day last = ToYmd(DateTo->date());
    // An invalid query only shows a message and leaves the previous list and its range untouched.
    if (const GoodDayFault fault = CheckGoodDayQuery(activity, first, last); fault != GoodDayFault::None) {
        ShowInfo(Text(GoodDayMessage(fault)));
        return;
    }
    // As in the almanac window: a file or statement that fails is the general error report's to show.
    std::vector<GoodDay> days = FindGoodDays(ADOQuery1, activity, first, last);
    // The listed activity and range are recorded only after the lookup succeeds, so printing and
    // saving describe the list on screen even after the inputs change.
    listedActivity_ = activity;
    listedFirst_ = first;
    listedLast_ = last;
    // Read before the move, because `days` is empty afterwards.
    const bool none = days.empty();
    ShowDays(std::move(days));
    if (none) ShowInfo(Text(NoGoodDayMessage(activity, first, last)));
}

void TFrmJiri::ShowDays(std::vector<GoodDay> days) {
    // The model is detached first so it never holds a pointer into `days_` while `days_` is being
    // replaced.
    model_->SetDays(nullptr);
    days_ = std::move(days);
    model_->SetDays(&days_);
    LblCount->setText(Text(GoodDayCountLine(listedActivity_, listedFirst_, listedLast_, days_.size())));
    if (!days_.empty()) {
        // Selecting the first row lets Enter open a day without a click.
        GridDays->setCurrentIndex(model_->index(0, 0));
        GridDays->scrollToTop();
    }
}

TFormHuangdao* TFrmJiri::OpenDayAt(int row) {
    // Rows outside the list, including -1, give nullptr and open nothing.
    if (row < 0 || row >= static_cast<int>(days_.size())) return nullptr;
    const QDate date = ToQDate(days_[static_cast<size_t>(row)].date);
    // The almanac outlives the finder: it belongs to the finder's owner, like the other almanacs.
    return ::OpenAlmanacFor(date.toString(QStringLiteral("yyyy")), date.toString(QStringLiteral("MM")),
                            date.toString(QStringLiteral("dd")), parentWidget());
}

void TFrmJiri::BtnPrintClick() {
    // Printing and saving do nothing until a list with at least one day is shown.
    if (days_.empty()) return;
    QStringList lines;
    for (const std::string& line : GoodDayLines(listedActivity_, listedFirst_, listedLast_, days_))
        lines << Text(line);
    Sys().printing->PrintLines(lines, ListPage(),
                               Text(GoodDayTitle(listedActivity_, listedFirst_, listedLast_)));
}

void TFrmJiri::BtnSaveClick() {
    if (days_.empty()) return;
    const std::optional<QString> chosen =
        Sys().dialogs->GetSaveFileName(this, QStringLiteral("保存"), QStringLiteral("文本文件|*.txt"),
                                       Text(listedActivity_) + QStringLiteral("吉日"));
    // Both a cancelled dialog and a blank name end the save without a message.
    if (!chosen || chosen->trimmed().isEmpty()) return;
    QString name = *chosen;
    // The extension is added only when missing, compared case-insensitively, so "嫁娶吉日.TXT" is kept
    // as typed.
    if (!name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) name += QStringLiteral(".txt");
    // The result pane's file format: GBK, every line ended by CR LF.
    std::string bytes;
    for (const std::string& line : GoodDayLines(listedActivity_, listedFirst_, listedLast_, days_))
        bytes += Utf8ToGbk(line) + "\r\n";
    QFile file(name);
    // A file that cannot be opened and a write that is shorter than the data both show the same
    // message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        ShowInfo(QStringLiteral("保存失败，请换一个文件名或位置!"));
}

void TFrmJiri::BtnCloseClick() { close(); }

TFrmJiri* OpenGoodDays(const QString& activity, QWidget* parent) {
    TFrmJiri* window = current.data();
    // An open finder is brought to the front rather than duplicated.
    if (window) {
        window->raise();
        window->activateWindow();
    } else {
        window = new TFrmJiri(parent);
        current = window;
    }
    // "吉日查询" on an open finder keeps the activity chosen in it.
    if (!activity.isEmpty()) window->SetActivity(activity);
    window->show();
    // A query runs at once only when an activity is given. An activity that is not in the box
    // clears the choice, and the query then reports NoActivity.
    if (!activity.isEmpty()) window->BtnQueryClick();
    return window;
}

// Null when no finder exists.
TFrmJiri* CurrentGoodDaysWindow() { return current.data(); }
