#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <thread>
#include <vector>

#include "store/AccessChild.h"
#include "tests/support/SqliteFixture.h"

namespace {

using namespace std::chrono_literals;

// Busy for ever; the atomic keeps the loop from being a forbidden side-effect-free one.
void Spin() {
    std::atomic<unsigned long> n{0};
    for (;;) n.fetch_add(1, std::memory_order_relaxed);
}

ChildLimits Limits(std::chrono::milliseconds wall = 2000ms, unsigned cpu = 2) {
    ChildLimits limits;
    limits.wallTime = wall;
    limits.cpuSeconds = cpu;
    limits.extraAddressSpace = 256ULL << 20;
    limits.maxOutput = 1ULL << 20;
    return limits;
}

// Work that opens nothing and sends nothing.
ChildTask Work(std::function<std::string()> work) {
    ChildTask task;
    task.work = [work = std::move(work)](ChildChannel&) { return work(); };
    return task;
}

std::string IgnoreMessages(std::string_view) { return {}; }

ChildOutcome RunWork(std::function<std::string()> work, const ChildLimits& limits = Limits()) {
    return RunInChild(Work(std::move(work)), limits, IgnoreMessages);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RunInChild, ReportsSuccessAndTheWorksOwnFailures) {
    EXPECT_TRUE(RunWork([] { return std::string(); }).ok);

    ChildOutcome said = RunWork([] { return std::string("catalogue unreadable"); });
    EXPECT_FALSE(said.ok);
    EXPECT_EQ(said.error, "catalogue unreadable");

    ChildOutcome threw = RunWork([]() -> std::string { throw std::runtime_error("bad row"); });
    EXPECT_FALSE(threw.ok);
    EXPECT_EQ(threw.error, "bad row");

    // A long message arrives cut to a bounded size.
    ChildOutcome longOne = RunWork([] { return std::string(100000, 'x'); });
    EXPECT_FALSE(longOne.ok);
    EXPECT_EQ(longOne.error.size(), 4096u);
}

TEST(RunInChild, MessagesArriveInOrderAndTheParentMayRefuseThem) {
    ChildTask task;
    task.work = [](ChildChannel& channel) {
        // Enough to fill several batches, with an empty message among them.
        for (int i = 0; i < 20000; ++i) channel.Send(i == 7 ? std::string() : std::to_string(i));
        return std::string();
    };
    std::vector<std::string> got;
    ChildOutcome out = RunInChild(task, Limits(), [&](std::string_view m) {
        got.emplace_back(m);
        return std::string();
    });
    EXPECT_TRUE(out.ok) << out.error;
    ASSERT_EQ(got.size(), 20000u);
    EXPECT_EQ(got[0], "0");
    EXPECT_EQ(got[7], "");
    EXPECT_EQ(got[19999], "19999");

    // The first refusal ends the run with its reason.
    got.clear();
    out = RunInChild(task, Limits(), [&](std::string_view m) {
        got.emplace_back(m);
        return m == "100" ? std::string("row 100 is damaged") : std::string();
    });
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, "row 100 is damaged");
    EXPECT_EQ(got.size(), 101u);
}

TEST(RunInChild, AChildThatDiesOrLeavesByExitFails) {
    struct Case {
        const char* name;
        std::function<std::string()> work;
    } cases[] = {
        {"segfault",
         [] {
             *static_cast<volatile int*>(nullptr) = 1;
             return std::string();
         }},
        {"abort",
         [] {
             std::abort();
             return std::string();
         }},
        // libmdb calls exit() on some errors; that must not pass for success.
        {"exit(0)",
         [] {
             std::exit(0);
             return std::string();
         }},
        {"exit(1)",
         [] {
             std::exit(1);
             return std::string();
         }},
        {"_exit(0) before the work is done",
         [] {
             _exit(0);
             return std::string();
         }},
    };
    for (const Case& c : cases) {
        ChildOutcome out = RunWork(c.work);
        EXPECT_FALSE(out.ok) << c.name;
        EXPECT_FALSE(out.error.empty()) << c.name;
    }
}

