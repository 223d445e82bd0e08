/*
 * Checks a picture page by drawing it: SVGs render at their default size onto a transparent image,
 * and other formats load straight into a QImage. Both must fit the box and are then scanned for
 * any pixel with nonzero alpha. An empty returned string means the picture passed.
 */
#include "content/PictureCheck.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Converting to ARGB32 lets one alpha test serve every loaded format; an image with no rows or
// columns returns false.
bool HasVisiblePixel(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 0) return true;
    }
    return false;
}

std::string SizeText(QSize s) { return std::to_string(s.width()) + "×" + std::to_string(s.height()); }

}  // namespace

std::string PictureFault(const std::string& format, const std::string& bytes, int boxWidth, int boxHeight) {
    // A QCoreApplication alone fails this cast, as does having no application at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return "pictures can only be checked with a QGuiApplication";
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QImage image;
    if (format == "svg") {
        QSvgRenderer renderer(data);
        if (!renderer.isValid()) return "the SVG does not parse";
        const QSize size = renderer.defaultSize();
        if (size.isEmpty()) return "the SVG has no size (width and height)";
        if (size.width() > boxWidth || size.height() > boxHeight)
            return "the picture is " + SizeText(size) + ", larger than the box of " +
                   SizeText({boxWidth, boxHeight});
        // Starting transparent means only painted pixels carry alpha; a 30×20 SVG fills a 30×20
        // image.
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
    } else {
        if (!image.loadFromData(data)) return "the picture does not load";
        if (image.width() > boxWidth || image.height() > boxHeight)
            return "the picture is " + SizeText(image.size()) + ", larger than the box of " +
                   SizeText({boxWidth, boxHeight});
    }
    if (!HasVisiblePixel(image)) return "the picture draws nothing";
    return {};
}
