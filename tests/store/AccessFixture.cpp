/*
 * Test helpers for the Access samples: they find the folder of gzipped samples, unpack one into a
 * file, and add a row to a sample's Table1 through libmdb. InsertTable1Row builds one temporary
 * field per column of Table1, choosing each value by column name from a Table1Row, then inserts
 * them all in one call.
 */
#include "tests/store/AccessFixture.h"

#include <glib.h>
#include <mdbtools.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// tests/lsan.supp recognises libmdb's leak in mdb_insert_row by a frame beneath glib's
// g_malloc0, and glib has no frame pointers for the quick unwinder to follow.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

// Returns an empty string when the folder is absent or cannot be checked. The error_code overload
// keeps a missing folder from throwing, and callers treat the empty string as "skip".
std::string AccessSampleDir() {
    const std::filesystem::path dir =
        std::filesystem::path(KELVARO_SOURCE_DIR) / ".." / "shared" / "fixtures" / "access";
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) ? dir.lexically_normal().string() : std::string();
}

// Streams the gunzipped sample into dest, replacing it. Returns true only when gzread ended at 0
// rather than -1, gzclose gave Z_OK and every write to dest succeeded. A missing folder or sample
// returns false before dest is opened.
bool UnpackAccessSample(const std::string& name, const std::string& dest) {
    const std::string dir = AccessSampleDir();
    if (dir.empty()) return false;
    gzFile in = gzopen((dir + "/" + name).c_str(), "rb");
    if (!in) return false;
    std::ofstream out(dest, std::ios::binary | std::ios::trunc);
    char buf[65536];
    int n;
    while ((n = gzread(in, buf, sizeof buf)) > 0) out.write(buf, n);
    const bool ok = n == 0 && gzclose(in) == Z_OK;
    return ok && static_cast<bool>(out);
}

// Returns an empty string on success, otherwise a short reason. Every path after a successful open
// closes the handle, and frees the table definition once it has been read.
std::string InsertTable1Row(const std::string& path, const Table1Row& row) {
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_WRITABLE);
    if (!mdb) return "mdb_open failed";
    MdbTableDef* table = mdb_read_table_by_name(mdb, const_cast<gchar*>("Table1"), MDB_TABLE);
    if (!table) {
        mdb_close(mdb);
        return "no Table1";
    }
    mdb_read_columns(table);
    mdb_read_indices(table);
    mdb_rewind_table(table);

    std::string error;
    std::vector<MdbField> fields(table->num_cols);
    // The outer vector is sized before the loop and never grows, so each MdbField's pointer into
    // its buffer stays valid until mdb_insert_row has read it.
    std::vector<std::vector<char>> storage(table->num_cols);
    for (unsigned i = 0; i < table->num_cols && error.empty(); ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        std::vector<char>& buf = storage[i];
        auto raw = [&](const void* p, size_t n) {
            buf.assign(static_cast<const char*>(p), static_cast<const char*>(p) + n);
        };
        bool isNull = false;
        const std::string name = col->name;
        if (name == "A" || name == "B") {
            const std::string& text = name == "A" ? row.a : row.b;
            // Four bytes per input byte plus 16 gives the conversion room to work, and the buffer
            // is then cut to the length mdb_ascii2unicode returns.
            buf.resize(text.size() * 4 + 16);
            const int n = mdb_ascii2unicode(mdb, text.c_str(), text.size(), buf.data(), buf.size());
            buf.resize(static_cast<size_t>(n));
        } else if (name == "C") {
            const unsigned char v = static_cast<unsigned char>(row.c);
            raw(&v, 1);
        } else if (name == "D") {
            // D is stored in two bytes and C in one, so only values in those ranges come through
            // unchanged.
            const std::int16_t v = static_cast<std::int16_t>(row.d);
            raw(&v, 2);
        } else if (name == "E") {
            raw(&row.e, 4);
        } else if (name == "F") {
            raw(&row.f, 8);
        } else if (name == "G") {
            raw(&row.gDays, 8);
        } else if (name == "H") {
            raw(&row.hTenThousandths, 8);
        } else if (name == "I") {
            // A boolean is its null bit: clear for false.
            buf.assign(1, 0);
            isNull = !row.i;
        } else {
            error = "unexpected column " + name;
        }
        mdb_fill_temp_field(&fields[i], buf.data(), static_cast<int>(buf.size()), col->is_fixed, isNull, 0,
                            static_cast<int>(i));
    }
    // An unknown column stops the loop with error set and skips the insert. A table of another
    // shape is therefore reported rather than written.
    if (error.empty() && !mdb_insert_row(table, static_cast<int>(fields.size()), fields.data()))
        error = "mdb_insert_row failed";
    mdb_free_tabledef(table);
    mdb_close(mdb);
    return error;
}
