#include "app/Startup.h"

#include <QApplication>
#include <QIcon>

#include "app/Unt_Main.h"
#include "platform/DateFormats.h"
#include "platform/Fonts.h"

TFrmmain* StartKelvaro(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvaro"));
    // The desktop shell matches the windows to kelvaro.desktop and shows its icon on them.
    QApplication::setDesktopFileName(QStringLiteral("kelvaro"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/kelvaro.svg")));
    app.setFont(SongFont(12));
    FixRegionalFormats(*Sys().formats);
    return new TFrmmain;
}
