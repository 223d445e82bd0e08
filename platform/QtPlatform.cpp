/*
 * Implements the platform services with Qt: message boxes, modal dialogs, opening addresses,
 * printing, file dialogs, regional formats kept inside the program, a light page viewer, the beep
 * and the clock. Printing runs from PrintLines through the injected printer finder; with no
 * printer it falls back to OfferPdf, and both paths draw through RenderPrintout. PageSetup shows
 * the setup dialog through Sys().modal and may then print. User messages go through Sys().messages
 * rather than straight to the box classes. Both file dialogs are built by MakeFileDialog, which is
 * also exposed to callers outside this class.
 */
#include "platform/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBrowser>
#include <QUrl>

#include "platform/Fonts.h"
#include "platform/PageSetupDialog.h"
#include "platform/Printout.h"

// Builds the box without showing it; the caller runs exec() and owns the box through the returned
// pointer.
std::unique_ptr<QMessageBox> MakeMessageBox(MessageKind kind, const QString& text, QWidget* parent) {
    std::unique_ptr<QMessageBox> box;
    switch (kind) {
        case MessageKind::Info:
            box = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("提示"), text,
                                                QMessageBox::Ok, parent);
            break;
        case MessageKind::Error:
            box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("错误"), text,
                                                QMessageBox::Ok, parent);
            break;
        case MessageKind::Question:
            box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("提示"), text,
                                                QMessageBox::Yes | QMessageBox::No, parent);
            // With No as the default button, pressing Enter without choosing declines.
            box->setDefaultButton(QMessageBox::No);
            box->button(QMessageBox::Yes)->setText(QStringLiteral("是"));
            box->button(QMessageBox::No)->setText(QStringLiteral("否"));
            break;
    }
    // Named here as well, so the buttons are Chinese even where Qt's translations are missing.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->setText(QStringLiteral("确定"));
    return box;
}

void QtMessages::ShowInfo(const QString& text) {
    MakeMessageBox(MessageKind::Info, text, QApplication::activeWindow())->exec();
}

void QtMessages::ShowError(const QString& text) {
    MakeMessageBox(MessageKind::Error, text, QApplication::activeWindow())->exec();
}

// True only when Yes is clicked; every other way of closing the box counts as no.
bool QtMessages::Ask(const QString& text) {
    return MakeMessageBox(MessageKind::Question, text, QApplication::activeWindow())->exec() ==
           QMessageBox::Yes;
}

int QtModal::ShowModal(QDialog& window) { return window.exec(); }

