/*
 * Shows the printout in a modal dialog. A QPrintPreviewWidget draws on a printer the dialog owns,
 * rendered by RenderPrintout from the lines, title and page fixed at construction. Buttons step
 * through sheets, zoom and fit. 打印 accepts and 关闭 rejects; the dialog prints nothing itself, and
 * its caller decides what acceptance means. The sheet label is refreshed after each preview change
 * and page step.
 */
#include "platform/PrintPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Printout.h"

TPrintPreview::TPrintPreview(const QStringList& lines, const QString& title, const PageSettings& page,
                             QWidget* parent)
    : QDialog(parent),
      lines_(lines),
      title_(title),
      page_(page),
      printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    resize(760, 680);

    preview_ = new QPrintPreviewWidget(printer_, this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { RenderPrintout(*printer, lines_, title_, page_); });
    // Keeps the label in step when the widget redraws by itself, not only after the page buttons.
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { ShowSheetNumber(); });

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* previous = button("btnPrevious", QStringLiteral("上一页"));
    QPushButton* next = button("btnNext", QStringLiteral("下一页"));
    QPushButton* zoomIn = button("btnZoomIn", QStringLiteral("放大"));
    QPushButton* zoomOut = button("btnZoomOut", QStringLiteral("缩小"));
    QPushButton* whole = button("btnWholePage", QStringLiteral("整页"));
    QPushButton* width = button("btnFitWidth", QStringLiteral("适合宽度"));
    QPushButton* print = button("btnPrint", QStringLiteral("打印"));
    QPushButton* close = button("btnClose", QStringLiteral("关闭"));
    sheetLabel_ = new QLabel(this);
    sheetLabel_->setObjectName(QStringLiteral("lblSheet"));

    connect(previous, &QPushButton::clicked, this, [this] {
        // setCurrentPage ignores numbers outside 1 to the page count, so 上一页 on the first sheet
        // leaves it there.
        preview_->setCurrentPage(preview_->currentPage() - 1);
        ShowSheetNumber();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        preview_->setCurrentPage(preview_->currentPage() + 1);
        ShowSheetNumber();
    });
    connect(zoomIn, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
    connect(whole, &QPushButton::clicked, preview_, &QPrintPreviewWidget::fitInView);
    connect(width, &QPushButton::clicked, preview_, &QPrintPreviewWidget::fitToWidth);
    // Accepting is the only signal of 打印; TPageSetupDialog::OpenPreview takes an Accepted result
    // as a print request.
    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{previous, next, sheetLabel_}) bar->addWidget(w);
    bar->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{zoomIn, zoomOut, whole, width}) bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(print);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(preview_, 1);

    // Lays out the pages now so the first label shows real counts rather than an empty preview.
    preview_->updatePreview();
    ShowSheetNumber();
}

TPrintPreview::~TPrintPreview() {
    delete preview_;  // before the printer it draws on
    delete printer_;
}

// Counts the sheets laid out by the latest updatePreview.
int TPrintPreview::SheetCount() const { return preview_->pageCount(); }

void TPrintPreview::ShowSheetNumber() {
    // Sheet numbers start at 1, as currentPage counts them.
    sheetLabel_->setText(
        QStringLiteral("第 %1 张，共 %2 张").arg(preview_->currentPage()).arg(preview_->pageCount()));
}
