#pragma once
// The Qt implementations of the platform services.
#include <QHash>
#include <QPrinterInfo>
#include <functional>
#include <memory>

class QMessageBox;

#include "platform/Platform.h"

class QtMessages : public IMessages {
public:
    void ShowInfo(const QString& text) override;
    void ShowError(const QString& text) override;
    bool Ask(const QString& text) override;
};

// The boxes QtMessages shows, for the gallery as well.
enum class MessageKind { Info, Error, Question };
std::unique_ptr<QMessageBox> MakeMessageBox(MessageKind kind, const QString& text, QWidget* parent);

class QtModal : public IModal {
public:
    int ShowModal(QDialog& window) override;
};

class QtShell : public IShell {
public:
    void OpenAddress(const QString& address) override;
};

class QtPrinting : public IPrinting {
public:
    // The printer to print on, a null one when there is none; tests hand in their own.
    using PrinterFinder = std::function<QPrinterInfo()>;
    static QPrinterInfo SystemPrinter();
    explicit QtPrinting(PrinterFinder findPrinter = SystemPrinter);

    bool PrintLines(const QStringList& lines, const PageSettings& page, const QString& title) override;
    bool PageSetup(PageSettings& page, const QStringList& lines, const QString& title,
                   QWidget* parent) override;

private:
    bool OfferPdf(const QStringList& lines, const PageSettings& page, const QString& title);
    PrinterFinder findPrinter_;
};

class QtFileDialogs : public IFileDialogs {
public:
    std::optional<QString> GetSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                           const QString& suggested) override;
    std::optional<QString> GetOpenFileName(QWidget* parent, const QString& title,
                                           const QString& filter) override;
};

// Linux has no system-wide regional formats a program may rewrite, so the program keeps
// its own, starting from the user's locale; start-up fixes them and the program's date
// texts are formatted and parsed with them.
class ProgramFormats : public IRegionalFormats {
public:
    ProgramFormats();
    std::optional<QString> Read(FormatItem item) override;
    bool Write(FormatItem item, const QString& value) override;

private:
    QHash<int, QString> values_;
};

class QtWebView : public IWebView {
public:
    void Navigate(QTextBrowser& view, const QString& address) override;
};

class QtBeep : public IBeep {
public:
    void Beep() override;
};

class SystemClock : public IClock {
public:
    QDate Today() override;
    QDateTime Now() override;
};

// The save or open dialog QtFileDialogs shows, for the gallery as well.
class QFileDialog;
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& filter,
                                            bool save, const QString& suggested);

// Converts a "描述|*.ext" filter to Qt's "描述 (*.ext)" form.
QString QtFilterOf(const QString& filter);
