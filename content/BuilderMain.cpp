// kelvaro-content: builds dream.dll, VorFile.dll and VorBirth.dll from the content sources.
//   kelvaro-content --sources DIR --unihan DIR --out DIR
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <exception>

#include "content/Builder.h"

int main(int argc, char** argv) {
    // The picture pages are drawn once as the viewer draws them, without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BuildOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sources")) {
            options.sources = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--unihan")) {
            options.unihan = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--out")) {
            options.out = argv[i + 1];
        } else {
            break;
        }
    }
    if (argc != 7 || options.sources.empty() || options.unihan.empty() || options.out.empty()) {
        std::fprintf(stderr, "usage: kelvaro-content --sources DIR --unihan DIR --out DIR\n");
        return 2;
    }
    try {
        for (const TableCount& t : BuildContent(options))
            std::printf("%-12s %-9s %6lld rows\n", t.file.c_str(), t.table.c_str(), t.rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvaro-content: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
