#include "platform/Printout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Fonts.h"

namespace {

// The body needs at least this much room, in millimetres, either way.
constexpr double kMinBodyMm = 20;
// Space between a band's text and the body, in millimetres.
constexpr double kBandGapMm = 1.5;

QFont BodyFont() {
    QFont font = SongFont(12);
    font.setPointSizeF(10.5);  // 五号, the size of printed Chinese text
    return font;
}

QFont BandFont() {
    QFont font = SongFont(12);
    font.setPointSizeF(9);
    return font;
}

// A sheet holds columns × rows pages; 2 and 6 turn the sheet so that the pages keep their
// shape, the longer count going along the sheet's longer side.
struct Grid {
    int columns = 1;
    int rows = 1;
    bool turned = false;
};

Grid GridOf(const PageSettings& page) {
    int longer = 1, shorter = 1;
    bool turned = false;
    switch (page.pagesPerSheet) {
        case 2:
            longer = 2, shorter = 1, turned = true;
            break;
        case 4:
            longer = 2, shorter = 2;
            break;
        case 6:
            longer = 3, shorter = 2, turned = true;
            break;
        case 9:
            longer = 3, shorter = 3;
            break;
        case 16:
            longer = 4, shorter = 4;
            break;
        default:
            break;
    }
    const bool sheetLandscape = page.landscape != turned;
    return sheetLandscape ? Grid{longer, shorter, turned} : Grid{shorter, longer, turned};
}

QSizeF PageSizeMm(const PageSettings& page) {
    QSizeF size = QPageSize(page.paper).size(QPageSize::Millimeter);
    if (page.landscape) size.transpose();
    return size;
}

// Where the bands and the body lie on one page, in millimetres from its top left corner.
// The header and footer settings are the bands' distances from the paper's edge; the body
// keeps to the margins and clear of the bands' text.
struct PageFrame {
    QSizeF page;
    QRectF header, body, footer;
};

PageFrame FrameOf(const PageSettings& page, double bandTextMm) {
    PageFrame f;
    f.page = PageSizeMm(page);
    const QMarginsF& m = page.marginsMm;
    const double width = f.page.width() - m.left() - m.right();
    f.header = QRectF(m.left(), page.headerMm, width, bandTextMm);
    f.footer = QRectF(m.left(), f.page.height() - page.footerMm - bandTextMm, width, bandTextMm);
    const double top = std::max(m.top(), f.header.bottom() + kBandGapMm);
    const double bottom = std::min(f.page.height() - m.bottom(), f.footer.top() - kBandGapMm);
    f.body = QRectF(m.left(), top, width, bottom - top);
    return f;
}

double BandTextMm(QPaintDevice* device) {
    return QFontMetricsF(BandFont(), device).height() * 25.4 / device->logicalDpiY();
}

// The text laid out in one strip of the body's width, at the device's resolution.
std::unique_ptr<QTextDocument> LayOut(QPaintDevice* device, const QStringList& lines, double width) {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(device);
    doc->setDefaultFont(BodyFont());
    doc->setDocumentMargin(0);
    QTextOption option;
    // Chinese has no spaces: a line may break anywhere a word boundary is missing.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    doc->setPlainText(lines.join('\n'));
    doc->setTextWidth(width);
    // The layout is otherwise finished bit by bit in idle time; the pages need all of it now.
    doc->documentLayout()->documentSize();
    return doc;
}

// Where each page begins in the strip: a page takes whole lines while they fit, so no line
// is ever cut at a page's edge, inside a paragraph as much as between paragraphs.
std::vector<double> PageStarts(QTextDocument& doc, double pageHeight) {
    std::vector<double> starts{0};
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double top = layout->position().y() + line.y();
            if (top + line.height() > starts.back() + pageHeight && top > starts.back())
                starts.push_back(top);
        }
    }
    return starts;
}

// Draws the lines of the laid-out text whose tops lie in [start, end) of the strip.
void DrawLines(QPainter& painter, QTextDocument& doc, double start, double end) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF at = layout->position();
        if (at.y() >= end) break;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double top = at.y() + line.y();
            if (top >= start && top < end) line.draw(&painter, at);
        }
    }
}

