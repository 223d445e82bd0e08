// Whatever the user types into the dream book's search box: the search never fails on it, and
// every subject it finds holds the key in its title or keywords (Latin letters in either case).
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "readings/DreamBook.h"
#include "store/ConnStr.h"
#include "tests/readings/DreamFixture.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// In a folder of this run's own under $TMPDIR, gone at a normal exit.
std::string MakeBook() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelvaro-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    static std::string removed = tmpl;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(removed, ec);
    });
    const std::string dir = tmpl + "/";
    sqlite3* db = nullptr;
    if (sqlite3_open((dir + "dream.dll").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, kDreamBookSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = MakeBook();
    static ScopedProgramDir programDir(dir);
    static DreamBook book(GetDreamConnStr());
    const std::string key = DreamSearchKey(std::string(reinterpret_cast<const char*>(data), size));
    const auto found = book.Search(key);
    for (const DreamSubject& s : found) {
        const auto reading = book.Reading(s.id);
        if (!reading || reading->title != s.title) std::abort();
        const std::string k = Lower(key);
        if (Lower(reading->title).find(k) == std::string::npos &&
            Lower(reading->keywords).find(k) == std::string::npos)
            std::abort();
    }
    if (found.empty() && book.Nearest(key).size() > kDreamSuggestions) std::abort();
    if (book.Categories().empty()) std::abort();  // the book is still whole
    return 0;
}
