/*
 * Checks how RunCommand reports what a command throws. AbortCommand ends the command with no
 * message, and a normal command runs once. Each other kind of throw leaves exactly one Chinese
 * error on the fake platform, followed by the exception's own text after 详细信息 when it has some.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "platform/FakePlatform.h"
#include "platform/RunCommand.h"
#include "store/Errors.h"
#include "text/Convert.h"

TEST(RunCommand, AbortEndsSilentlyAndTheCommandRuns) {
    FakePlatform fake;
    bool after = false;
    RunCommand([&] {
        throw AbortCommand();
        after = true;  // never reached
    });
    EXPECT_FALSE(after);
    EXPECT_TRUE(fake.errors.isEmpty());
    EXPECT_TRUE(fake.infos.isEmpty());

    int ran = 0;
    RunCommand([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(fake.errors.isEmpty());
}

// Every error the user sees says in Chinese what failed; the library's own words follow.
TEST(RunCommand, ErrorsAreReportedInChineseWithTheirDetail) {
    // shown is the whole expected error text. The StrToInt64 case expects its own message with no
    // general prefix or detail line, and the thrown int expects the prefix alone.
    struct Case {
        const char* name;
        std::function<void()> command;
        const char* shown;
    } const cases[] = {
        {"missing content file",
         [] { throw QueryError("database file not found: /opt/kelvaro//VorFile.dll"); },
         "无法读取资料库，这项查询没有完成。\n详细信息：database file not found: /opt/kelvaro//VorFile.dll"},
        {"text that is no number", [] { StrToInt64("12ab"); }, "“12ab”不是有效的整数值"},
        {"memory", [] { throw std::bad_alloc(); }, "内存不足，这项操作没有完成。\n详细信息：std::bad_alloc"},
        {"anything else", [] { throw std::runtime_error("iconv_open failed"); },
         "程序出错，这项操作没有完成。\n详细信息：iconv_open failed"},
        {"not even an exception", [] { throw 42; }, "程序出错，这项操作没有完成。"},
    };
    for (const Case& c : cases) {
        // A fresh fake per case makes each case's error count start at zero.
        FakePlatform fake;
        RunCommand(c.command);
        ASSERT_EQ(fake.errors.size(), 1) << c.name;
        EXPECT_EQ(fake.errors[0].toStdString(), c.shown) << c.name;
    }
}
