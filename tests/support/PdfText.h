#pragma once
// Reading a printed PDF back with pdftotext (poppler-utils), for tests of printouts.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The text compared with what pdftotext gives back: its text of CJK fonts holds some characters
// as compatibility or radical forms (⾠ for 辰, ⻚ for 页), so both sides are compared after NFKC
// with those radicals folded; blanks and line breaks, which pdftotext places by position, are
// left out.
QString Folded(const QString& text);

// pdftotext's output for the file with these options; empty when it did not run.
QByteArray PdfToText(const QStringList& options, const QString& path);

// The text of each sheet of a PDF file, folded, in the order it was drawn.
QStringList PdfSheets(const QString& path);

// The size of the first sheet in points, from pdfinfo ("Page size: 612 x 792 pts").
QSize PdfSheetSize(const QString& path);

// The text of one sheet in three parts by height: the topmost row, the bottom row, and
// everything between them; each folded.
struct PdfRows {
    QString top, middle, bottom;
};
QList<PdfRows> PdfSheetRows(const QString& path);
