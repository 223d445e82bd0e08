#include "store/AccessImport.h"

#include <fcntl.h>
#include <glib.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "store/AccessChild.h"
#include "store/AccessReader.h"
#include "store/Engines.h"
#include "store/Errors.h"
#include "store/ImportStream.h"
#include "store/JetHeader.h"

namespace fs = std::filesystem;

namespace {

// Part of every copy's name: a new layout of the copy must not meet an old one on disk.
constexpr char kLayoutTag[] = "v2";

// What identifies one version of a file without reading it. The change time moves with
// every write, so an edit that puts the size and modification time back is noticed too.
struct Stamp {
    unsigned long long dev = 0, inode = 0, size = 0;
    long long mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

struct Known {
    Stamp stamp;
    std::string copy;   // the SQLite copy, when the import worked
    std::string error;  // why it failed, when it did: a damaged file is not retried until it changes
};

std::map<std::string, Known>& KnownImports() {
    static std::map<std::string, Known> known;
    return known;
}

bool StampOf(const std::string& path, Stamp& out) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.dev = st.st_dev;
    out.inode = st.st_ino;
    out.size = static_cast<unsigned long long>(st.st_size);
    out.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    out.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return true;
}

std::string Hex64(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// SHA-256 of the file's bytes in hex; empty when it cannot be read.
std::string Sha256OfFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::unique_ptr<GChecksum, void (*)(GChecksum*)> sum(g_checksum_new(G_CHECKSUM_SHA256), g_checksum_free);
    std::vector<unsigned char> buf(1 << 16);
    ssize_t n;
    while ((n = read(fd, buf.data(), buf.size())) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        g_checksum_update(sum.get(), buf.data(), n);
    }
    close(fd);
    return n == 0 ? g_checksum_get_string(sum.get()) : std::string();
}

// The file name, kept readable in the cache folder but reduced to harmless characters.
std::string SafeBaseName(const fs::path& path) {
    std::string out;
    for (char c : path.filename().string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        out.push_back(plain ? c : '_');
        if (out.size() >= 40) break;
    }
    return out.empty() ? "db" : out;
}

// Generous for a sound file (the 3 MB sample imports in a few tens of milliseconds), small
// enough that a damaged file which sends libmdb in circles fails the open within seconds.
ChildLimits LimitsFor(unsigned long long size) {
    const unsigned long long mb = size >> 20;
    ChildLimits limits;
    limits.wallTime = std::chrono::milliseconds(750 + 200 * mb);
    limits.cpuSeconds = static_cast<unsigned>((limits.wallTime.count() + 999) / 1000);
    limits.extraAddressSpace = (256ULL << 20) + 8 * size;
    limits.maxOutput = (64ULL << 20) + 8 * size;
    return limits;
}

// A folder only this user can enter: the cache folder itself when it is missing, else
// nothing. Returns whether `dir` is now such a folder; one that is someone else's, open to
// others, or a link is refused, and left as it is.
bool OwnPrivateFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(fs::path(dir).parent_path(), ec);
    if (mkdir(dir.c_str(), 0700) == 0) chmod(dir.c_str(), 0700);  // whatever the umask took away
    struct stat st {};
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 07777) == 0700;
}

// This process's own folder for copies when the cache cannot hold them; removed at exit.
class TemporaryFolder {
public:
    const std::string& Path() {
        if (path_.empty()) {
            std::error_code ec;
            std::string tmpl = (fs::temp_directory_path(ec) / "kelvaro-import-XXXXXX").string();
            if (!ec && mkdtemp(tmpl.data())) path_ = tmpl;
        }
        return path_;
    }
    ~TemporaryFolder() {
        if (path_.empty() || getpid() != owner_) return;
        std::error_code ec;
        fs::remove_all(path_, ec);
    }

private:
    std::string path_;
    pid_t owner_ = getpid();
};

TemporaryFolder& ImportTemporaryFolder() {
    static TemporaryFolder folder;
    return folder;
}

// Creates an empty file of this process's own beside where the copy goes.
std::string NewTempFile(const std::string& dir, const std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        dir + "/" + name + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const int fd = open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    close(fd);
    return temp;
}

// Whether the copy at `path` may be served: a file of this user's, a sound SQLite database
// by its header and PRAGMA quick_check, recording `hash` as its source's.
bool SoundCopy(const std::string& path, const std::string& hash) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return false;
    if (!CheckSqliteHeader(path).empty()) return false;
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(ImmutableSqliteUri(path).c_str(), &db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, sqlite3_close_v2);
    if (!opened) return false;
    auto single = [&](const std::string& sql) -> std::string {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return {};
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        if (sqlite3_step(raw) != SQLITE_ROW) return {};
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string value = text ? text : "";
        return sqlite3_step(raw) == SQLITE_DONE ? value : std::string();
    };
    return single(std::string("SELECT sha256 FROM \"") + kSourceTable + "\"") == hash &&
           single("PRAGMA quick_check") == "ok";
}

