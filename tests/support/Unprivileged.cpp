/*
 * Runs a callback in a forked child after the child clears its capabilities, and carries the
 * callback's string back to the parent through a pipe.
 */
#include "tests/support/Unprivileged.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

bool DropCapabilities() {
    // Pid 0 targets the calling process; the zeroed data clears the effective, permitted and
    // inheritable sets.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

std::string RunWithoutPrivileges(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        if (!DropCapabilities())
            result = std::string("capset failed: ") + std::strerror(errno);
        else
            result = body();
        WriteAll(fds[1], result);
        // The status is 0 even when capset failed, since the message carries that failure.
        _exit(0);
    }
    // Closing the parent's write end lets read see end-of-file once the child exits.
    close(fds[1]);
    std::string result;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child died: status " + std::to_string(status);
    return result;
}
