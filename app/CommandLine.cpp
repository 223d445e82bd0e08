#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "store/ConnStr.h"

namespace {
// The options QGuiApplication, QApplication and the xcb platform read from the command line.
// They are checked here, before Qt sees them, so that a typing mistake is reported even where
// no display can be opened.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-style",  "-stylesheet",
    "-display",     "-geometry",           "-title",         "-icon"};
constexpr std::array<std::string_view, 5> kQtFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb",
                                                      "-sync"};

bool Contains(const auto& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void PrintHelp(std::ostream& out) {
    out << "用法：kelvaro [选项]\n"
           "Kelvaro 黄历：万年历、每日黄历、姓名与号码测算、占卜与风水文章。\n"
           "\n"
           "选项：\n"
           "  -h, --help       显示本说明后退出\n"
           "  -v, --version    显示版本后退出\n"
           "\n"
           "也接受 Qt 程序的通用选项，如 -platform 平台名、-style 样式名。\n"
           "\n"
           "内容数据库读自程序所在的目录：\n";
    // The paths the lookups will open, so that a user who replaces a file knows where it goes.
    for (const std::string& conn : {GetDreamConnStr(), GetFileConnStr(), GetBirthConnStr()}) {
        std::filesystem::path file = std::filesystem::path(DataSourceOf(conn)).lexically_normal();
        std::error_code ec;
        out << "  " << file.string() << (std::filesystem::is_regular_file(file, ec) ? "" : "（缺失）")
            << '\n';
    }
}

void PrintUnknown(std::ostream& err, std::string_view what, std::string_view arg) {
    err << "kelvaro：" << what << "“" << arg << "”\n"
        << "用 kelvaro --help 查看可用的选项。\n";
}
}  // namespace

std::optional<int> HandleCommandLine(const std::vector<std::string>& args, const std::string& version,
                                     std::ostream& out, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            PrintHelp(out);
            return 0;
        }
        if (arg == "-v" || arg == "--version") {
            out << "Kelvaro 黄历 " << version << '\n';
            return 0;
        }
        if (arg == "--") {
            // Everything after it is an argument, and the program takes none.
            if (i + 1 == args.size()) break;
            PrintUnknown(err, "不接受参数", args[i + 1]);
            return 2;
        }
        if (!arg.starts_with('-') || arg == "-") {
            PrintUnknown(err, "不接受参数", arg);
            return 2;
        }
        // Qt reads its options with one dash or two, and "-name=value" as well as "-name value".
        std::string_view name = arg.starts_with("--") ? arg.substr(1) : arg;
        bool joined = name.find('=') != std::string_view::npos;
        name = name.substr(0, name.find('='));
        if (Contains(kQtOptionsWithValue, name)) {
            if (!joined) ++i;
            continue;
        }
        if (Contains(kQtFlags, name) && !joined) continue;
        PrintUnknown(err, "未知的选项", arg);
        return 2;
    }
    return std::nullopt;
}
