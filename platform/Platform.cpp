/*
 * Holds the process-wide services. Function-local statics build the Qt implementations on first
 * use, and Sys hands out the one Services table that ServicesScope overwrites and later restores.
 */
#include "platform/Platform.h"

#include "platform/QtPlatform.h"

namespace {
Services& Current() {
    static QtMessages messages;
    static QtModal modal;
    static QtShell shell;
    static QtPrinting printing;
    static QtFileDialogs dialogs;
    static ProgramFormats formats;
    static QtWebView web;
    static QtBeep beep;
    static SystemClock clock;
    static Services services{&messages, &modal, &shell, &printing, &dialogs, &formats, &web, &beep, &clock};
    return services;
}
}  // namespace

Services& Sys() { return Current(); }

bool PrintText(const QStringList& lines, const PageSettings& page, const QString& title) {
    // No lines at all, or lines that are all blank, count as nothing to print.
    if (lines.join(QString()).trimmed().isEmpty()) {
        Sys().messages->ShowInfo(QStringLiteral("没有可打印的内容。"));
        return false;
    }
    return Sys().printing->PrintLines(lines, page, title);
}

// Each scope saves the table as it found it, so nested scopes restore correctly as they end in
// reverse order.
ServicesScope::ServicesScope(const Services& replacement) : saved_(Current()) { Current() = replacement; }

ServicesScope::~ServicesScope() { Current() = saved_; }