// Copies of earlier versions of the same file are of no more use.
void RemoveOlderCopies(const fs::path& dir, const std::string& prefix, const std::string& keep) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != keep && name.starts_with(prefix) && name.ends_with(".sqlite")) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

struct Written {
    std::string error;          // empty when the copy is complete
    bool storageFault = false;  // the copy could not be written, whatever the file holds
};

bool IsStorageFault(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

// Reads the Access file in a confined child and writes what it sends into the empty SQLite
// file `temp`.
Written WriteCopy(const std::string& source, const std::string& temp, const std::string& hash,
                  const ChildLimits& limits) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) return {"cannot create the imported copy", true};
    CopyWriter writer(raw);

    // Made in the child only: libmdb never reads the file in this process.
    std::unique_ptr<AccessFile> file;
    ChildTask task;
    task.open = [&] {
        file = std::make_unique<AccessFile>(source);
        return std::vector<int>{file->Descriptor()};
    };
    task.work = [&](ChildChannel& channel) {
        file->SendTables([&](std::string_view message) { channel.Send(message); });
        return std::string();
    };
    const ChildOutcome outcome =
        RunInChild(task, limits, [&](std::string_view message) { return writer.Apply(message); });
    if (!outcome.ok) return {outcome.error, IsStorageFault(sqlite3_errcode(raw))};
    if (std::string why = writer.Finish(hash); !why.empty())
        return {why, IsStorageFault(sqlite3_errcode(raw))};
    if (sqlite3_close(db.release()) != SQLITE_OK) return {"cannot finish the imported copy", true};
    return {};
}

}  // namespace

std::string AccessCacheDir() {
    // Only an absolute XDG_CACHE_HOME counts; a relative one is to be ignored.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/kelvaro";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) return {};
    return std::string(home) + "/.cache/kelvaro";
}

void ForgetAccessImports() { KnownImports().clear(); }

std::string ImportAccessDatabase(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec).lexically_normal();
    if (ec) throw QueryError("cannot resolve the path " + path);
    const std::string source = absolute.string();
    Stamp before;
    if (!StampOf(source, before)) throw QueryError("database file not found: " + path);

    auto& known = KnownImports();
    if (auto it = known.find(source); it != known.end() && it->second.stamp == before) {
        if (!it->second.error.empty()) throw QueryError(it->second.error);
        if (access(it->second.copy.c_str(), R_OK) == 0) return it->second.copy;
        known.erase(it);  // the copy was removed behind our back: import again
    }
    auto fail = [&](const std::string& why) -> std::string {
        known[source] = Known{before, {}, why};
        throw QueryError(why);
    };

    if (std::string why = CheckJetHeader(source); !why.empty())
        return fail("damaged Access file (" + why + "): " + path);
    const std::string hash = Sha256OfFile(source);
    if (hash.empty()) throw QueryError("database file cannot be read: " + path);

    const std::string prefix = SafeBaseName(absolute) + "-" + Hex64(Fnv1a(source)) + "-";
    const std::string name = prefix + hash.substr(0, 32) + "-" + kLayoutTag + ".sqlite";
    std::string cache = AccessCacheDir();
    if (!cache.empty() && !OwnPrivateFolder(cache)) cache.clear();

    // An earlier run may have imported this very version already; a copy that is not sound
    // or not of this version (planted, damaged, edited) is made again.
    if (!cache.empty()) {
        const std::string target = cache + "/" + name;
        struct stat st {};
        if (lstat(target.c_str(), &st) == 0) {
            if (SoundCopy(target, hash)) {
                known[source] = Known{before, target, {}};
                return target;
            }
            fs::remove(target, ec);
        }
    }

    // Into the cache when it can be written, else into this process's own folder.
    std::vector<std::string> places;
    if (!cache.empty()) places.push_back(cache);
    if (const std::string& own = ImportTemporaryFolder().Path(); !own.empty()) places.push_back(own);
    Written written{"no folder can hold the imported copy of " + path, true};
    for (const std::string& dir : places) {
        const std::string temp = NewTempFile(dir, name);
        if (temp.empty()) continue;
        written = WriteCopy(source, temp, hash, LimitsFor(before.size));
        Stamp after;
        if (!StampOf(source, after) || !(after == before)) {
            fs::remove(temp, ec);
            throw QueryError("the Access file changed while it was imported: " + path);
        }
        if (written.error.empty()) {
            const std::string target = dir + "/" + name;
            fs::rename(temp, target, ec);
            if (!ec) {
                if (dir == cache) RemoveOlderCopies(dir, prefix, name);
                known[source] = Known{before, target, {}};
                return target;
            }
            written = {"cannot store the imported copy " + target + ": " + ec.message(), true};
        }
        fs::remove(temp, ec);
        if (!written.storageFault) break;
    }
    // A file that cannot be imported stays failed until it changes; a folder that could not
    // be written is tried again on the next open.
    if (written.storageFault) throw QueryError(written.error);
    return fail("cannot import the Access file " + path + ": " + written.error);
}