TEST(RunInChild, ExitInTheChildRunsNoneOfTheParentsExitHandlers) {
    TempDir dir;
    static std::string marker;
    marker = dir.File("handler-ran");
    // Registered in the parent, inherited by the child: the child must not run it.
    static bool registered = false;
    if (!registered) {
        std::atexit([] {
            if (!marker.empty()) WriteFile(marker, "ran");
        });
        registered = true;
    }
    EXPECT_FALSE(RunWork([] {
                     std::exit(0);
                     return std::string();
                 }).ok);
    EXPECT_FALSE(std::filesystem::exists(marker));
    marker.clear();
}

TEST(RunInChild, LimitsStopRunawayChildren) {
    TempDir dir;
    // A FIFO that someone holds open for writing but never writes: reading it blocks.
    const std::string fifo = dir.File("never");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int holder = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    static int fifoInChild = -1;
    ChildTask blocked;
    blocked.open = [&] {
        fifoInChild = open(fifo.c_str(), O_RDONLY);
        return std::vector<int>{fifoInChild};
    };
    blocked.work = [](ChildChannel&) {
        char c;
        while (read(fifoInChild, &c, 1) != 0) {
        }
        return std::string();
    };
    ChildTask flood;
    flood.work = [](ChildChannel& channel) {
        const std::string chunk(64 << 10, 'x');
        for (int i = 0; i < 64; ++i) channel.Send(chunk);  // 4 MiB against a limit of 1
        return std::string();
    };

    struct Case {
        const char* name;
        ChildTask task;
        ChildLimits limits;
    } cases[] = {
        {"endless loop, stopped by the wall clock", Work([] {
             Spin();
             return std::string();
         }),
         Limits(300ms, 10)},
        {"blocked child, stopped by the wall clock", blocked, Limits(300ms, 10)},
        {"endless loop, stopped by the processor limit", Work([] {
             Spin();
             return std::string();
         }),
         Limits(5000ms, 1)},
        {"output beyond its size", flood, Limits()},
    };
    for (const Case& c : cases) {
        ChildOutcome out = RunInChild(c.task, c.limits, IgnoreMessages);
        EXPECT_FALSE(out.ok) << c.name;
        EXPECT_FALSE(out.error.empty()) << c.name;
    }
    close(holder);
}

TEST(RunInChild, MemoryBeyondTheLimitFails) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address-space limits are off under AddressSanitizer";
#else
    ChildOutcome out = RunWork([] {
        std::vector<char*> blocks;
        for (int i = 0; i < 64; ++i) {
            char* p = new char[64 << 20];  // 4 GiB in all, far past the limit
            p[0] = 1;
            blocks.push_back(p);
        }
        return std::string();
    });
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.find("bad_alloc"), std::string::npos) << out.error;
#endif
}

