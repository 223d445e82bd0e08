#pragma once
// How a printout is laid out on paper: the text with QTextDocument, so pages break between
// lines (inside a long paragraph too); the title in the header band and the page number in
// the footer band of every page; several pages on one sheet when the settings ask for it.
#include <QString>
#include <QStringList>

#include "platform/Platform.h"

class QPagedPaintDevice;

// The pages per sheet the page setup offers.
inline constexpr int kPagesPerSheetChoices[] = {1, 2, 4, 6, 9, 16};

// Sets the device's sheets for the settings: the paper, turned for 2 or 6 pages per sheet,
// with no margins of the device's own (the printout draws its margins itself).
void ApplyPageSettings(QPagedPaintDevice& device, const PageSettings& page);

// The number of pages (before several go on one sheet) the lines take with the settings.
int PrintoutPageCount(QPagedPaintDevice& device, const QStringList& lines, const PageSettings& page);

// Applies the settings and draws the printout on a printer, a PDF writer or the preview's
// printer. False when the device cannot be painted on or a new sheet cannot be started.
bool RenderPrintout(QPagedPaintDevice& device, const QStringList& lines, const QString& title,
                    const PageSettings& page);

// Whether the settings leave room for the text: margins and bands inside the paper.
bool PageSettingsFit(const PageSettings& page);
