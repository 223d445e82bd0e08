/*
 * A window over the dream book. Both the key box and the category list fill a single subject list,
 * and choosing a subject shows its reading in a read-only pane that can be printed or saved.
 * Typing runs Search and falls back to Nearest, while picking a category runs SubjectsOf. Either
 * path goes through ListSubjects, which keeps subjects_ in step with the list rows and clears the
 * shown reading. shown_ holds the id on display, 0 for none, and gates the print and save buttons.
 * fromCategory_ records which side filled the list, so that Left can return there.
 */
#include "readings/Jiemeng.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextCursor>

#include "platform/Fonts.h"
#include "platform/RunCommand.h"
#include "platform/WindowParts.h"
#include "store/ConnStr.h"
#include "store/Errors.h"

namespace {

// The starting size only; resize() sets it, so the user can still enlarge the window.
constexpr QSize kWindowSize(780, 520);
// The two list widths also size the key box, so that caption and box together span both lists.
constexpr int kCategoryWidth = 112;
constexpr int kSubjectWidth = 196;
// The background colour of the reading pane.
const QColor kReadingColour(255, 252, 240);

// QPointer turns null when its window is deleted, which WA_DeleteOnClose does on closing, so
// LastDreamBook then gives null rather than a dead pointer.
QPointer<TFrmJiemeng> lastWindow;

// The book's texts are UTF-8, which fromStdString reads.
QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QLabel* AddCaption(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #7a4a12;"));
    return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(75, 25);
    button->setAutoDefault(false);
    return button;
}

// Single selection, no horizontal bar: a title too long for the fixed width is cut with an
// ellipsis on the right.
QListWidget* AddList(QWidget* parent, const char* name, int width) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFixedWidth(width);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    return list;
}

// A typed key as the status line quotes it: a long one cut short.
QString Quoted(const std::string& key) {
    QString text = Utf8(key);
    // QString counts UTF-16 units, so a 15-character key shows its first 12 and "…".
    if (text.size() > 12) text = text.left(12) + QStringLiteral("…");
    return QStringLiteral("“") + text + QStringLiteral("”");
}

// Both the main Return key and the keypad Enter.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

