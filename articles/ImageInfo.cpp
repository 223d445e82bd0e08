/*
 * Builds the illustrated-article window: fifteen stacked sheets, each a picture label above a text
 * box, with a panel of page buttons beneath. The constructor lays out the widgets and wires every
 * button through RunCommand, then FormCreate gives the query its connection, LoadPages fills the
 * sheets from ReadIllustratedPages and SetPageButtons enables only what the page count allows.
 * Each page move asks the PageNavigator pages_ for a page, and ShowPage turns that answer into the
 * visible sheet and a red frame on its number button. A file-level QPointer tracks the window
 * ShowIllustratedArticle opened last, and PagePicture crops pictures larger than their box to the
 * centred part.
 */
#include "articles/ImageInfo.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QSvgRenderer>

#include "articles/FrameButton.h"
#include "platform/Fonts.h"
#include "platform/RunCommand.h"
#include "store/ConnStr.h"
#include "store/Errors.h"

namespace {

constexpr int kClientWidth = 652;
constexpr int kClientHeight = 524;
constexpr int kPanelHeight = 56;
constexpr int kPageHeight = kClientHeight - kPanelHeight;  // 468
constexpr int kMemoHeight = 166;
constexpr int kPictureHeight = kPageHeight - kMemoHeight;  // 302
// The header's picture box and this layout must agree, since PagePicture crops to PictureBox() and
// the label shows the result unscaled.
static_assert(kClientWidth == kPictureBoxWidth && kPictureHeight == kPictureBoxHeight);

// First row: the two arrows around the fifteen number buttons; second row: the page
// commands at the left, "关闭" at the right.
constexpr int kRowLeft = 22;
constexpr int kNumberWidth = 32;
constexpr int kNumberStep = 36;
constexpr int kRow1Top = 5;
constexpr int kRow2Top = 30;
constexpr int kButtonHeight = 22;
constexpr int kCommandWidth = 70;
constexpr int kCommandStep = 74;
// Right edge of slot 16, where BtnEnd sits: 22 + 16 × 36 + 32 = 630; the close button is placed so
// its right edge lines up with it.
constexpr int kRowRight = kRowLeft + 17 * kNumberStep - (kNumberStep - kNumberWidth);  // 630

const QColor kPageColour(247, 246, 245);

const char* const kNoPagesNotice =
    "这篇图文暂时没有可以显示的页面。内容文件可能不完整或已损坏，重新安装本程序即可恢复。";
const QColor kCurrentFrame(255, 0, 0);

// A QPointer turns null by itself once the window is deleted; closeEvent also clears it when the
// tracked window closes.
QPointer<TImageInfoLoad> current;

TFrameButton* AddButton(QWidget* panel, const QString& name, QRect geometry, const QString& caption) {
    auto* button = new TFrameButton(caption, panel);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// Either signal suffices: a format of "SVG" in any case, or the bytes containing "<svg" anywhere,
// even when the stored format names a raster type.
bool IsSvg(const std::string& format, const std::string& bytes) {
    return QString::fromStdString(format).compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0 ||
           bytes.find("<svg") != std::string::npos;
}

// The part of a picture of `size` that a box of `box` shows when the picture is centred in it.
QRect VisiblePart(QSize size, QSize box) {
    const QSize shown = size.boundedTo(box);
    return QRect(QPoint((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2), shown);
}

}  // namespace

QPixmap PagePicture(const std::string& format, const std::string& bytes, QSize box) {
    // A null pixmap leaves the label blank, which is also the answer for every picture that fails
    // below.
    if (bytes.empty() || box.isEmpty()) return {};
    // fromRawData borrows the bytes without copying, so data is only valid while `bytes` lives,
    // which covers this call.
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (IsSvg(format, bytes)) {
        QSvgRenderer renderer(data);
        if (!renderer.isValid()) return {};
        QSizeF size = renderer.defaultSize();
        // An SVG without width and height attributes falls back to its viewBox size.
        if (size.isEmpty()) size = renderer.viewBoxF().size();
        // The negated comparison also rejects NaN sizes, and the limit keeps the size within what
        // toSize and the image allocation can take.
        if (size.isEmpty() || !(size.width() < 1e7 && size.height() < 1e7)) return {};
        const QRect part = VisiblePart(size.toSize(), box);
        QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The whole drawing is rendered at its natural size but shifted by the part's origin, so
        // only the centred part lands in the image; for 800 × 400 it is drawn at (-74, -49).
        renderer.render(&painter, QRectF(QPointF(-part.x(), -part.y()), size));
        painter.end();
        return QPixmap::fromImage(image);
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);  // Qt's allocation limit turns away absurd sizes
    const QSize size = reader.size();
    // Only a picture exceeding the box in some direction is clipped; when the header gives no
    // valid size the whole image is read.
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setClipRect(VisiblePart(size, box));
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return QPixmap::fromImage(image);
}

QSize TImageInfoLoad::PictureBox() { return {kClientWidth, kPictureHeight}; }

TImageInfoLoad::TImageInfoLoad(int code, const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageInfoLoad"));
    // Only the close box in the title bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kClientWidth, kClientHeight);
    // 宋体 at 9 points is 12 pixels at 96 dots per inch.
    setFont(SongFont(12));

    // The page control's tabs are never seen; the user turns pages with the buttons below.
    RzPageControl1 = new QStackedWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1->setGeometry(0, 0, kClientWidth, kPageHeight);
    for (int i = 0; i < kMaxIllustratedPages; ++i) {
        const QString n = QString::number(i + 1);
        QWidget* sheet = TabSheet[i] = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet") + n);
        sheet->setAutoFillBackground(true);
        QPalette grey = sheet->palette();
        grey.setColor(QPalette::Window, kPageColour);
        sheet->setPalette(grey);

        QLabel* image = Image[i] = new QLabel(sheet);
        image->setObjectName(QStringLiteral("Image") + n);
        image->setGeometry(0, 0, kClientWidth, kPictureHeight);
        image->setAlignment(Qt::AlignCenter);

        QPlainTextEdit* memo = RzMemo[i] = new QPlainTextEdit(sheet);
        memo->setObjectName(QStringLiteral("RzMemo") + n);
        memo->setGeometry(0, kPictureHeight, kClientWidth, kMemoHeight);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const bool last = i == kMaxIllustratedPages - 1;
        memo->setVerticalScrollBarPolicy(last ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        memo->setReadOnly(last);
        RzPageControl1->addWidget(sheet);
    }

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, kPageHeight, kClientWidth, kPanelHeight);

    // Slot 0 holds BtnBegin, slots 1 to 15 the number buttons, slot 16 BtnEnd; slot 1 starts at x
    // = 22 + 36 = 58.
    auto numberSlot = [](int slot) {
        return QRect(kRowLeft + slot * kNumberStep, kRow1Top, kNumberWidth, kButtonHeight);
    };
    BtnBegin = AddButton(panel, QStringLiteral("BtnBegin"), numberSlot(0), QString());
    BtnBegin->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    for (int i = 0; i < kMaxIllustratedPages; ++i)
        ABtn[i] =
            AddButton(panel, QStringLiteral("ABtn%1").arg(i + 1), numberSlot(i + 1), QString::number(i + 1));
    BtnEnd = AddButton(panel, QStringLiteral("BtnEnd"), numberSlot(kMaxIllustratedPages + 1), QString());
    BtnEnd->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));

