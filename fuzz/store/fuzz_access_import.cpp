// Any bytes as an Access file: the header check and the date conversion run here, libmdb in
// the import's child. The import must fail or succeed, never crash or hang this process.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/AccessImport.h"
#include "store/Errors.h"
#include "store/JetHeader.h"
#include "store/JetValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // The input and the import's cache in a folder of this run's own, under $TMPDIR, gone at
    // a normal exit.
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelvaro-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) __builtin_trap();
        setenv("XDG_CACHE_HOME", (tmpl + "/cache").c_str(), 1);
        static std::string removed = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return tmpl;
    }();
    if (size >= 8) {
        double days;
        std::memcpy(&days, data, sizeof days);
        const std::string text = JetDateText(days);
        if (!text.empty() && text.size() != 10 && text.size() != 19) __builtin_trap();
    }
    const std::string path = dir + "/input.mdb";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CheckJetHeader(path);
    ForgetAccessImports();
    // Set when the smoke run feeds the sound samples first: should even they fail, the child
    // is failing on its own (its filter forbidding what the sanitizers need, say), and the
    // fuzzing would see nothing past the header check.
    static const bool mustImport = std::getenv("KELVARO_FUZZ_MUST_IMPORT") != nullptr;
    try {
        ImportAccessDatabase(path);
    } catch (const QueryError& e) {
        if (mustImport) {
            std::fprintf(stderr, "the import failed: %s\n", e.what());
            __builtin_trap();
        }
    }
    return 0;
}