void QtShell::OpenAddress(const QString& address) {
    // The result is not examined: a system that cannot open it simply does nothing.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

// A null QPrinterInfo means no printer is installed, which PrintLines turns into the PDF offer.
QPrinterInfo QtPrinting::SystemPrinter() {
    if (!QPrinterInfo::defaultPrinter().isNull()) return QPrinterInfo::defaultPrinter();
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    return all.isEmpty() ? QPrinterInfo() : all.first();
}

QtPrinting::QtPrinting(PrinterFinder findPrinter) : findPrinter_(std::move(findPrinter)) {}

// The return value follows the rendering when a printer exists, or OfferPdf's own answer when none
// does. Failure is reported here as well, so callers need not show a message.
bool QtPrinting::PrintLines(const QStringList& lines, const PageSettings& page, const QString& title) {
    const QPrinterInfo info = findPrinter_();
    if (info.isNull()) return OfferPdf(lines, page, title);
    // HighResolution makes RenderPrintout lay out text at the printer's own dpi, since it converts
    // millimetres to pixels with logicalDpiY.
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(title);
    if (!RenderPrintout(printer, lines, title, page) || printer.printerState() == QPrinter::Error) {
        Sys().messages->ShowInfo(
            QStringLiteral("打印失败，打印机“%1”没有接受这份打印内容。").arg(info.printerName()));
        return false;
    }
    return true;
}

namespace {
// A file name from the printout's title: no character a file name may not hold, not too long.
QString PdfNameOf(const QString& title) {
    // Example: the title "成绩 单/2?" loses "/" and "?" and becomes "成绩 单2.pdf". A title that is
    // empty after cleanup gives "打印内容.pdf". Trimming after the 30-character cut drops a blank that
    // the cut left at the end.
    QString name = title.simplified();
    name.remove(QRegularExpression(QStringLiteral("[*/<>?\\\\|:\"]")));
    name = name.left(30).trimmed();
    return (name.isEmpty() ? QStringLiteral("打印内容") : name) + QStringLiteral(".pdf");
}
}  // namespace

// Returns false when the user declines, cancels the file dialog, refuses to overwrite, or the
// write fails. Only the write failure shows a message.
bool QtPrinting::OfferPdf(const QStringList& lines, const PageSettings& page, const QString& title) {
    if (!Sys().messages->Ask(
            QStringLiteral("没有安装打印机，无法打印。\n要把这份打印内容保存为 PDF 文件吗？")))
        return false;
    const std::optional<QString> chosen =
        Sys().dialogs->GetSaveFileName(QApplication::activeWindow(), QStringLiteral("保存为 PDF 文件"),
                                       QStringLiteral("PDF 文件|*.pdf"), PdfNameOf(title));
    if (!chosen || chosen->isEmpty()) return false;
    QString path = *chosen;
    // "report" becomes "report.pdf"; "A.PDF" is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    // The overwrite question is asked here because MakeFileDialog turns off the dialog's own
    // confirmation, and the ".pdf" may have been added only after the dialog closed.
    if (QFileInfo::exists(path) &&
        !Sys().messages->Ask(
            QStringLiteral("“%1”已经存在。\n要替换它吗？").arg(QDir::toNativeSeparators(path))))
        return false;
    // Written whole or not at all, like a result file.
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kelvaro"));
        // A write error on the file does not surface through RenderPrintout, so the file's own
        // error state is checked too.
        saved = RenderPrintout(writer, lines, title, page) && file.error() == QFileDevice::NoError;
        // QSaveFile writes to a temporary file. commit() puts it in place, while cancelWriting()
        // discards it and leaves any earlier file of that name untouched. The comma expression
        // cancels and then yields false.
        saved = saved ? file.commit() : (file.cancelWriting(), false);
    }
    if (!saved)
        Sys().messages->ShowInfo(QStringLiteral("无法保存 PDF 文件“%1”。\n详细信息：%2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString()));
    return saved;
}

// Returns true whenever the dialog is accepted, even if the print that follows fails. The page is
// changed only on acceptance.
bool QtPrinting::PageSetup(PageSettings& page, const QStringList& lines, const QString& title,
                           QWidget* parent) {
    TPageSetupDialog dialog(page, lines, title, parent);
    if (Sys().modal->ShowModal(dialog) != QDialog::Accepted) return false;
    page = dialog.Settings();
    if (dialog.PrintRequested()) PrintLines(lines, page, title);
    return true;
}

// Example: "文本文件|*.txt;*.log|所有文件|*.*" gives "文本文件 (*.txt *.log);;所有文件 (*.*)". A last description
// with no pattern after it is dropped.
QString QtFilterOf(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + parts[i + 1].replace(';', ' ') + ")";
    return out.join(";;");
}

namespace {
// The kinds of files in Chinese: Qt's own names of them are not all translated.
class ChineseFileKinds : public QFileIconProvider {
public:
    // Example: "a.txt" is shown as "TXT 文件"; a name with no suffix is shown as "文件".
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("文件夹");
        const QString suffix = info.suffix().toUpper();
        return suffix.isEmpty() ? QStringLiteral("文件") : suffix + QStringLiteral(" 文件");
    }
};
}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& filter,
                                            bool save, const QString& suggested) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, QString(),
                                                filter.isEmpty() ? QString() : QtFilterOf(filter));
    // Qt's own dialog, which speaks Chinese through its translations; a desktop's dialog
    // would speak the desktop's language.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Names only: the detail view's dates and sizes follow the system's locale, not Chinese.
    dialog->setViewMode(QFileDialog::List);
    // A single static provider serves every dialog and lives as long as the program, so it
    // outlives each dialog that points to it.
    static ChineseFileKinds kinds;
    dialog->setIconProvider(&kinds);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog accepts only an existing file; a save dialog accepts any name.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers add an extension and ask about the name they really write.
    if (save) dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // An empty suggestion or the bare pattern "*.txt" leaves the name field empty; any other
    // suggestion is preselected.
    if (!suggested.isEmpty() && suggested != QStringLiteral("*.txt")) dialog->selectFile(suggested);
    return dialog;
}

// nullopt on cancel or an empty selection. The chosen name may lack an extension, which callers
// add themselves.
std::optional<QString> QtFileDialogs::GetSaveFileName(QWidget* parent, const QString& title,
                                                      const QString& filter, const QString& suggested) {
    std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, title, filter, true, suggested);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().first();
}

std::optional<QString> QtFileDialogs::GetOpenFileName(QWidget* parent, const QString& title,
                                                      const QString& filter) {
    std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, title, filter, false, QString());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().first();
}

// Dates and the time come from the system locale's formats, but the separators are fixed at "/"
// and ":" whatever the locale says.
ProgramFormats::ProgramFormats() {
    // Start from what the user's locale would show; start-up then fixes the program's formats.
    const QLocale locale = QLocale::system();
    values_[int(FormatItem::LongDate)] = locale.dateFormat(QLocale::LongFormat);
    values_[int(FormatItem::ShortDate)] = locale.dateFormat(QLocale::ShortFormat);
    values_[int(FormatItem::Time)] = locale.timeFormat(QLocale::LongFormat);
    values_[int(FormatItem::DateSeparator)] = QStringLiteral("/");
    values_[int(FormatItem::TimeSeparator)] = QStringLiteral(":");
}

std::optional<QString> ProgramFormats::Read(FormatItem item) { return values_.value(int(item)); }

// Changes only this object's in-memory table, so it cannot fail; nothing reaches the system
// settings.
bool ProgramFormats::Write(FormatItem item, const QString& value) {
    values_[int(item)] = value;
    return true;
}

// fromUserInput turns a plain local path into a file URL, so both paths and file addresses count
// as local.
void QtWebView::Navigate(QTextBrowser& view, const QString& address) {
    // A light viewer: local pages are shown, remote ones only remembered (no browser engine).
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isLocalFile()) {
        view.setSource(url);
    } else {
        // A remote address is kept in the view's "address" property for whoever reads it, and the
        // view is left empty.
        view.setProperty("address", address);
        view.clear();
    }
}

void QtBeep::Beep() { QApplication::beep(); }

QDate SystemClock::Today() { return QDate::currentDate(); }
QDateTime SystemClock::Now() { return QDateTime::currentDateTime(); }
