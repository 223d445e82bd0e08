/*
 * Builds the page-setup dialog: controls on the left for paper, orientation, margins, header and
 * footer bands and pages per sheet, a live QPrintPreviewWidget on the right, and buttons below.
 * Every control change runs Changed, which reads the controls back into shown_ through Settings
 * and checks with PageSettingsFit that text still fits. It then enables or disables OK, print and
 * preview to match, and redraws the preview from shown_. Both print buttons, here and in the full
 * preview, end with printRequested_ set and the dialog accepted. The caller reads Settings and
 * PrintRequested after the dialog closes.
 */
#include "platform/PageSetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/PrintPreview.h"
#include "platform/Printout.h"

namespace {

// One paper the size box offers: the Qt size id, stored as item data, and the name used in its
// caption.
struct Paper {
    QPageSize::PageSizeId id;
    const char16_t* name;
};

// Offered in this order; a page whose paper is not listed gets one extra entry in the constructor.
constexpr Paper kPapers[] = {
    {QPageSize::A3, u"A3"},
    {QPageSize::A4, u"A4"},
    {QPageSize::A5, u"A5"},
    {QPageSize::B5, u"B5"},
    {QPageSize::Letter, u"美式信纸"},
    {QPageSize::Legal, u"美式法律用纸"},
    {QPageSize::Executive, u"美式行政用纸"},
};

// Caption such as "A4（210 × 297 毫米）": 'g' with 5 significant digits prints whole sizes without
// decimals and Letter as 215.9 × 279.4.
QString PaperCaption(const QString& name, QPageSize::PageSizeId id) {
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    return QStringLiteral("%1（%2 × %3 毫米）")
        .arg(name, QString::number(mm.width(), 'g', 5), QString::number(mm.height(), 'g', 5));
}

// Spin box from 0 to 100 mm in steps of 0.5 with two decimals; QDoubleSpinBox clamps a value set
// outside that range.
QDoubleSpinBox* MillimetreBox(QWidget* parent, const char* name, double value) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(2);
    box->setRange(0, 100);
    box->setSingleStep(0.5);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" 毫米"));
    return box;
}

}  // namespace

// shown_ starts as the given page, but the Changed call at the end replaces it with what the
// controls show, so clamped margins or a fallback pages-per-sheet choice are what the preview and
// Settings report.
TPageSetupDialog::TPageSetupDialog(const PageSettings& page, const QStringList& lines, const QString& title,
                                   QWidget* parent)
    : QDialog(parent),
      lines_(lines),
      title_(title),
      shown_(page),
      printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("页面设置"));

    auto* paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    cbPaper = new QComboBox(paperBox);
    cbPaper->setObjectName(QStringLiteral("cbPaper"));
    for (const Paper& p : kPapers)
        cbPaper->addItem(PaperCaption(QString::fromUtf16(p.name), p.id), int(p.id));
    if (cbPaper->findData(int(page.paper)) < 0)  // a paper set elsewhere stays choosable
        cbPaper->addItem(PaperCaption(QStringLiteral("其他纸张"), page.paper), int(page.paper));
    // findData always succeeds here, because the line above added the paper when it was missing.
    cbPaper->setCurrentIndex(cbPaper->findData(int(page.paper)));
    rbPortrait = new QRadioButton(QStringLiteral("纵向"), paperBox);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(QStringLiteral("横向"), paperBox);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    (page.landscape ? rbLandscape : rbPortrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(rbPortrait);
    orientation->addWidget(rbLandscape);
    orientation->addStretch(1);
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(QStringLiteral("大小："), cbPaper);
    paperForm->addRow(QStringLiteral("方向："), orientation);

    auto* marginBox = new QGroupBox(QStringLiteral("页边距"), this);
    sbTop = MillimetreBox(marginBox, "sbTop", page.marginsMm.top());
    sbBottom = MillimetreBox(marginBox, "sbBottom", page.marginsMm.bottom());
    sbLeft = MillimetreBox(marginBox, "sbLeft", page.marginsMm.left());
    sbRight = MillimetreBox(marginBox, "sbRight", page.marginsMm.right());
    auto* margins = new QGridLayout(marginBox);
    margins->addWidget(new QLabel(QStringLiteral("上："), marginBox), 0, 0);
    margins->addWidget(sbTop, 0, 1);
    margins->addWidget(new QLabel(QStringLiteral("下："), marginBox), 0, 2);
    margins->addWidget(sbBottom, 0, 3);
    margins->addWidget(new QLabel(QStringLiteral("左："), marginBox), 1, 0);
    margins->addWidget(sbLeft, 1, 1);
    margins->addWidget(new QLabel(QStringLiteral("右："), marginBox), 1, 2);
    margins->addWidget(sbRight, 1, 3);

    auto* bandBox = new QGroupBox(QStringLiteral("页眉和页脚"), this);
    sbHeader = MillimetreBox(bandBox, "sbHeader", page.headerMm);
    sbFooter = MillimetreBox(bandBox, "sbFooter", page.footerMm);
    auto* bands = new QFormLayout(bandBox);
    bands->addRow(QStringLiteral("页眉距纸边："), sbHeader);
    bands->addRow(QStringLiteral("页脚距纸边："), sbFooter);
    auto* bandNote = new QLabel(QStringLiteral("页眉印标题，页脚印页码。"), bandBox);
    bands->addRow(bandNote);

    auto* layoutBox = new QGroupBox(QStringLiteral("版式"), this);
    cbPagesPerSheet = new QComboBox(layoutBox);
    cbPagesPerSheet->setObjectName(QStringLiteral("cbPagesPerSheet"));
    for (int n : kPagesPerSheetChoices) cbPagesPerSheet->addItem(QString::number(n), n);
    // A pagesPerSheet not among kPagesPerSheetChoices selects the first choice: findData gives -1
    // and max lifts it to 0.
    cbPagesPerSheet->setCurrentIndex(std::max(0, cbPagesPerSheet->findData(page.pagesPerSheet)));
    auto* layoutForm = new QFormLayout(layoutBox);
    layoutForm->addRow(QStringLiteral("每张纸打印页数："), cbPagesPerSheet);

    // Stays empty while the settings fit; Changed fills it with the warning, shown in dark red.
    lblFit = new QLabel(this);
    lblFit->setObjectName(QStringLiteral("lblFit"));
    lblFit->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblFit->setWordWrap(true);

    auto* left = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{paperBox, marginBox, bandBox, layoutBox, lblFit})
        left->addWidget(w);
    left->addStretch(1);

    auto* previewBox = new QGroupBox(QStringLiteral("预览"), this);
    // The preview draws on printer_, which this dialog deletes itself, after the preview.
    preview_ = new QPrintPreviewWidget(printer_, previewBox);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    preview_->setMinimumSize(260, 320);
    // Each redraw renders from shown_, so the preview follows the latest Changed rather than
    // reading the controls.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { RenderPrintout(*printer, lines_, title_, shown_); });
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(preview_);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // No button but btnOk, made default below, takes Enter when it has focus.
        b->setAutoDefault(false);
        return b;
    };
    btnPreview = button("btnPreview", QStringLiteral("打印预览..."));
    btnPrint = button("btnPrint", QStringLiteral("打印"));
    btnOk = button("btnOk", QStringLiteral("确定"));
    btnOk->setDefault(true);
    QPushButton* cancel = button("btnCancel", QStringLiteral("取消"));
    connect(btnPreview, &QPushButton::clicked, this, &TPageSetupDialog::OpenPreview);
    connect(btnPrint, &QPushButton::clicked, this, &TPageSetupDialog::Print);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnPrint);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(cancel);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(previewBox, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns, 1);
    whole->addLayout(buttons);

    // Signals are connected only after every control exists and holds its initial value, so
    // Changed never sees a half-built dialog. It runs once below to set shown_, the label, the
    // buttons and the first preview.
    connect(cbPaper, &QComboBox::currentIndexChanged, this, &TPageSetupDialog::Changed);
    connect(cbPagesPerSheet, &QComboBox::currentIndexChanged, this, &TPageSetupDialog::Changed);
    // Only the landscape button is watched; toggled fires on unchecking too, which covers
    // switching back to portrait.
    connect(rbLandscape, &QRadioButton::toggled, this, &TPageSetupDialog::Changed);
    for (QDoubleSpinBox* box : {sbTop, sbBottom, sbLeft, sbRight, sbHeader, sbFooter})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TPageSetupDialog::Changed);
    Changed();
}

