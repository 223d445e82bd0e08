#include "store/AccessChild.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr size_t kMaxMessage = 4096;  // of a failure's text
// The status of a child whose work called exit() itself, as libmdb does on some errors.
constexpr int kExitedInsideWork = 3;
// The status of a child that could not confine itself.
constexpr int kNotConfined = 4;

// Frames on the pipe: a 4-byte little-endian payload length, a kind byte, the payload.
constexpr size_t kFrameHeader = 5;
constexpr char kMessageFrame = 'M';
constexpr char kFailureFrame = 'F';
constexpr char kDoneFrame = 'D';

std::function<void()>& ConfinedHook() {
    static std::function<void()> hook;
    return hook;
}

// Registered last in the child, so run first by exit(): it leaves at once, before the
// caller's inherited exit handlers and static destructors could act on shared state.
void LeaveWithoutCleanup() { _exit(kExitedInsideWork); }

#if defined(__SANITIZE_ADDRESS__)
#define KELVARO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARO_UNDER_ASAN 1
#endif
#endif
#if defined(KELVARO_UNDER_ASAN)
// AddressSanitizer reserves terabytes of shadow memory; an address-space limit would make
// every child fail, so sanitizer builds go without it.
constexpr bool kCanLimitAddressSpace = false;
#else
constexpr bool kCanLimitAddressSpace = true;
#endif

std::uint64_t CurrentAddressSpace() {
    int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[128] = {};
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return 0;
    return std::strtoull(buf, nullptr, 10) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

void SetLimit(int resource, std::uint64_t soft, std::uint64_t hard) {
    rlimit lim{static_cast<rlim_t>(soft), static_cast<rlim_t>(hard)};
    setrlimit(resource, &lim);
}

// Closes every descriptor that is not in `keep`.
void CloseAllExcept(std::vector<int> keep) {
    std::sort(keep.begin(), keep.end());
    keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
    unsigned first = 0;
    for (int fd : keep) {
        if (fd < 0) continue;
        if (static_cast<unsigned>(fd) > first) close_range(first, static_cast<unsigned>(fd) - 1, 0);
        first = static_cast<unsigned>(fd) + 1;
    }
    close_range(first, UINT_MAX, 0);
}

// What reading the opened files and writing the pipe need, and nothing else: no file can be
// opened, no process started or signalled, no socket made, no memory made executable.
bool InstallFilter(int pipeFd, const std::vector<int>& readable) {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!ctx) return false;
    bool ok = true;
    auto rule = [&](uint32_t action, int syscall, std::vector<scmp_arg_cmp> args = {}) {
        ok = ok && seccomp_rule_add_array(ctx, action, syscall, static_cast<unsigned>(args.size()),
                                          args.empty() ? nullptr : args.data()) == 0;
    };
    const auto fd = [](int n) { return SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(n)); };

    rule(SCMP_ACT_ALLOW, SCMP_SYS(write), {fd(pipeFd)});
    // libmdb reports some troubles on stderr, which is closed: let it fail quietly.
    rule(SCMP_ACT_ERRNO(EBADF), SCMP_SYS(write), {SCMP_A0(SCMP_CMP_NE, static_cast<scmp_datum_t>(pipeFd))});
    for (int f : readable) {
        for (int call : {SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(lseek), SCMP_SYS(fstat)})
            rule(SCMP_ACT_ALLOW, call, {fd(f)});
        rule(SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), {fd(f)});
    }
    rule(SCMP_ACT_ALLOW, SCMP_SYS(mmap),
         {SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0),
          SCMP_A3(SCMP_CMP_MASKED_EQ, MAP_ANONYMOUS, MAP_ANONYMOUS)});
    rule(SCMP_ACT_ALLOW, SCMP_SYS(mprotect), {SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)});
    // Locks inside this process only: the C++ runtime takes one on the first exception.
    rule(SCMP_ACT_ALLOW, SCMP_SYS(futex),
         {SCMP_A1(SCMP_CMP_MASKED_EQ, FUTEX_PRIVATE_FLAG, FUTEX_PRIVATE_FLAG)});
    for (int call : {SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(close),
                     SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(rt_sigreturn)})
        rule(SCMP_ACT_ALLOW, call);