QRectF Scaled(const QRectF& mm, double pixelsPerMm) {
    return QRectF(mm.topLeft() * pixelsPerMm, mm.size() * pixelsPerMm);
}

}  // namespace

bool PageSettingsFit(const PageSettings& page) {
    // The bands' text is about 4 mm high at 9 points.
    const PageFrame f = FrameOf(page, 4);
    return f.body.width() >= kMinBodyMm && f.body.height() >= kMinBodyMm && f.header.top() >= 0 &&
           f.footer.bottom() <= f.page.height();
}

void ApplyPageSettings(QPagedPaintDevice& device, const PageSettings& page) {
    const bool sheetLandscape = page.landscape != GridOf(page).turned;
    QPageLayout layout(QPageSize(page.paper), sheetLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
    device.setPageLayout(layout);
}

int PrintoutPageCount(QPagedPaintDevice& device, const QStringList& lines, const PageSettings& page) {
    const double perMm = device.logicalDpiY() / 25.4;
    const PageFrame frame = FrameOf(page, BandTextMm(&device));
    const std::unique_ptr<QTextDocument> doc = LayOut(&device, lines, frame.body.width() * perMm);
    return int(PageStarts(*doc, frame.body.height() * perMm).size());
}

bool RenderPrintout(QPagedPaintDevice& device, const QStringList& lines, const QString& title,
                    const PageSettings& page) {
    if (!PageSettingsFit(page)) return false;
    ApplyPageSettings(device, page);
    QPainter painter;
    if (!painter.begin(&device)) return false;

    const double perMm = device.logicalDpiY() / 25.4;
    const PageFrame frame = FrameOf(page, BandTextMm(&device));
    const QRectF body = Scaled(frame.body, perMm);
    const QRectF header = Scaled(frame.header, perMm);
    const QRectF footer = Scaled(frame.footer, perMm);
    const QSizeF pageSize = frame.page * perMm;
    const std::unique_ptr<QTextDocument> doc = LayOut(&device, lines, body.width());
    const std::vector<double> starts = PageStarts(*doc, body.height());
    const int pages = int(starts.size());

    const Grid grid = GridOf(page);
    const int perSheet = grid.columns * grid.rows;
    const QSizeF sheet = device.pageLayout().fullRect(QPageLayout::Millimeter).size() * perMm;
    const QSizeF cell(sheet.width() / grid.columns, sheet.height() / grid.rows);
    const double scale = std::min({1.0, cell.width() / pageSize.width(), cell.height() / pageSize.height()});

    const QFont bandFont = BandFont();
    const QFontMetricsF bandMetrics(bandFont, &device);
    const QString shownTitle = bandMetrics.elidedText(title.simplified(), Qt::ElideRight, header.width());
    for (int i = 0; i < pages; ++i) {
        const int slot = i % perSheet;
        if (i > 0 && slot == 0 && !device.newPage()) return false;
        painter.save();
        const int column = slot % grid.columns, row = slot / grid.columns;
        painter.translate(column * cell.width() + (cell.width() - pageSize.width() * scale) / 2,
                          row * cell.height() + (cell.height() - pageSize.height() * scale) / 2);
        painter.scale(scale, scale);

        painter.setFont(bandFont);
        painter.setPen(Qt::black);
        painter.drawText(header, Qt::AlignHCenter | Qt::AlignTop, shownTitle);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("第 %1 页，共 %2 页").arg(i + 1).arg(pages));

        // Page i holds the lines of the strip from its start to the next page's. Only those
        // lines are drawn: a clipped paragraph would still put all its text into a PDF, so a
        // paragraph across a page break would be found, copied and read aloud twice.
        const double start = starts[size_t(i)];
        const double end = i + 1 < pages ? starts[size_t(i) + 1] : start + body.height();
        painter.translate(body.left(), body.top() - start);
        painter.setFont(doc->defaultFont());
        DrawLines(painter, *doc, start, end);
        painter.restore();
    }
    return painter.end();
}
