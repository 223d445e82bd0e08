// The import's work in one process, without the fork: libmdb reads the bytes as an Access
// file, its rows are converted as the child converts them and written as the parent writes
// them, so that coverage of the conversion and the writer shows. In the program the child
// contains libmdb's own faults; here they end the run like ours.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "store/AccessReader.h"
#include "store/ImportStream.h"
#include "store/JetHeader.h"

namespace {

// A file in memory where there is such a folder: the samples are 3 MB.
std::string InputPath() {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(base) + "/kelvaro-fuzz-rows-" + std::to_string(getpid()) + ".mdb";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::string path = InputPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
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
