#pragma once
// The dream book: the subjects of dream.dll's `jiemeng` table by category, searched by what
// the user types, and the reading of one subject. Every typed text reaches SQLite as a bound
// value, so quotes, "%" and "_" mean themselves.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Query.h"

struct DreamSubject {
    long long id = 0;
    std::string category;
    std::string title;
    bool operator==(const DreamSubject&) const = default;
};

struct DreamReading {
    std::string category;
    std::string title;
    std::string keywords;
    std::string content;  // paragraphs separated by an empty line
};

struct DreamCategory {
    std::string name;
    int subjects = 0;
};

// Keys longer than this are no subject or keyword of the book; they find nothing.
inline constexpr std::size_t kMaxDreamKeyChars = 40;
// How many nearest subjects a search without a match suggests.
inline constexpr std::size_t kDreamSuggestions = 8;

// The key a typed text searches for: blanks (also the ideographic space) trimmed, and a
// leading "梦见", "梦到", "梦中" or "梦里" dropped, since every title begins so. What is left
// of "梦" alone is no key: the result is empty.
std::string DreamSearchKey(std::string_view typed);

class DreamBook {
public:
    // Bound to the file of the connection string (GetDreamConnStr() in the program). Every
    // call opens its statement afresh; any failure (a missing file or table, a damaged
    // file) throws AbortCommand, so the command that asked ends silently.
    explicit DreamBook(std::string connectionString);

    // The categories in the book's order, each with its number of subjects.
    std::vector<DreamCategory> Categories();
    std::vector<DreamSubject> SubjectsOf(const std::string& category);

    // Subjects whose title or keywords contain `key` (from DreamSearchKey): the subject whose
    // title is "梦见" + key first, then those with the key in the title, then by keyword; in
    // each group shorter titles first. Keys of three characters and more go through the
    // trigram index, shorter ones scan the table. An empty or over-long key, or one holding a
    // control character or malformed UTF-8, finds nothing.
    std::vector<DreamSubject> Search(const std::string& key);

    // For a key that found nothing: the subjects sharing most of its characters (other than
    // 梦 and 见, which every title has) in title or keywords, at most `limit` of them.
    std::vector<DreamSubject> Nearest(const std::string& key, std::size_t limit = kDreamSuggestions);

    std::optional<DreamReading> Reading(long long id);

private:
    template <typename Read>
    auto Run(std::string sql, std::vector<Value> params, Read read);
    std::vector<DreamSubject> Subjects(std::string sql, std::vector<Value> params);

    Query query_;
};
