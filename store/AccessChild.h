#pragma once
// Runs work that may crash, hang or eat memory (libmdb on an untrusted file) in a forked
// child process, limited and confined so that nothing it does can reach the caller:
// - it keeps no descriptor but its pipe to the parent and the files its opening step opened;
// - it may not start processes (RLIMIT_NPROC, and the filter below);
// - once those files are open, a seccomp filter lets it only read them, write its pipe,
//   manage its own memory and leave; any other system call kills it;
// - it leads a process group of its own, which the parent kills whole when the child ends or
//   is stopped, and it dies with the parent.
// Its output travels through the pipe as messages, which the parent checks for framing and
// size before handing each one on.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ChildLimits {
    // The parent kills the child when it has not finished by then.
    std::chrono::milliseconds wallTime{2000};
    // Processor seconds before the kernel stops the child.
    unsigned cpuSeconds = 2;
    // Address space the child may add to what it inherits; 0 leaves it unlimited.
    std::uint64_t extraAddressSpace = 0;
    // Bytes of messages the child may send in all.
    std::uint64_t maxOutput = 16 << 20;
};

struct ChildOutcome {
    bool ok = false;
    std::string error;  // why it failed, when it did
};

// The child's end of the pipe. Messages are sent in batches; Flush sends what is waiting.
class ChildChannel {
public:
    virtual ~ChildChannel() = default;
    virtual void Send(std::string_view message) = 0;
    virtual void Flush() = 0;
};

struct ChildTask {
    // Runs first, limited but not yet filtered: opens what the work reads and returns those
    // descriptors. Every other descriptor but the pipe is closed after it.
    std::function<std::vector<int>()> open;
    // Runs confined. Reports failure by throwing or by returning a non-empty text.
    std::function<std::string(ChildChannel&)> work;
};

// Receives each message in the parent, in order; a non-empty return is an error that stops
// the child and fails the run.
using MessageSink = std::function<std::string(std::string_view message)>;

// Runs `task` in a forked child under `limits`, passing its messages to `sink`. The run
// succeeds when the work finished without error and the child left cleanly; a child that
// dies, exceeds a limit, breaks its confinement, garbles its output or outlives the wall time
// fails it. Returns once the child's process group is gone; never throws for anything the
// child does. The child leaves by _exit, so no destructor or exit handler of the caller runs
// twice.
ChildOutcome RunInChild(const ChildTask& task, const ChildLimits& limits, const MessageSink& sink);

// For tests: runs in every child right after the filter is installed, before the work.
void SetConfinedChildHookForTest(std::function<void()> hook);
