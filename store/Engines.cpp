/*
 * Decides which engine reads a database file from its first bytes, and turns a path into the
 * SQLite file that statements run on. ResolveDatabase calls DetectDbKind, then either checks an
 * SQLite header against the file's size and returns the path unchanged, or passes a Jet file to
 * ImportAccessDatabase and returns the path of its copy. Every other outcome becomes a QueryError
 * naming the path.
 */
#include "store/Engines.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "store/AccessImport.h"
#include "store/Errors.h"

namespace {
// The SQLite header begins with these 15 characters and a NUL, so comparing 16 bytes includes the
// literal's terminator.
constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its NUL

// The SQLite header stores its integers most significant byte first: the bytes 0x10 0x00 give
// 4096.
unsigned Be16(const unsigned char* p) { return (unsigned(p[0]) << 8) | p[1]; }
unsigned long Be32(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}
}  // namespace

DbKind DetectDbKind(const std::string& path) {
    std::error_code ec;
    // Anything that is not a regular file counts as missing, including a directory or a path whose
    // status cannot be read.
    if (!std::filesystem::is_regular_file(path, ec)) return DbKind::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in) return DbKind::Unreadable;
    unsigned char head[32] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = static_cast<size_t>(in.gcount());
    // gcount keeps a short file from matching on the zeroed tail of head; a file of fewer than 16
    // bytes fails both tests and is Foreign.
    if (got >= 16 && std::memcmp(head, kSqliteMagic, 16) == 0) return DbKind::Sqlite;
    // A Jet file starts with the bytes 00 01 00 00 and then its format name; the Jet and ACE names
    // both go to the same importer.
    if (got >= 19 && head[0] == 0 && head[1] == 1 && head[2] == 0 && head[3] == 0 &&
        (std::memcmp(head + 4, "Standard Jet DB", 15) == 0 ||
         std::memcmp(head + 4, "Standard ACE DB", 15) == 0))
        return DbKind::Jet;
    return DbKind::Foreign;
}

std::string CheckSqliteHeader(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read the file size";
    std::ifstream in(path, std::ios::binary);
    unsigned char h[100] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() != 100) return "file shorter than its header";
    unsigned long pageSize = Be16(h + 16);
    // A stored page size of 1 stands for 65536, which does not fit in 16 bits.
    if (pageSize == 1) pageSize = 65536;
    // The test checks for a power of two: 4096 & 4095 is 0, while 3000 & 2999 is not.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return "bad page size";
    // For example, a file of 10000 bytes with 4096-byte pages is refused here, as a truncated copy
    // usually would be.
    if (size % pageSize != 0) return "size is not a whole number of pages";
    // The page count in the header is valid when its version stamp matches the change counter.
    const unsigned long pages = Be32(h + 28);
    // With 10 pages of 4096 bytes the file needs at least 40960 bytes. A zero count or a stale
    // stamp skips the test, and the product is taken in 64 bits.
    if (Be32(h + 92) == Be32(h + 24) && pages != 0 &&
        static_cast<unsigned long long>(pages) * pageSize > size)
        return "file shorter than its page count";
    return {};
}

std::string ImmutableSqliteUri(const std::string& file) {
    std::error_code ec;
    const std::string path = std::filesystem::absolute(file, ec).string();
    std::string uri = "file:";
    // When absolute() fails, the given text is used as it is. Every byte outside the unreserved
    // set is percent-encoded, including '?' and '#', which would otherwise start a query or
    // fragment; a space becomes %20.
    for (unsigned char c : ec ? file : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            // Three characters and the terminator fill exactly four bytes.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

std::string ResolveDatabase(const std::string& path) {
    switch (DetectDbKind(path)) {
        case DbKind::Missing:
            throw QueryError("database file not found: " + path);
        case DbKind::Unreadable:
            throw QueryError("database file cannot be read: " + path);
        case DbKind::Foreign:
            throw QueryError("not a database file: " + path);
        case DbKind::Sqlite:
            if (std::string why = CheckSqliteHeader(path); !why.empty())
                throw QueryError("damaged database file (" + why + "): " + path);
            return path;
        case DbKind::Jet:
            return ImportAccessDatabase(path);
    }
    // Reached only for a value that is none of the enumerators.
    throw QueryError("unknown database kind");
}
