#include "app/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include "app/Unt_Main.h"
#include "platform/DateFormats.h"
#include "platform/Fonts.h"

bool InstallQtChinese(QApplication& app) {
    // The program speaks Chinese on every system, so Qt's dialogs must too, and its
    // locale-dependent texts (dates and sizes in the file dialog) follow suit.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    static QPointer<QTranslator> installed;  // owned by the application object
    if (installed) return true;
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    installed = translator;
    return true;
}

TFrmmain* StartKelvaro(QApplication& app) {
    InstallQtChinese(app);
    // The application name only: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    // The desktop shell matches the windows to kelvaro.desktop and shows its icon on them.
    QApplication::setDesktopFileName(QStringLiteral("kelvaro"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/kelvaro.svg")));
    app.setFont(SongFont(12));
    FixRegionalFormats(*Sys().formats);
    return new TFrmmain;
}