TFrmJiemeng::TFrmJiemeng(DreamView view, ReadingOutput output, QWidget* parent)
    : QWidget(parent, Qt::Window), view_(view), output_(std::move(output)) {
    setObjectName(QStringLiteral("FrmJiemeng"));
    setWindowTitle(view == DreamView::Search ? QStringLiteral("周公解析") : QStringLiteral("解梦全书"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kWindowSize);
    setFont(SongFont(12));

    // The book is opened and the categories read before any widget exists; an AbortCommand here
    // ends construction, and ShowDreamBook then shows no window.
    book_ = std::make_unique<DreamBook>(GetDreamConnStr());
    const std::vector<DreamCategory> categories = book_->Categories();

    auto* keyCaption = AddCaption(this, "lblKey", QStringLiteral("梦见："));
    edtKey = new QLineEdit(this);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    edtKey->setPlaceholderText(QStringLiteral("输入梦中所见，如：蛇、掉牙、考试"));
    edtKey->setClearButtonEnabled(true);
    // The key box's width is the two list widths less its caption's width.
    edtKey->setFixedWidth(kCategoryWidth + kSubjectWidth - keyCaption->sizeHint().width());
    btnPrint = AddButton(this, "btnPrint", QStringLiteral("打印"));
    btnSave = AddButton(this, "btnSave", QStringLiteral("保存"));
    btnClose = AddButton(this, "btnClose", QStringLiteral("关闭"));

    lstCategory = AddList(this, "lstCategory", kCategoryWidth);
    // Rows follow the book's category order; lstCategoryChange reads a row's text back as the
    // category name.
    for (const DreamCategory& c : categories) lstCategory->addItem(Utf8(c.name));
    lstSubject = AddList(this, "lstSubject", kSubjectWidth);

    memReading = new QPlainTextEdit(this);
    memReading->setObjectName(QStringLiteral("memReading"));
    memReading->setReadOnly(true);
    memReading->setTabChangesFocus(true);  // Tab goes on to the buttons
    memReading->setFont(SongFont(14));
    memReading->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memReading->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memReading->setContextMenuPolicy(Qt::PreventContextMenu);
    memReading->setPlaceholderText(QStringLiteral("选中一个梦境，解析显示在这里。"));
    QPalette colours = memReading->palette();
    colours.setColor(QPalette::Base, kReadingColour);
    memReading->setPalette(colours);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);  // a typed "<b>" is shown, not obeyed
    lblStatus->setStyleSheet(QStringLiteral("color: navy;"));

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(keyCaption);
    top->addWidget(edtKey);
    top->addStretch(1);
    top->addWidget(btnPrint);
    top->addWidget(btnSave);
    top->addWidget(btnClose);

    // Row 0 holds the top bar, row 1 the captions, row 2 the lists and reading pane, and row 3 the
    // status line; only row 2 and column 2 stretch, so resizing grows the reading pane and the
    // list height.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(AddCaption(this, "lblCategory", QStringLiteral("分类")), 1, 0);
    grid->addWidget(AddCaption(this, "lblSubject", QStringLiteral("梦境")), 1, 1);
    grid->addWidget(AddCaption(this, "lblReading", QStringLiteral("解析")), 1, 2);
    grid->addWidget(lstCategory, 2, 0);
    grid->addWidget(lstSubject, 2, 1);
    grid->addWidget(memReading, 2, 2);
    grid->addWidget(lblStatus, 3, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);

    setTabOrder(edtKey, lstCategory);
    setTabOrder(lstCategory, lstSubject);
    setTabOrder(lstSubject, memReading);
    setTabOrder(memReading, btnPrint);
    setTabOrder(btnPrint, btnSave);
    setTabOrder(btnSave, btnClose);
    // These four feed eventFilter, which gives them the arrow, Enter and Escape moves.
    for (QWidget* w : {static_cast<QWidget*>(edtKey), static_cast<QWidget*>(lstCategory),
                       static_cast<QWidget*>(lstSubject), static_cast<QWidget*>(memReading)})
        w->installEventFilter(this);

    // Each handler runs inside RunCommand, where an AbortCommand from the book ends that command.
    connect(edtKey, &QLineEdit::textChanged, this,
            [this](const QString& text) { RunCommand([&] { edtKeyChange(text); }); });
    connect(lstCategory, &QListWidget::currentRowChanged, this,
            [this](int row) { RunCommand([&] { lstCategoryChange(row); }); });
    connect(lstSubject, &QListWidget::currentRowChanged, this,
            [this](int row) { RunCommand([&] { lstSubjectChange(row); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunCommand([this] { btnPrintClick(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { RunCommand([this] { btnSaveClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // Sets the buttons from shown_ before any reading is shown.
    EnableOutput();
    // Selecting row 0 fires lstCategoryChange, which lists the first category and shows its first
    // subject; the Search view, or a book without categories, gets the hint instead.
    if (view == DreamView::Categories && !categories.empty()) {
        lstCategory->setCurrentRow(0);
    } else {
        SetStatus(QStringLiteral("输入梦中见到的人、物或事，结果随输入列出；也可以在“分类”中逐类浏览。"));
    }
}

TFrmJiemeng::~TFrmJiemeng() = default;

void TFrmJiemeng::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show that comes from the program centres the window and moves the focus.
    if (event->spontaneous()) return;  // coming back from the task bar is no new showing
    CentreOnScreen(this);
    (view_ == DreamView::Search ? static_cast<QWidget*>(edtKey) : lstCategory)->setFocus();
}

bool TFrmJiemeng::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled; returning true swallows the key, and anything else goes on to
    // the widget.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int rows = lstSubject->count();
    if (watched == edtKey) {
        // The box keeps the focus while the arrows walk through what it found.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && rows > 0) {
            const int row = lstSubject->currentRow();
            // Clamped at both ends: Down with no row selected (-1) picks row 0, Up at row 0 stays
            // there, and Down on the last of 5 rows stays at row 4.
            lstSubject->setCurrentRow(key == Qt::Key_Down ? std::min(row + 1, rows - 1)
                                                          : std::max(row - 1, 0));
            return true;
        }
        if (IsEnter(key) && rows > 0) {
            // Enter picks the first result if none is selected, then hands the focus to the list.
            if (lstSubject->currentRow() < 0) lstSubject->setCurrentRow(0);
            lstSubject->setFocus();
            return true;
        }
    } else if (watched == lstCategory) {
        // Only moves on when the category actually listed subjects.
        if ((IsEnter(key) || key == Qt::Key_Right) && rows > 0) {
            lstSubject->setFocus();
            return true;
        }
    } else if (watched == lstSubject) {
        if (IsEnter(key) && lstSubject->currentRow() >= 0) {
            memReading->setFocus();
            return true;
        }
        if (key == Qt::Key_Left) {
            (fromCategory_ ? static_cast<QWidget*>(lstCategory) : edtKey)->setFocus();
            return true;
        }
    } else if (watched == memReading) {
        if (key == Qt::Key_Escape) {
            lstSubject->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmJiemeng::edtKeyChange(const QString& text) {
    // Signals are blocked while the category selection is cleared, so lstCategoryChange does not
    // run and clear the box being typed in.
    fromCategory_ = false;
    {
        const QSignalBlocker quiet(lstCategory);
        lstCategory->setCurrentRow(-1);
        lstCategory->clearSelection();
    }
    const std::string key = DreamSearchKey(text.toStdString());
    // A key left empty after trimming, or "梦" alone, lists nothing.
    if (key.empty()) {
        ListSubjects({});
        SetStatus(QStringLiteral("输入梦中见到的人、物或事，结果随输入列出。"));
        return;
    }
    std::vector<DreamSubject> found = book_->Search(key);
    if (!found.empty()) {
        // The count is taken before the vector is moved away.
        const size_t n = found.size();
        ListSubjects(std::move(found));
        // ListSubjects left the row at -1, so this change to 0 emits and shows the first reading.
        lstSubject->setCurrentRow(0);
        SetStatus(QStringLiteral("找到 %1 个与%2相关的梦境。").arg(QString::number(n), Quoted(key)));
        return;
    }
    // Reached only when the search found nothing; suggestions are listed without a selection, so
    // no reading shows.
    std::vector<DreamSubject> near = book_->Nearest(key);
    SetStatus(QStringLiteral("没有找到与%1相关的梦境").arg(Quoted(key)) +
              (near.empty() ? QStringLiteral("，请换个说法再试。") : QStringLiteral("，以下是相近的梦境。")));
    ListSubjects(std::move(near));
}

void TFrmJiemeng::lstCategoryChange(int row) {
    // Row -1 arrives when the selection is cleared.
    if (row < 0 || row >= lstCategory->count()) return;
    {
        // Blocked so that clearing the box does not run edtKeyChange, which would undo this
        // category choice.
        const QSignalBlocker quiet(edtKey);
        edtKey->clear();
    }
    fromCategory_ = true;
    const QString category = lstCategory->item(row)->text();
    std::vector<DreamSubject> subjects = book_->SubjectsOf(category.toStdString());
    const size_t n = subjects.size();
    ListSubjects(std::move(subjects));
    if (n > 0) lstSubject->setCurrentRow(0);
    SetStatus(QStringLiteral("%1：共 %2 个梦境。").arg(category, QString::number(n)));
}

void TFrmJiemeng::lstSubjectChange(int row) {
    // A row indexes subjects_, which ListSubjects keeps in step with the list's items.
    if (row < 0 || row >= static_cast<int>(subjects_.size())) return;
    ShowReading(subjects_[static_cast<size_t>(row)].id);
}

void TFrmJiemeng::ListSubjects(std::vector<DreamSubject> subjects) {
    subjects_ = std::move(subjects);
    {
        // Refilled with signals blocked and left at row -1, so no reading is fetched while
        // filling, and the next setCurrentRow(0) is a real change.
        const QSignalBlocker quiet(lstSubject);
        lstSubject->clear();
        for (const DreamSubject& s : subjects_) lstSubject->addItem(Utf8(s.title));
        lstSubject->setCurrentRow(-1);
    }
    // The old reading no longer belongs to the list, so it is cleared and print and save are
    // disabled.
    shown_ = 0;
    shownTitle_.clear();
    memReading->clear();
    EnableOutput();
}

// "打印" and "保存" have something to work on only while a reading is shown.
void TFrmJiemeng::EnableOutput() {
    btnPrint->setEnabled(shown_ != 0);
    // Saving also needs a save function from the caller.
    btnSave->setEnabled(shown_ != 0 && output_.save);
}

void TFrmJiemeng::ShowReading(long long id) {
    // The pane and shown_ are reset first, so a missing row leaves an empty pane and disabled
    // buttons.
    const std::optional<DreamReading> reading = book_->Reading(id);
    memReading->clear();
    shown_ = 0;
    shownTitle_.clear();
    EnableOutput();
    if (!reading) return;
    QTextCursor cursor(memReading->document());
    QTextCharFormat heading;
    heading.setFont(SongFont(18, true));
    // The title in 18-point Song, then a brown line of category and keywords, one empty line, and
    // the content.
    cursor.insertText(Utf8(reading->title), heading);
    QTextCharFormat plain;
    plain.setFont(memReading->font());
    QTextCharFormat note = plain;
    note.setForeground(QColor(0x7a, 0x4a, 0x12));
    cursor.insertBlock({}, note);
    cursor.insertText(
        QStringLiteral("分类：%1　　相关：%2").arg(Utf8(reading->category), Utf8(reading->keywords)));
    cursor.insertBlock({}, plain);
    cursor.insertBlock({}, plain);
    cursor.insertText(Utf8(reading->content), plain);
    // Scrolls back to the title after inserting.
    memReading->moveCursor(QTextCursor::Start);
    // shown_ is set only after the reading is fully in the pane.
    shown_ = id;
    shownTitle_ = Utf8(reading->title);
    EnableOutput();
}

void TFrmJiemeng::SetStatus(const QString& text) { lblStatus->setText(text); }

void TFrmJiemeng::btnPrintClick() {
    if (shown_ == 0) return;
    // Prints the pane's plain text line by line, through the caller's printer when one was given,
    // else through PrintText with default page settings.
    const QStringList lines = memReading->toPlainText().split(u'\n');
    if (output_.print)
        output_.print(lines, shownTitle_);
    else
        PrintText(lines, PageSettings{}, shownTitle_);
}

void TFrmJiemeng::btnSaveClick() {
    if (shown_ == 0 || !output_.save) return;
    output_.save(*memReading, shownTitle_, lastSaveName_, this);
}

TFrmJiemeng* ShowDreamBook(DreamView view, ReadingOutput output, QWidget* owner) {
    TFrmJiemeng* window = nullptr;
    try {
        window = new TFrmJiemeng(view, std::move(output), owner);
    } catch (const AbortCommand&) {
        return nullptr;
    }
    lastWindow = window;
    window->show();
    return window;
}

// Null when no window has been opened or the last one has been closed.
TFrmJiemeng* LastDreamBook() { return lastWindow.data(); }