// The confined child seen from outside while it waits: its descriptors, its filter, its
// limits and its process group.
TEST(RunInChild, TheConfinedChildKeepsOnlyItsPipeAndItsFiles) {
    TempDir dir;
    // Left open without close-on-exec, as a careless caller might.
    const int leaked = open(dir.File("leaked").c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(leaked, 0);
    const std::string fifo = dir.File("gate");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int gate = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(gate, 0);

    static int gateInChild = -1;
    static pid_t pidInChild = 0;
    ChildTask task;
    task.open = [&] {
        pidInChild = getpid();
        gateInChild = open(fifo.c_str(), O_RDONLY);
        const int unwanted = open(dir.File("leaked").c_str(), O_RDONLY);  // opened, not kept
        (void)unwanted;
        return std::vector<int>{gateInChild};
    };
    task.work = [](ChildChannel& channel) {
        channel.Send(std::to_string(pidInChild) + " " + std::to_string(gateInChild));
        channel.Flush();
        char c = 0;
        return read(gateInChild, &c, 1) == 1 && c == 'g' ? std::string()
                                                         : std::string("no word through the gate");
    };

    std::vector<std::string> descriptors;
    std::string status, limits, stat, pid, gateNumber;
    ChildOutcome out = RunInChild(task, Limits(5000ms), [&](std::string_view message) {
        std::istringstream words{std::string(message)};
        words >> pid >> gateNumber;
        const std::string proc = "/proc/" + pid;
        for (const auto& e : std::filesystem::directory_iterator(proc + "/fd")) {
            std::error_code ec;
            descriptors.push_back(e.path().filename().string() + " " +
                                  std::filesystem::read_symlink(e.path(), ec).string());
        }
        status = ReadText(proc + "/status");
        limits = ReadText(proc + "/limits");
        stat = ReadText(proc + "/stat");
        return write(gate, "g", 1) == 1 ? std::string() : std::string("cannot open the gate");
    });
    close(gate);
    close(leaked);
    ASSERT_TRUE(out.ok) << out.error;

    // Two descriptors: the report pipe and the gate it opened; nothing inherited, not even
    // the standard three, nor what it opened and did not keep.
    std::sort(descriptors.begin(), descriptors.end());
    ASSERT_EQ(descriptors.size(), 2u) << ::testing::PrintToString(descriptors);
    EXPECT_EQ(descriptors[0], gateNumber + " " + fifo);
    EXPECT_TRUE(descriptors[1].find(" pipe:[") != std::string::npos) << descriptors[1];

    EXPECT_NE(status.find("Seccomp:\t2\n"), std::string::npos) << status;  // 2: a filter
    EXPECT_NE(status.find("NoNewPrivs:\t1\n"), std::string::npos);
    std::istringstream limitLines(limits);
    std::string line;
    bool sawProcesses = false;
    while (std::getline(limitLines, line)) {
        if (!line.starts_with("Max processes")) continue;
        sawProcesses = true;
        std::istringstream fields(line.substr(std::string("Max processes").size()));
        std::string soft, hard;
        fields >> soft >> hard;
        EXPECT_EQ(soft, "0");
        EXPECT_EQ(hard, "0");
    }
    EXPECT_TRUE(sawProcesses) << limits;
    // Its own process group: the fifth field of stat, after the name in parentheses.
    std::istringstream statFields(stat.substr(stat.rfind(')') + 2));
    std::string state, parent, group;
    statFields >> state >> parent >> group;
    EXPECT_EQ(group, pid);
    EXPECT_EQ(parent, std::to_string(getpid()));
}

// The process, if any, as /proc shows it: its state letter, or ' ' when it is gone.
char ProcessState(const std::string& pid) {
    const std::string stat = ReadText("/proc/" + pid + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? ' ' : stat[close + 2];
}

// A process started before the filter, before the limit could refuse it (root is not held to
// RLIMIT_NPROC), dies with the child's group whether the child finishes or is stopped.
TEST(RunInChild, NothingOfTheChildsGroupOutlivesIt) {
    struct Case {
        const char* name;
        bool spin;
    } cases[] = {{"the child finishes", false}, {"the child is stopped", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        static std::string folder;
        folder = dir.path().string();
        ChildTask task;
        task.open = [] {
            const pid_t grandchild = fork();
            if (grandchild == 0) {
                close_range(0, ~0U, 0);
                for (;;) pause();
            }
            // A name, not contents: the child may write no bytes to any file.
            const std::string mark = grandchild > 0 ? "grandchild-" + std::to_string(grandchild) : "refused";
            close(open((folder + "/" + mark).c_str(), O_CREAT | O_WRONLY, 0600));
            return std::vector<int>{};
        };
        task.work = [spin = c.spin](ChildChannel&) {
            if (spin) Spin();
            return std::string();
        };
        ChildOutcome out = RunInChild(task, Limits(c.spin ? 300ms : 5000ms, 10), IgnoreMessages);
        EXPECT_EQ(out.ok, !c.spin) << out.error;

        std::string mark;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            mark = e.path().filename().string();
        if (mark == "refused") continue;  // RLIMIT_NPROC held: nothing was started
        ASSERT_TRUE(mark.starts_with("grandchild-")) << mark;
        const std::string pid = mark.substr(std::string("grandchild-").size());
        // SIGKILL has been sent; give the kernel a moment to carry it out.
        char state = ProcessState(pid);
        for (int i = 0; i < 200 && state != ' ' && state != 'Z' && state != 'X'; ++i) {
            std::this_thread::sleep_for(10ms);
            state = ProcessState(pid);
        }
        EXPECT_TRUE(state == ' ' || state == 'Z' || state == 'X')
            << "process " << pid << " is in state " << state;
        if (state != ' ' && state != 'Z' && state != 'X') kill(static_cast<pid_t>(std::stoi(pid)), SIGKILL);
    }
}

}  // namespace
