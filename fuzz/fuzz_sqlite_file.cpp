// A content file replaced by anything at all must fail the lookup, never crash or hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/ConnStr.h"
#include "store/Errors.h"
#include "store/Lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A folder of this run's own under $TMPDIR, gone at a normal exit.
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelvaro-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) __builtin_trap();
        static std::string removed = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return tmpl + "/";
    }();
    static ScopedProgramDir programDir(dir);
    FILE* f = std::fopen((dir + "VorFile.dll").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        (void)LookupRow(GetFileConnStr(), "Select top 1 * from huangdao where gn = #2010-5-1#");
        (void)LookupRow(GetFileConnStr(), "Select num from bihua where hanzi like '%a%'");
    } catch (const AbortCommand&) {
    }
    return 0;
}