    auto commandSlot = [](int slot) {
        return QRect(kRowLeft + slot * kCommandStep, kRow2Top, kCommandWidth, kButtonHeight);
    };
    RzBitBtn20 = AddButton(panel, QStringLiteral("RzBitBtn20"), commandSlot(0), QStringLiteral("首页"));
    RzBitBtn18 = AddButton(panel, QStringLiteral("RzBitBtn18"), commandSlot(1), QStringLiteral("上一页"));
    RzBitBtn19 = AddButton(panel, QStringLiteral("RzBitBtn19"), commandSlot(2), QStringLiteral("下一页"));
    RzBitBtn21 = AddButton(panel, QStringLiteral("RzBitBtn21"), commandSlot(3), QStringLiteral("最末"));
    RzBitBtn1 = AddButton(panel, QStringLiteral("RzBitBtn1"),
                          QRect(kRowRight - kCommandWidth, kRow2Top, kCommandWidth, kButtonHeight),
                          QStringLiteral("关闭"));

    // The member-function pointer lets one helper wire every command button, and each click runs
    // inside RunCommand; the arrows and the text commands share the same handlers.
    auto on = [this](TFrameButton* button, void (TImageInfoLoad::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    };
    on(BtnBegin, &TImageInfoLoad::BtnBeginClick);
    on(RzBitBtn20, &TImageInfoLoad::BtnBeginClick);
    on(BtnEnd, &TImageInfoLoad::BtnEndClick);
    on(RzBitBtn21, &TImageInfoLoad::BtnEndClick);
    on(RzBitBtn18, &TImageInfoLoad::RzBitBtn18Click);
    on(RzBitBtn19, &TImageInfoLoad::RzBitBtn19Click);
    on(RzBitBtn1, &TImageInfoLoad::RzBitBtn1Click);
    // All fifteen number buttons share ABtn1Click; the button itself is passed so its object name
    // yields the page.
    for (TFrameButton* number : ABtn)
        connect(number, &QPushButton::clicked, this,
                [this, number] { RunCommand([this, number] { ABtn1Click(number); }); });

    // FormCreate must come first because it gives ADOImage its connection, and code_ must be set
    // before LoadPages; an AbortCommand from reading the pages leaves the constructor and is
    // caught by ShowIllustratedArticle.
    FormCreate();
    code_ = code;
    setWindowTitle(caption);
    LoadPages();
    SetPageButtons();
}

TImageInfoLoad::~TImageInfoLoad() = default;

void TImageInfoLoad::FormCreate() {
    ADOImage.SetConnectionString(GetFileConnStr());
    pages_.Reset(0);
    RzPageControl1->setCurrentIndex(0);
}

void TImageInfoLoad::LoadPages() {
    const std::vector<IllustratedPage> pages = ReadIllustratedPages(ADOImage, code_);
    // ArrangePages keeps at most kMaxIllustratedPages rows, so i stays within the Image and RzMemo
    // arrays.
    for (size_t i = 0; i < pages.size(); ++i) {
        Image[i]->setPixmap(PagePicture(pages[i].format, pages[i].picture, PictureBox()));
        RzMemo[i]->setPlainText(QString::fromStdString(pages[i].text));
    }
    // Every shipped article has pages; a damaged content file can leave one without, and
    // a grey page with no word would look like a fault of the window.
    if (pages.empty()) RzMemo[0]->setPlainText(QString::fromUtf8(kNoPagesNotice));
    pages_.Reset(static_cast<int>(pages.size()));
}

void TImageInfoLoad::SetPageButtons() {
    // Resetting with the same count returns the navigator to page 1, matching sheet 0 set in
    // FormCreate.
    pages_.Reset(pages_.Count());
    // With three pages, ABtn1 to ABtn3 are enabled and the other twelve disabled.
    for (int k = 1; k <= kMaxIllustratedPages; ++k) ABtn[k - 1]->setEnabled(pages_.Allows(k));
    // Without a page there is nowhere to go: the arrows and page commands rest as well.
    for (TFrameButton* button : {BtnBegin, BtnEnd, RzBitBtn20, RzBitBtn18, RzBitBtn19, RzBitBtn21})
        button->setEnabled(pages_.Count() > 0);
}

void TImageInfoLoad::ShowPage(int n) {
    for (int k = 1; k <= kMaxIllustratedPages; ++k)
        ABtn[k - 1]->SetFrameColour(k == n ? kCurrentFrame : TFrameButton::kDefaultFrame);
    // n comes from PageNavigator and lies in 1 to the page count, so the index is a filled sheet.
    RzPageControl1->setCurrentIndex(n - 1);
}

void TImageInfoLoad::Show(std::optional<int> page) {
    // No page (an article with none) leaves the sheet and the frames as they are.
    if (page) ShowPage(*page);
}

void TImageInfoLoad::BtnBeginClick() { Show(pages_.First()); }
void TImageInfoLoad::BtnEndClick() { Show(pages_.Last()); }
void TImageInfoLoad::RzBitBtn18Click() { Show(pages_.Previous()); }
void TImageInfoLoad::RzBitBtn19Click() { Show(pages_.Next()); }

void TImageInfoLoad::ABtn1Click(QObject* sender) {
    // NumberOfButton returns 0 for an unexpected name, and Go then keeps the current page.
    Show(pages_.Go(NumberOfButton(sender->objectName().toStdString())));
}

void TImageInfoLoad::RzBitBtn1Click() { close(); }

void TImageInfoLoad::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;  // coming back from the task bar is no new showing
    // Centred on the primary screen's available area; without a screen the system places the
    // window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void TImageInfoLoad::closeEvent(QCloseEvent* event) {
    // Only the tracked window clears the pointer, so closing an older window keeps the newer one
    // current.
    if (current == this) current = nullptr;
    QWidget::closeEvent(event);
}

TImageInfoLoad* ShowIllustratedArticle(int code, const QString& caption, QWidget* parent) {
    TImageInfoLoad* window = nullptr;
    try {
        // Reading the pages can throw AbortCommand from the constructor; then no window is shown
        // and the caller gets nullptr.
        window = new TImageInfoLoad(code, caption, parent);
    } catch (const AbortCommand&) {
        return nullptr;
    }
    // The new window becomes current before it is shown, replacing any earlier one.
    current = window;
    window->show();
    return window;
}

// Null once the tracked window has closed or been deleted.
TImageInfoLoad* CurrentImageInfoWindow() { return current.data(); }
