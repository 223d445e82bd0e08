#include "readings/DreamBook.h"

#include <algorithm>
#include <tuple>

#include "store/Errors.h"

namespace {

struct Char {
    std::string_view bytes;
    char32_t code = 0;  // 0 for a malformed byte
};

// The smallest code point of a sequence of each length: a longer one is malformed.
constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};

// The text's characters; a byte that starts no well-formed UTF-8 sequence (a truncated or
// overlong one, a surrogate, a code point beyond Unicode) stands alone.
std::vector<Char> CharsOf(std::string_view text) {
    std::vector<Char> chars;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        bool ok = len > 0 && i + len <= text.size();
        char32_t code = len == 1 ? lead : len == 2 ? lead & 0x1F : len == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            code = (code << 6) | (b & 0x3F);
        }
        ok = ok && code >= kLeast[len] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!ok) {
            chars.push_back({text.substr(i, 1), 0});
            ++i;
            continue;
        }
        chars.push_back({text.substr(i, len), code});
        i += len;
    }
    return chars;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\u3000'; }

bool IsIdeograph(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3134F);
}

// Ranking shared by every search: the subject named by the key, then the key in the title,
// then shorter (more general) titles, then the book's order. Latin letters match in either
// case, as the trigram index matches them.
constexpr const char* kRanking =
    " ORDER BY lower(title) = '梦见' || lower(?1) DESC, instr(lower(title), lower(?1)) = 0, length(title), "
    "id";

// An FTS5 phrase: the key between double quotes, a double quote inside doubled.
std::string Phrase(const std::string& key) {
    std::string phrase = "\"";
    for (char c : key) {
        if (c == '"') phrase += '"';
        phrase += c;
    }
    return phrase + "\"";
}

// The text without blanks at either end.
std::string_view TrimBlanks(std::string_view text) {
    const std::vector<Char> chars = CharsOf(text);
    size_t first = 0, last = chars.size();
    while (first < last && IsBlank(chars[first].code)) ++first;
    while (last > first && IsBlank(chars[last - 1].code)) --last;
    if (first == last) return {};
    const char* begin = chars[first].bytes.data();
    const char* end = chars[last - 1].bytes.data() + chars[last - 1].bytes.size();
    return {begin, static_cast<size_t>(end - begin)};
}

}  // namespace

std::string DreamSearchKey(std::string_view typed) {
    std::string_view key = TrimBlanks(typed);
    for (std::string_view prefix : {"梦见", "梦到", "梦中", "梦里"}) {
        if (key.starts_with(prefix)) {
            key = TrimBlanks(key.substr(prefix.size()));  // "梦见 蛇" means 蛇
            break;
        }
    }
    if (key == "梦") return {};
    return std::string(key);
}

DreamBook::DreamBook(std::string connectionString) {
    query_.SetConnectionString(std::move(connectionString));
}

template <typename Read>
auto DreamBook::Run(std::string sql, std::vector<Value> params, Read read) {
    try {
        query_.SetSql(std::move(sql));
        query_.SetParams(std::move(params));
        query_.Open();
        auto result = read(query_);
        query_.Close();
        return result;
    } catch (const QueryError&) {
        query_.Close();
        throw AbortCommand();
    }
}

std::vector<DreamSubject> DreamBook::Subjects(std::string sql, std::vector<Value> params) {
    return Run(std::move(sql), std::move(params), [](Query& q) {
        std::vector<DreamSubject> found;
        for (bool more = !q.IsEmpty(); more; more = q.Next())
            found.push_back({static_cast<long long>(q.FieldAt(0).AsFloat()), q.FieldAt(1).AsString(),
                             q.FieldAt(2).AsString()});
        return found;
    });
}

std::vector<DreamCategory> DreamBook::Categories() {
    // Ids run through the book in its order, so a category's first id places it.
    return Run("select category, count(*) from jiemeng group by category order by min(id)", {}, [](Query& q) {
        std::vector<DreamCategory> categories;
        for (bool more = !q.IsEmpty(); more; more = q.Next())
            categories.push_back({q.FieldAt(0).AsString(), static_cast<int>(q.FieldAt(1).AsFloat())});
        return categories;
    });
}