#if defined(KELVARO_UNDER_ASAN)
    // AddressSanitizer's _exit takes down the alternate signal stack of its thread first.
    rule(SCMP_ACT_ALLOW, SCMP_SYS(sigaltstack));
#endif
    ok = ok && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);  // the parent is gone or stopped listening
        data += n;
        size -= static_cast<size_t>(n);
    }
}

class PipeChannel : public ChildChannel {
public:
    explicit PipeChannel(int fd) : fd_(fd) {}
    void Send(std::string_view message) override { Frame(kMessageFrame, message); }
    void Frame(char kind, std::string_view payload) {
        const auto n = static_cast<std::uint32_t>(payload.size());
        const char header[kFrameHeader] = {static_cast<char>(n), static_cast<char>(n >> 8),
                                           static_cast<char>(n >> 16), static_cast<char>(n >> 24), kind};
        buffer_.append(header, kFrameHeader);
        buffer_.append(payload);
        if (buffer_.size() >= kFlushAt) Flush();
    }
    void Flush() override {
        WriteAll(fd_, buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    static constexpr size_t kFlushAt = 64 << 10;
    int fd_;
    std::string buffer_;
};

[[noreturn]] void RunChild(const ChildTask& task, const ChildLimits& limits, int pipeFd, pid_t parent) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);  // the parent died before the line above
    for (int sig : {SIGXCPU, SIGXFSZ, SIGPIPE, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGSYS})
        signal(sig, SIG_DFL);
    std::atexit(LeaveWithoutCleanup);
    // Out of the way of the standard descriptors, which are closed below and so may be
    // reused by what the work opens.
    if (pipeFd <= STDERR_FILENO) pipeFd = fcntl(pipeFd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    CloseAllExcept({pipeFd});

    SetLimit(RLIMIT_CORE, 0, 0);
    SetLimit(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 1);
    SetLimit(RLIMIT_FSIZE, 0, 0);
    SetLimit(RLIMIT_NPROC, 0, 0);
    if (kCanLimitAddressSpace && limits.extraAddressSpace) {
        const std::uint64_t cap = CurrentAddressSpace() + limits.extraAddressSpace;
        SetLimit(RLIMIT_AS, cap, cap);
    }

    PipeChannel channel(pipeFd);
    std::string error;
    try {
        std::vector<int> readable = task.open ? task.open() : std::vector<int>{};
        std::vector<int> keep = readable;
        keep.push_back(pipeFd);
        CloseAllExcept(keep);
        if (!InstallFilter(pipeFd, readable)) _exit(kNotConfined);
        if (ConfinedHook()) ConfinedHook()();
        error = task.work(channel);
    } catch (const std::exception& e) {
        error = *e.what() ? e.what() : "failed";
    } catch (...) {
        error = "failed";
    }
    if (error.empty()) {
        channel.Frame(kDoneFrame, {});
    } else {
        channel.Frame(kFailureFrame, std::string_view(error).substr(0, kMaxMessage));
    }
    channel.Flush();
    _exit(error.empty() ? 0 : 1);
}

std::string DescribeStatus(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitedInsideWork) return "the import gave up";
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNotConfined) return "the import could not be confined";
    if (WIFEXITED(status)) return "the import stopped with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        switch (WTERMSIG(status)) {
            case SIGXCPU:
                return "the import used up its processor time";
            case SIGSYS:
                return "the import made a forbidden system call and was killed";
            case SIGKILL:
                return "the import was killed";
            default:
                return std::string("the import died: ") + strsignal(WTERMSIG(status));
        }
    }
    return "the import ended abnormally";
}

