#include <QApplication>
#include <QTimer>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/Unt_Main.h"

int main(int argc, char** argv) {
    if (auto exitCode = HandleCommandLine({argv + 1, argv + argc}, KELVARO_VERSION, std::cout, std::cerr))
        return *exitCode;
    QApplication app(argc, argv);
    std::unique_ptr<TFrmmain> window(StartKelvaro(app));
    window->show();
    // For the start-up benchmark only: end as soon as the first frame is drawn.
    if (qEnvironmentVariableIsSet("KELVARO_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