std::vector<DreamSubject> DreamBook::SubjectsOf(const std::string& category) {
    return Subjects("select id, category, title from jiemeng where category = ?1 order by id", {category});
}

std::vector<DreamSubject> DreamBook::Search(const std::string& key) {
    const std::vector<Char> chars = CharsOf(key);
    const size_t length = chars.size();
    if (length == 0 || length > kMaxDreamKeyChars) return {};
    // No title or keyword holds a control character or a malformed byte, and SQLite would read
    // a key only up to a NUL and match malformed bytes loosely.
    if (std::any_of(chars.begin(), chars.end(),
                    [](const Char& c) { return c.code < 0x20 || c.code == 0x7F; }))
        return {};
    // The trigram index needs three characters; a shorter key scans the table's titles and
    // keywords, which for a book of this size is no slower.
    if (length < 3)
        return Subjects(
            std::string(
                "select id, category, title from jiemeng"
                " where instr(lower(title), lower(?1)) > 0 or instr(lower(keywords), lower(?1)) > 0") +
                kRanking,
            {key});
    return Subjects(std::string("select id, category, title from jiemeng where id in"
                                " (select rowid from jiemeng_fts where jiemeng_fts match ?2)") +
                        kRanking,
                    {key, Phrase(key)});
}

std::vector<DreamSubject> DreamBook::Nearest(const std::string& key, std::size_t limit) {
    std::vector<std::string> chars;
    for (const Char& c : CharsOf(key)) {
        if (!IsIdeograph(c.code) || c.code == U'梦' || c.code == U'见') continue;
        std::string one(c.bytes);
        if (std::find(chars.begin(), chars.end(), one) == chars.end()) chars.push_back(one);
        if (chars.size() == kMaxDreamKeyChars) break;
    }
    if (chars.empty() || limit == 0) return {};
    struct Scored {
        int shared, inTitle;
        size_t length;
        DreamSubject subject;
    };
    // Every subject's title and keywords, read through the index that holds them, and scored
    // here: a dozen characters against each would cost SQLite far more.
    std::vector<Scored> scored = Run("select id, category, title, keywords from jiemeng", {}, [&](Query& q) {
        std::vector<Scored> rows;
        for (bool more = !q.IsEmpty(); more; more = q.Next()) {
            const std::string title = q.FieldAt(2).AsString(), keywords = q.FieldAt(3).AsString();
            int shared = 0, inTitle = 0;
            for (const std::string& c : chars) {
                const bool t = title.find(c) != std::string::npos;
                inTitle += t;
                shared += t || keywords.find(c) != std::string::npos;
            }
            if (shared > 0)
                rows.push_back(
                    {shared,
                     inTitle,
                     CharsOf(title).size(),
                     {static_cast<long long>(q.FieldAt(0).AsFloat()), q.FieldAt(1).AsString(), title}});
        }
        return rows;
    });
    const size_t n = std::min(limit, scored.size());
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(n), scored.end(),
                      [](const Scored& a, const Scored& b) {
                          return std::tuple(-a.shared, -a.inTitle, a.length, a.subject.id) <
                                 std::tuple(-b.shared, -b.inTitle, b.length, b.subject.id);
                      });
    std::vector<DreamSubject> nearest;
    for (size_t i = 0; i < n; ++i) nearest.push_back(std::move(scored[i].subject));
    return nearest;
}

std::optional<DreamReading> DreamBook::Reading(long long id) {
    return Run("select category, title, keywords, content from jiemeng where id = ?1", {id}, [](Query& q) {
        std::optional<DreamReading> reading;
        if (!q.IsEmpty())
            reading = DreamReading{q.FieldAt(0).AsString(), q.FieldAt(1).AsString(), q.FieldAt(2).AsString(),
                                   q.FieldAt(3).AsString()};
        return reading;
    });
}
