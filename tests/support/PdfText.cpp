/*
 * Helpers for tests that print to PDF and read the file back by running the poppler tools
 * pdftotext and pdfinfo as child processes. PdfSheets splits pdftotext's raw output into sheets at
 * form feeds, and PdfSheetRows parses its -bbox output into words with their heights. Both pass
 * each piece of text through Folded so it can be compared with a folded expected string.
 */
#include "tests/support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace {

// The CJK radicals supplement with the ideograph each stands for (Unicode's
// EquivalentUnifiedIdeograph.txt), those outside the supplementary planes; NFKC leaves them alone.
constexpr std::pair<char16_t, char16_t> kRadicals[] = {
    {0x2E81, 0x5382}, {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E84, 0x4E59}, {0x2E85, 0x4EBB},
    {0x2E86, 0x5182}, {0x2E88, 0x5200}, {0x2E89, 0x5202}, {0x2E8A, 0x535C}, {0x2E8B, 0x353E},
    {0x2E8E, 0x5140}, {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A},
    {0x2E94, 0x5F51}, {0x2E96, 0x5FC4}, {0x2E97, 0x5FC3}, {0x2E98, 0x624C}, {0x2E99, 0x6535},
    {0x2E9B, 0x65E1}, {0x2E9C, 0x65E5}, {0x2E9D, 0x6708}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD},
    {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA2, 0x6C3A}, {0x2EA3, 0x706C}, {0x2EA6, 0x4E2C},
    {0x2EA7, 0x725B}, {0x2EA8, 0x72AD}, {0x2EA9, 0x738B}, {0x2EAB, 0x76EE}, {0x2EAC, 0x793A},
    {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53}, {0x2EB2, 0x7F52},
    {0x2EB3, 0x34C1}, {0x2EB4, 0x5197}, {0x2EB6, 0x7F8A}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080},
    {0x2EBB, 0x807F}, {0x2EBC, 0x8089}, {0x2EC1, 0x864E}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980},
    {0x2EC4, 0x897F}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D},
    {0x2ECB, 0x8F66}, {0x2ECF, 0x9091}, {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578},
    {0x2ED3, 0x957F}, {0x2ED4, 0x95E8}, {0x2ED6, 0x961D}, {0x2ED7, 0x96E8}, {0x2ED8, 0x9752},
    {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE}, {0x2EDC, 0x98DE}, {0x2EDD, 0x98DF},
    {0x2EDF, 0x98E0}, {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C},
    {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4},
    {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EED, 0x6B6F}, {0x2EEE, 0x9F7F},
    {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F},
};

}  // namespace

QString Folded(const QString& text) {
    // NFKC runs first because it turns compatibility forms into ideographs and a no-break space
    // into a plain space, which the last step then removes; the table maps the radicals NFKC
    // leaves alone.
    QString out = text.normalized(QString::NormalizationForm_KC);
    for (QChar& c : out)
        for (const auto& [radical, ideograph] : kRadicals)
            if (c.unicode() == radical) c = QChar(ideograph);
    out.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    return out;
}

QByteArray PdfToText(const QStringList& options, const QString& path) {
    QProcess p;
    // The output file "-" sends the text to standard output; the caller's options go before the
    // file name.
    p.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
    // A run that does not finish in 60 seconds gives an empty array, which both callers turn into
    // an empty list of sheets.
    if (!p.waitForFinished(60000)) return {};
    return p.readAllStandardOutput();
}

QStringList PdfSheets(const QString& path) {
    QStringList sheets = QString::fromUtf8(PdfToText({QStringLiteral("-raw")}, path)).split('\f');
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page; dropping it keeps one entry per sheet.
    if (!sheets.isEmpty() && sheets.last().trimmed().isEmpty()) sheets.removeLast();
    for (QString& s : sheets) s = Folded(s);
    return sheets;
}

QSize PdfSheetSize(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(20000)) return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    // Width and height are rounded to whole points, e.g. 595.28 x 841.89 gives 595 x 842; a
    // timeout or output without that line gives an invalid QSize.
    return m.hasMatch() ? QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())) : QSize();
}

QList<PdfRows> PdfSheetRows(const QString& path) {
    const QString html = QString::fromUtf8(PdfToText({QStringLiteral("-bbox")}, path));
    const QRegularExpression wordPattern(
        QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    QList<PdfRows> sheets;
    // Skipping the first piece drops the header before the first page tag, leaving one piece per
    // page.
    for (const QString& page : html.split(QStringLiteral("<page ")).mid(1)) {
        QList<QPair<double, QString>> words;
        for (auto it = wordPattern.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            words.append({m.captured(1).toDouble(), m.captured(2)});
        }
        PdfRows rows;
        if (words.isEmpty()) {
            // An empty page still adds an entry, so indexes match sheet numbers.
            sheets << rows;
            continue;
        }
        double first = words[0].first, last = words[0].first;
        for (const auto& w : words) first = std::min(first, w.first), last = std::max(last, w.first);
        for (const auto& w : words) {
            // Words less than a point apart in height share a row.
            QString& part = w.first < first + 1 ? rows.top : w.first > last - 1 ? rows.bottom : rows.middle;
            part += w.second;
        }
        rows.top = Folded(rows.top), rows.middle = Folded(rows.middle), rows.bottom = Folded(rows.bottom);
        sheets << rows;
    }
    return sheets;
}
