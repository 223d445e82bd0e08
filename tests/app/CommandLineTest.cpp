/*
 * Tests HandleCommandLine, which either answers an option and returns an exit code, or returns no
 * value so the program goes on to start. The tests capture its output and error streams as
 * strings. Help and version exit with 0. Qt's own options and a bare "--" let the program start
 * silently. Any other option or argument exits with 2, with one refusal line plus a pointer to
 * --help on the error stream. Help also lists the content files under the program folder and marks
 * the missing ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "store/ConnStr.h"
#include "tests/support/SqliteFixture.h"

namespace {
// exitCode stays empty when the parser wants the program to start, so a test can tell "start"
// apart from "exit 0".
struct Outcome {
    std::optional<int> exitCode;
    std::string out;
    std::string err;
};

Outcome Parse(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    // The version text passed here is what the version line must echo back.
    std::optional<int> code = HandleCommandLine(args, "9.8.7", out, err);
    return {code, out.str(), err.str()};
}
}  // namespace

TEST(CommandLine, HelpAndVersionAnswerAndEnd) {
    for (const char* option : {"--help", "-h"}) {
        Outcome o = Parse({option});
        EXPECT_EQ(o.exitCode, 0) << option;
        // Help and version answer on the output stream only; the error stream must stay empty.
        EXPECT_TRUE(o.out.starts_with("用法：kelvaro [选项]\n")) << o.out;
        EXPECT_NE(o.out.find("-v, --version"), std::string::npos) << o.out;
        EXPECT_EQ(o.err, "");
    }
    for (const char* option : {"--version", "-v"}) {
        Outcome o = Parse({option});
        EXPECT_EQ(o.exitCode, 0) << option;
        EXPECT_EQ(o.out, "Kelvaro 黄历 9.8.7\n");
        EXPECT_EQ(o.err, "");
    }
}

TEST(CommandLine, NothingOrQtsOwnOptionsStartTheProgram) {
    const std::vector<std::vector<std::string>> starts = {
        {},
        {"-platform", "offscreen"},
        {"--platform", "offscreen"},
        {"-style", "fusion"},
        {"-style=fusion"},
        {"-qwindowtitle", "黄历"},  // a value, not an argument
        {"-reverse", "-widgetcount"},
        {"-display", ":1", "-platformtheme", "gtk3"},
        {"--"},
    };
    for (const auto& args : starts) {
        Outcome o = Parse(args);
        EXPECT_EQ(o.exitCode, std::nullopt) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(o.out + o.err, "");
    }
}

TEST(CommandLine, UnknownOptionsAndArgumentsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "kelvaro：未知的选项“--bogus”\n"},
        {{"-x"}, "kelvaro：未知的选项“-x”\n"},
        {{"--helpme"}, "kelvaro：未知的选项“--helpme”\n"},
        {{"-reverse=yes"}, "kelvaro：未知的选项“-reverse=yes”\n"},
        {{"-platform", "offscreen", "--bogus"}, "kelvaro：未知的选项“--bogus”\n"},
        {{"2024-02-10"}, "kelvaro：不接受参数“2024-02-10”\n"},
        {{"-"}, "kelvaro：不接受参数“-”\n"},
        {{"--", "--help"}, "kelvaro：不接受参数“--help”\n"},
    };
    for (const Case& c : cases) {
        Outcome o = Parse(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args.back();
        EXPECT_EQ(o.err, std::string(c.message) + "用 kelvaro --help 查看可用的选项。\n");
        EXPECT_EQ(o.out, "");
    }
}

TEST(CommandLine, HelpNamesTheContentFilesTheLookupsOpen) {
    TempDir dir;
    WriteFile(dir.File("dream.dll"), "x");
    // The folder is given with a trailing slash, so the checks below prove the listing still puts
    // exactly one separator before each file name.
    ScopedProgramDir programDir(dir.path().string() + "/");
    std::string out = Parse({"--help"}).out;
    // One separator between folder and file, and the missing files marked.
    std::string folder = dir.path().string();
    EXPECT_NE(out.find("\n  " + folder + "/dream.dll\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n  " + folder + "/VorFile.dll（缺失）\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n  " + folder + "/VorBirth.dll（缺失）\n"), std::string::npos) << out;
}