// Cuts the byte stream of the pipe into frames and acts on them.
class FrameReader {
public:
    FrameReader(const ChildLimits& limits, const MessageSink& sink) : limits_(limits), sink_(sink) {}

    // False once the run has failed and the child should be stopped.
    bool Feed(const char* data, size_t size) {
        buffer_.append(data, size);
        size_t at = 0;
        while (error_.empty() && buffer_.size() - at >= kFrameHeader) {
            const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + at);
            const std::uint64_t length = std::uint64_t(p[0]) | std::uint64_t(p[1]) << 8 |
                                         std::uint64_t(p[2]) << 16 | std::uint64_t(p[3]) << 24;
            const char kind = static_cast<char>(p[4]);
            if (received_ + length > limits_.maxOutput) {
                error_ = "the import sent more than its output may be";
                break;
            }
            if (buffer_.size() - at - kFrameHeader < length) break;
            const std::string_view payload(buffer_.data() + at + kFrameHeader, length);
            at += kFrameHeader + length;
            received_ += length;
            if (done_ || failure_) {
                error_ = "the import sent output after its end";
            } else if (kind == kMessageFrame) {
                error_ = sink_(payload);
            } else if (kind == kDoneFrame && length == 0) {
                done_ = true;
            } else if (kind == kFailureFrame) {
                failure_ = true;
                message_ = payload.substr(0, kMaxMessage);
            } else {
                error_ = "the import's output is garbled";
            }
        }
        buffer_.erase(0, at);
        return error_.empty();
    }

    bool Finished() const { return done_ && buffer_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Message() const { return message_; }

private:
    const ChildLimits& limits_;
    const MessageSink& sink_;
    std::string buffer_;
    std::uint64_t received_ = 0;
    bool done_ = false;
    bool failure_ = false;
    std::string message_;  // the child's own account of its failure
    std::string error_;    // why the parent stopped listening
};

}  // namespace

void SetConfinedChildHookForTest(std::function<void()> hook) { ConfinedHook() = std::move(hook); }

ChildOutcome RunInChild(const ChildTask& task, const ChildLimits& limits, const MessageSink& sink) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {false, std::string("cannot create a pipe: ") + std::strerror(errno)};
    const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid < 0) {
        const int err = errno;
        close(fds[0]);
        close(fds[1]);
        return {false, std::string("cannot start the import: ") + std::strerror(err)};
    }
    if (pid == 0) {
        close(fds[0]);
        RunChild(task, limits, fds[1], parent);
    }
    // Both sides set the group, so it exists before either could act on it.
    setpgid(pid, pid);
    close(fds[1]);

    // Read the output until the child closes the pipe, which it does by ending.
    FrameReader reader(limits, sink);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            timedOut = true;  // cannot wait any more; treat as a hang
            break;
        }
        if (r == 0) continue;
        char buf[64 << 10];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // end of file: the child is gone or going
        if (!reader.Feed(buf, static_cast<size_t>(n))) break;
    }
    close(fds[0]);
    const bool stopped = timedOut || !reader.Error().empty();
    if (stopped) kill(-pid, SIGKILL);

    // Wait for the child to end but leave it unreaped: while it is a zombie its number
    // cannot pass to another process, so its group is still the one to kill.
    for (;;) {
        siginfo_t info{};
        const int r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || info.si_pid == pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            kill(-pid, SIGKILL);
            continue;  // SIGKILL ends it; the next round sees that
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Whatever the child left running in its group ends with it.
    kill(-pid, SIGKILL);
    int status = 0;
    pid_t waited;
    do waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);

    if (timedOut) return {false, "the import took too long and was stopped"};
    if (!reader.Error().empty()) return {false, reader.Error()};
    if (waited != pid) return {false, "the import's end could not be observed"};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && reader.Finished()) return {true, {}};
    if (!reader.Message().empty()) return {false, reader.Message()};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {false, "the import ended without finishing"};
    return {false, DescribeStatus(status)};
}
