// The import's work in one process, without the fork: libmdb reads the bytes as an Access
// file, its rows are converted as the child converts them and written as the parent writes
// them, so that coverage of the conversion and the writer shows. In the program the child
// contains libmdb's own faults; here they end the run like ours.
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "store/AccessReader.h"
#include "store/ImportStream.h"
#include "store/JetHeader.h"

namespace {

// The input as a file that lives in memory and goes with the process, however the process
// ends: libmdb opens files by name, and fork mode starts and kills many of these.
struct Input {
    int fd = memfd_create("kelvaro-fuzz-rows", 0);
    std::string path = "/proc/self/fd/" + std::to_string(fd);

    void Write(const std::uint8_t* data, size_t size) const {
        if (fd < 0 || ftruncate(fd, 0) != 0) __builtin_trap();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) __builtin_trap();
            done += static_cast<size_t>(n);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const Input input;
    input.Write(data, size);
    const std::string& path = input.path;
    // The program reaches libmdb only past this check.
    if (!CheckJetHeader(path).empty()) return 0;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) __builtin_trap();
    {
        CopyWriter writer(db);
        try {
            AccessFile file(path);
            std::string refused;
            file.SendTables([&](std::string_view message) {
                // Everything the child sends must suit the parent's checks.
                refused = writer.Apply(message);
                if (!refused.empty()) throw std::runtime_error(refused);
            });
            if (refused.empty()) (void)writer.Finish("0");
        } catch (const std::runtime_error&) {
        }
    }
    sqlite3_close(db);
    return 0;
}
