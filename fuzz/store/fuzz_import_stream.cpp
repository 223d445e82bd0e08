// What an import child taken over by a hostile file could send: any bytes, cut into messages
// by a two-byte length before each. The parent must refuse them or write them, never crash.
#include <sqlite3.h>

#include <cstdint>
#include <string_view>

#include "store/ImportStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) __builtin_trap();
    {
        CopyWriter writer(db);
        std::string_view rest(reinterpret_cast<const char*>(data), size);
        bool refused = false;
        while (rest.size() >= 2 && !refused) {
            const size_t n = static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1]) << 8;
            rest.remove_prefix(2);
            const std::string_view message = rest.substr(0, n);
            rest.remove_prefix(message.size());
            refused = !writer.Apply(message).empty();
        }
        if (!refused) (void)writer.Finish("0");
    }
    sqlite3_close(db);
    return 0;
}