TPageSetupDialog::~TPageSetupDialog() {
    delete preview_;  // before the printer it draws on
    delete printer_;
}

// Reads the controls back; QMarginsF takes left, top, right, bottom in that order.
PageSettings TPageSetupDialog::Settings() const {
    PageSettings page;
    // The paper comes from the item data set in the constructor, not from the caption text.
    page.paper = QPageSize::PageSizeId(cbPaper->currentData().toInt());
    page.landscape = rbLandscape->isChecked();
    page.marginsMm = QMarginsF(sbLeft->value(), sbTop->value(), sbRight->value(), sbBottom->value());
    page.headerMm = sbHeader->value();
    page.footerMm = sbFooter->value();
    page.pagesPerSheet = cbPagesPerSheet->currentData().toInt();
    return page;
}

// Reflects the last updatePreview, which Changed runs after every control change.
int TPageSetupDialog::PreviewSheetCount() const { return preview_->pageCount(); }

void TPageSetupDialog::Changed() {
    shown_ = Settings();
    // Settings that leave no room for the text can be neither kept nor printed.
    const bool fits = PageSettingsFit(shown_);
    // An empty text hides the warning when the settings fit.
    lblFit->setText(fits ? QString() : QStringLiteral("页边距或页眉页脚太大，纸上放不下正文，请调小。"));
    // With OK disabled as well, settings that do not fit cannot be confirmed; only 取消 or closing
    // the window remains.
    for (QPushButton* b : {btnOk, btnPrint, btnPreview}) b->setEnabled(fits);
    // updatePreview emits paintRequested, so the redraw uses the shown_ just set.
    preview_->updatePreview();
}

void TPageSetupDialog::OpenPreview() {
    // The full preview gets a copy of shown_ as it stands at this moment.
    TPrintPreview preview(lines_, title_, shown_, this);
    // Goes through Sys().modal so tests can drive or skip the window. Accepted means 打印 was
    // pressed in the preview.
    if (Sys().modal->ShowModal(preview) == QDialog::Accepted) Print();
}

void TPageSetupDialog::Print() {
    // The flag is set before accept so a caller reading PrintRequested after the dialog closes
    // sees it. Accepting is also why printing confirms the settings.
    printRequested_ = true;
    accept();
}
