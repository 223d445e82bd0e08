/*
 * Builds the program's three SQLite content files from a folder of source texts, pictures and
 * tables, and throws a ContentError as soon as a source breaks one of its rules. BuildContent
 * reads each table into a TableData stored under the table's name, using one reader per kind of
 * source. It then checks that every key the program may ask for has its row, and it records each
 * table's row count. Schema() says which tables go into which file, with which columns and unique
 * key. WriteFileTables creates the tables through the Database wrapper in a .partial file, and
 * CheckBuiltFile reopens that file and compares it with the schema and the recorded counts. The
 * files are renamed into place only after all three have passed.
 */
#include "content/Builder.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <variant>

#include "articles/IllustratedPages.h"
#include "content/Bihua.h"
#include "content/PictureCheck.h"
#include "content/Sources.h"
#include "numerology/Unscramble.h"
#include "text/Gbk.h"

namespace fs = std::filesystem;

namespace {

// ---- Schema -------------------------------------------------------------------------

struct Column {
    std::string name;
    std::string type;
};

// One output table: the file it belongs in, its name, its columns in order (each row's cells must
// follow this order), and the columns of its unique index.
struct TableSpec {
    std::string file;
    std::string table;
    std::vector<Column> columns;
    std::vector<std::string> key;  // indexed, unique
};

std::vector<Column> TextColumns(const std::vector<std::string>& names) {
    std::vector<Column> cols;
    for (const auto& n : names) cols.push_back({n, "TEXT"});
    return cols;
}

// Built once, on the first call. Its order is the order in which tables are created within a file
// and the order of the counts that BuildContent returns.
const std::vector<TableSpec>& Schema() {
    static const std::vector<TableSpec> schema = [] {
        std::vector<TableSpec> s;
        s.push_back({"dream.dll", "shouji", TextColumns({"num", "title", "jx", "content"}), {"num"}});
        s.push_back({"dream.dll", "chenggu1", {{"year", "TEXT"}, {"weight", "REAL"}}, {"year"}});
        s.push_back({"dream.dll", "chenggu2", {{"month", "TEXT"}, {"weight", "REAL"}}, {"month"}});
        s.push_back({"dream.dll", "chenggu3", {{"day", "TEXT"}, {"weight", "REAL"}}, {"day"}});
        s.push_back({"dream.dll", "chenggu4", {{"time", "TEXT"}, {"weight", "REAL"}}, {"time"}});
        s.push_back({"dream.dll", "chenggu", TextColumns({"weight", "content"}), {"weight"}});
        s.push_back({"dream.dll",
                     "jiemeng",
                     {{"id", "INTEGER"},
                      {"category", "TEXT"},
                      {"title", "TEXT"},
                      {"keywords", "TEXT"},
                      {"content", "TEXT"}},
                     {"id"}});
        s.push_back({"VorFile.dll", "bihua", {{"hanzi", "TEXT"}, {"num", "INTEGER"}}, {"hanzi"}});
        s.push_back({"VorFile.dll", "namefx", TextColumns({"num", "content"}), {"num"}});
        s.push_back({"VorFile.dll", "sancai", TextColumns({"title", "content"}), {"title"}});
        // One table for each name in kStarTables, all of the same shape: a star sign as the title
        // and its reading.
        for (const auto& t : kStarTables)
            s.push_back({"VorFile.dll", t, TextColumns({"title", "content"}), {"title"}});
        // The columns are those that the first line of huangdao.tsv.xz must name. The key gn is
        // the first column, which Huangdao fills with the day as text.
        s.push_back({"VorFile.dll", "huangdao", TextColumns(kHuangdaoColumns), {"gn"}});
        // One row per page of an illustrated article, so the unique key is the pair of code and
        // page, not the code alone.
        s.push_back({"VorFile.dll",
                     "tuwen",
                     {{"code", "TEXT"},
                      {"page", "INTEGER"},
                      {"format", "TEXT"},
                      {"picture", "BLOB"},
                      {"content", "TEXT"}},
                     {"code", "page"}});
        s.push_back({"VorBirth.dll", "Noter", TextColumns({"Cid", "Tite", "content"}), {"Cid"}});
        return s;
    }();
    return schema;
}

// The files are written, checked and renamed in this order. Each name must match TableSpec::file
// for its tables to land in it.
const std::vector<std::string> kFiles = {"dream.dll", "VorFile.dll", "VorBirth.dll"};
// The FTS5 table's name. SQLite also derives from it the shadow tables that CheckBuiltFile expects
// (_data, _idx, _docsize, _config).
constexpr const char* kDreamIndex = "jiemeng_fts";

// ---- Rows ---------------------------------------------------------------------------

struct Blob {
    // Kept apart from std::string so that the variant can tell picture bytes from text. Insert
    // binds it as a blob and not as text.
    std::string bytes;
};
using Cell = std::variant<std::string, double, long long, Blob>;
using Row = std::vector<Cell>;

// Rows hold their cells in the column order of the table's TableSpec. For every table passed to
// RequireKeys, the first cell is the key as a string.
struct TableData {
    std::vector<Row> rows;
};

void RequireGbk(const std::string& text, const std::string& where) {
    // Checked on the UTF-8 source text, before anything is converted or stored, so the error names
    // the file or line at fault.
    if (!FitsGbk(text)) throw ContentError(where + ": text that GBK cannot hold");
}

// A text that only stands in for one still to be written never ships.
void RequireWritten(const std::string& text, const std::string& where) {
    if (IsPlaceholder(text)) throw ContentError(where + ": a placeholder stands where the text belongs");
}

// Every key the program may ask the table for has its row.
void RequireKeys(const TableData& data, const std::string& table, const std::vector<std::string>& keys) {
    // std::get throws std::bad_variant_access if a row's first cell is not text. The tables
    // checked here all carry their key as a string.
    std::set<std::string> present;
    for (const Row& row : data.rows) present.insert(std::get<std::string>(row[0]));
    for (const auto& key : keys)
        if (!present.count(key)) throw ContentError(table + ": no text for " + key);
}

// The file name without its last extension: for example, readings/namefx/12.txt gives "12".
std::string Stem(const fs::path& p) { return p.stem().string(); }

bool IsDecimalWithoutLeadingZero(std::string_view s) {
    // Nine digits at most, so ToInt cannot overflow an int. "0" passes, while "07", "" and "+7"
    // fail.
    if (s.empty() || s.size() > 9 || (s.size() > 1 && s[0] == '0')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The result of from_chars is ignored and v stays 0 if nothing parses, so callers first pass the
// text through IsDecimalWithoutLeadingZero.
int ToInt(std::string_view s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// ---- Almanac ------------------------------------------------------------------------

std::chrono::year_month_day ParseDay(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // Exactly ten characters in the form YYYY-MM-DD with two-digit month and day. A one-digit
    // month fails on length, and if anything followed the day, sscanf would fill `tail` and return
    // 4 instead of 3.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        throw ContentError("not a date: " + text);
    std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                    std::chrono::day(static_cast<unsigned>(d))};
    // The scanned numbers can still name a day that does not exist, such as a 30th of February,
    // which ok() rejects.
    if (!day.ok()) throw ContentError("not a date: " + text);
    return day;
}

std::string DayText(std::chrono::year_month_day d) {
    // Writes the same zero-padded form that ParseDay accepts, so the day column of a source row
    // can be compared with the expected day as plain text.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

// The twelve spirits on duty (值神) and the path each makes of its day.
struct DaySpirit {
    std::string_view name;
    std::string_view path;
};
// The order does not matter: a row's zhishen is looked up by name, and its huanghei column must
// equal the path paired with that name.
constexpr DaySpirit kSpirits[] = {
    {"青龙", "黄道"}, {"明堂", "黄道"}, {"天刑", "黑道"}, {"朱雀", "黑道"},
    {"金匮", "黄道"}, {"天德", "黄道"}, {"白虎", "黑道"}, {"玉堂", "黄道"},
    {"天牢", "黑道"}, {"玄武", "黑道"}, {"司命", "黄道"}, {"勾陈", "黑道"},
};

TableData Huangdao(const BuildOptions& o) {
    const fs::path file = o.sources / "huangdao.tsv.xz";
    // The whole decompressed text is checked for GBK before it is parsed, so every field stored
    // below fits GBK.
    const std::string text = ReadXzFile(file);
    if (!FitsGbk(text)) throw ContentError(file.string() + ": text that GBK cannot hold");
    const std::vector<TsvRow> rows = ParseTsv(text, kHuangdaoColumns.size(), file.string());
    // Row 0 must be the header, naming exactly the columns of kHuangdaoColumns in order. Data
    // starts at row 1.
    if (rows.empty() || rows[0].fields != kHuangdaoColumns)
        throw ContentError(file.string() + ": the first line must name the columns gn … huanghei");
    // The expected day for the next data row. It moves on by one day per row, so the file must
    // list every day from firstDay to lastDay once, in order.
    std::chrono::sys_days day = ParseDay(o.firstDay);
    const std::chrono::sys_days last = ParseDay(o.lastDay);
    TableData data;
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto& f = rows[i].fields;
        const std::string where = file.string() + ":" + std::to_string(rows[i].line);
        // More data rows than days in the range.
        if (day > last) throw ContentError(where + ": a day after " + o.lastDay);
        // A skipped, repeated or out-of-order day shows here as a mismatch with the expected day.
        if (f[0] != DayText(day))
            throw ContentError(where + ": expected the day " + DayText(day) + ", found " + f[0]);
        // Twelve double hours, each a stem-branch and its luck.
        size_t hours = 0;
        // Splits jishi on single spaces and counts the entries. For example, "甲子吉 乙丑凶" gives two
        // entries, each ending in 吉 or 凶. An empty field, a doubled space or a trailing space
        // produces an empty entry, which has neither ending and is rejected.
        for (size_t pos = 0; pos <= f[11].size(); ++hours) {
            size_t end = std::min(f[11].find(' ', pos), f[11].size());
            std::string_view h = std::string_view(f[11]).substr(pos, end - pos);
            if (!h.ends_with("吉") && !h.ends_with("凶"))
                throw ContentError(where + ": jishi entry without 吉 or 凶");
            pos = end + 1;
        }
        if (hours != 12) throw ContentError(where + ": jishi must list twelve double hours");
        // The zhishen column (field 12) must name one of the twelve spirits.
        const auto spirit = std::find_if(std::begin(kSpirits), std::end(kSpirits),
                                         [&](const DaySpirit& s) { return f[12] == s.name; });
        if (spirit == std::end(kSpirits))
            throw ContentError(where + ": zhishen is not one of the twelve spirits");
        // The huanghei column (field 13) must agree with the spirit, for example 天刑 with 黑道.
        if (f[13] != spirit->path)
            throw ContentError(where + ": " + f[12] + " makes a " + std::string(spirit->path) + " day");
        // All fields are stored as text, in the file's column order, which matches the huangdao
        // table's columns.
        Row row;
        for (const auto& field : f) row.emplace_back(field);
        data.rows.push_back(std::move(row));
        day += std::chrono::days(1);
    }
    // Runs when the file stops early. With no data rows at all, day is still firstDay, and the
    // message reports the day before it.
    if (day != last + std::chrono::days(1))
        throw ContentError(file.string() + ": the days end at " + DayText(day - std::chrono::days(1)) +
                           ", not " + o.lastDay);
    return data;
}

// ---- Stroke counts ------------------------------------------------------------------

TableData Bihua(const BuildOptions& o, long long& characters) {
    const fs::path overridesFile = o.sources / "bihua-overrides.tsv";
    const StrokeOverrides overrides =
        ParseStrokeOverrides(ReadFileBytes(overridesFile), overridesFile.string());
    // std::binary_search below needs this list in ascending order, and BuildContent's final check
    // counts its size as the number of GBK characters.
    const std::vector<char32_t> chars = GbkHanzi();
    for (const auto& [c, _] : overrides)
        if (!std::binary_search(chars.begin(), chars.end(), c))
            throw ContentError(overridesFile.string() + ": " + Utf8Of(c) + " is not a GBK character");
    // Unihan is the same for every build a process makes; read it once.
    static std::map<fs::path, UnihanStrokeData> unihan;
    auto it = unihan.find(o.unihan);
    // The cache is keyed by the Unihan path, so a second build with another path loads that path
    // too. Repeat builds in one process reuse the parsed data.
    if (it == unihan.end()) it = unihan.emplace(o.unihan, LoadUnihan(o.unihan)).first;
    std::string undecided;
    // Every character that OwnFormCharacters reports needs an override. They are all gathered into
    // a single error so one run lists every character still to be decided.
    for (char32_t c : OwnFormCharacters(chars, it->second))
        if (!overrides.count(c)) undecided += Utf8Of(c);
    if (!undecided.empty())
        throw ContentError(overridesFile.string() + ": decide the form names write for " + undecided);
    // Each row holds one stroke count and the characters having it, packed into one text.
    // CheckBuiltFile reads the rows that way, counting the code points across all rows against
    // `characters`.
    const auto byCount = StrokeRows(chars, it->second, overrides);
    TableData data;
    for (const auto& [n, hanzi] : byCount) data.rows.push_back({hanzi, static_cast<long long>(n)});
    // Returned to BuildContent so that CheckBuiltFile can confirm that every GBK character was
    // stored exactly once.
    characters = static_cast<long long>(chars.size());
    return data;
}

// ---- Bone weights -------------------------------------------------------------------

constexpr const char* kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char* kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
// Keys of chenggu2: month m is stored under kMonthNames[m - 1], so month 1 appears as 正 and month
// 12 as 腊.
const std::vector<std::string> kMonthNames = {"正", "二", "三", "四", "五",   "六",
                                              "七", "八", "九", "十", "十一", "腊"};
// Keys of chenggu3: day d is stored under kDayNames[d - 1], from 初一 to 三十.
const std::vector<std::string> kDayNames = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八",
                                            "初九", "初十", "十一", "十二", "十三", "十四", "十五", "十六",
                                            "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三", "廿四",
                                            "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
// The years of the calendar; a year weighs by its stem-branch, which comes round every 60 years.
constexpr int kFirstYear = 1901, kLastYear = 2050;

std::string StemBranchOfYear(int year) {
    // Adding 60 and taking the remainder again keeps the index in 0..59 for years before 1984,
    // because C++ % keeps the sign of a negative dividend. For 1901: -83 % 60 = -23, and -23 + 60
    // = 37, giving kStems[7] 辛 and kBranches[1] 丑.
    const int i = ((year - 1984) % 60 + 60) % 60;  // 1984 is 甲子
    return std::string(kStems[i % 10]) + kBranches[i % 12];
}

// Each weight is a whole number of qian (1..99), keyed as its table of the weights file expects.
struct Weights {
    std::map<std::string, int> year;  // stem-branch -> qian
    std::map<int, int> month, day;    // 1..12, 1..30
    std::map<std::string, int> hour;  // branch
};

Weights ReadWeights(const fs::path& file) {
    Weights w;
    std::set<std::string> stemBranches, branches(std::begin(kBranches), std::end(kBranches));
    // Pairing i % 10 with i % 12 for i from 0 to 59 yields the sixty stem-branch names of the
    // cycle, each once, which are the only year keys accepted.
    for (int i = 0; i < 60; ++i) stemBranches.insert(std::string(kStems[i % 10]) + kBranches[i % 12]);
    for (const auto& row : ParseTsv(ReadFileBytes(file), 3, file.string())) {
        const std::string where = file.string() + ":" + std::to_string(row.line);
        const std::string& table = row.fields[0];
        const std::string& key = row.fields[1];
        const std::string& qianText = row.fields[2];
        // The weight is checked first, so the key checks below never see a weight outside 1..99.
        if (!IsDecimalWithoutLeadingZero(qianText) || ToInt(qianText) < 1 || ToInt(qianText) > 99)
            throw ContentError(where + ": the weight must be a whole number of qian");
        const int qian = ToInt(qianText);
        // emplace leaves an existing entry untouched and returns false, which is how a key given
        // twice is caught.
        bool fresh = false;
        if (table == "year" && stemBranches.count(key)) {
            fresh = w.year.emplace(key, qian).second;
        } else if (table == "month" && IsDecimalWithoutLeadingZero(key) && ToInt(key) >= 1 &&
                   ToInt(key) <= 12) {
            fresh = w.month.emplace(ToInt(key), qian).second;
        } else if (table == "day" && IsDecimalWithoutLeadingZero(key) && ToInt(key) >= 1 &&
                   ToInt(key) <= 30) {
            fresh = w.day.emplace(ToInt(key), qian).second;
        } else if (table == "hour" && branches.count(key)) {
            fresh = w.hour.emplace(key, qian).second;
        } else {
            throw ContentError(where + ": unknown table or key");
        }
        if (!fresh) throw ContentError(where + ": key given twice");
    }
    // The accepted keys are limited to these sets, and duplicates are rejected above, so these
    // sizes mean every year, month, day and hour has its weight.
    if (w.year.size() != 60 || w.month.size() != 12 || w.day.size() != 30 || w.hour.size() != 12)
        throw ContentError(file.string() + ": needs 60 years, 12 months, 30 days and 12 hours");
    return w;
}

// Qian to liang at ten qian to the liang: 72 gives 7.2.
double Liang(int qian) { return qian / 10.0; }

// The weight key of a total in qian: the digit of whole liang, then the digit of qian.
std::string WeightKey(int qian) { return std::to_string(qian / 10) + std::to_string(qian % 10); }

// Every total that a birth can reach, in qian.
std::set<int> ReachableTotals(const Weights& w) {
    // Starts from {0} and, for each part, adds every weight of that part to every sum so far.
    // Because a set keeps each total once, year weights {30, 35} and month weights {10} give {40,
    // 45}.
    std::set<int> sums = {0};
    auto add = [&](auto const& part) {
        std::set<int> next;
        for (int s : sums)
            for (const auto& [_, q] : part) next.insert(s + q);
        sums = std::move(next);
    };
    // Every birth has one year, one month, one day and one hour, so the result holds exactly the
    // totals of one weight from each table.
    add(w.year);
    add(w.month);
    add(w.day);
    add(w.hour);
    return sums;
}

// ---- Readings -----------------------------------------------------------------------

struct ReadingSet {
    std::string table;
    fs::path dir;
    // Each name must appear as a header line in every file of the set. Its value is stored in this
    // order, between the key and the body.
    std::vector<std::string> headers;  // columns read from the file's header lines
    // When set, the body is converted to GBK and scrambled with kReadingKey before it is stored.
    // The headers are never scrambled.
    bool scrambled = false;
};

// Makes one row per .txt file in set.dir. The file name without extension is the key, followed by
// the header values in the order given and then the body, which matches the columns of the table's
// spec.
template <typename KeyCheck>
TableData Readings(const ReadingSet& set, KeyCheck validKey, const char* keyRule) {
    TableData data;
    for (const fs::path& file : FilesIn(set.dir, ".txt")) {
        const std::string key = Stem(file);
        // Only the form of the key is checked here. BuildContent's RequireKeys later checks that
        // no expected key lacks a file.
        if (!validKey(key)) throw ContentError(file.string() + ": the file name must be " + keyRule);
        const ReadingFile r = ParseReadingFile(ReadFileBytes(file), set.headers, file.string());
        if (r.body.empty()) throw ContentError(file.string() + ": the reading is empty");
        Row row{key};
        for (const auto& h : set.headers) {
            // A header that is absent and one left empty are treated alike.
            if (!r.headers.count(h) || r.headers.at(h).empty())
                throw ContentError(file.string() + ": the header " + h + ": is missing");
            RequireGbk(r.headers.at(h), file.string());
            RequireWritten(r.headers.at(h), file.string());
            row.emplace_back(r.headers.at(h));
        }
        RequireGbk(r.body, file.string());
        RequireWritten(r.body, file.string());
        // CheckBuiltFile unscrambles every stored namefx and sancai text with the same key and
        // rounds and requires valid GBK, so the two calls must stay in step.
        row.emplace_back(set.scrambled ? ScrambleText(Utf8ToGbk(r.body), kReadingKey, kReadingRounds)
                                       : r.body);
        data.rows.push_back(std::move(row));
    }
    return data;
}

const std::set<std::string>& StarSigns() {
    static const std::set<std::string> signs = {"白羊座", "金牛座", "双子座", "巨蟹座", "狮子座", "处女座",
                                                "天秤座", "天蝎座", "射手座", "摩羯座", "水瓶座", "双鱼座"};
    return signs;
}

bool IsElementTitle(const std::string& s) {
    static const std::set<std::u32string> elements = {U"木", U"火", U"土", U"金", U"水"};
    std::u32string cps;
    // A name that CodePointsOf cannot decode is rejected as a wrong file name rather than being
    // allowed to abort the build with its own error.
    try {
        cps = CodePointsOf(s);
    } catch (const ContentError&) {
        return false;
    }
    // Counts code points, not bytes, so "木火土" passes and a two- or four-element name does not.
    if (cps.size() != 3) return false;
    return std::all_of(cps.begin(), cps.end(),
                       [](char32_t c) { return elements.count(std::u32string(1, c)) > 0; });
}

// The article series and the last number of each: a1 … a8, b1 … b13, c1 … c9.
const std::vector<std::pair<std::string, int>> kArticleSeries = {{"a", 8}, {"b", 13}, {"c", 9}};

bool IsArticleCode(const std::string& s) {
    // For example, "b13" passes, while "b14", "a0", "a07", "d1" and "a" fail.
    if (s.size() < 2 || !IsDecimalWithoutLeadingZero(s.substr(1))) return false;
    const int n = ToInt(s.substr(1));
    for (const auto& [series, last] : kArticleSeries)
        if (s.substr(0, 1) == series) return n >= 1 && n <= last;
    return false;
}

// The order fixes the order of the 125 sancai keys built in BuildContent, with heaven, man and
// earth each taken from this list.
constexpr const char* kElements[] = {"木", "火", "土", "金", "水"};

// Grid numbers beyond 81 read as the number less 80, as often as needed (82 reads as 2,
// 161 as 81). Each is stored under its own number, up to the largest grid a name can
// reach: two surname and three given-name characters, each of the most strokes.
constexpr int kMostNameCharacters = 5;

// Adds a row for every grid number from 82 up to five times the largest stroke count in bihua,
// copying the reading of the number it reduces to. BuildContent calls it only after RequireKeys
// has confirmed that namefx holds 1..81, so first81.at() always finds its key.
void ExtendGridReadings(TableData& namefx, const TableData& bihua) {
    long long most = 0;
    for (const Row& row : bihua.rows) most = std::max(most, std::get<long long>(row[1]));
    std::map<int, Cell> first81;
    for (const Row& row : namefx.rows) first81[ToInt(std::get<std::string>(row[0]))] = row[1];
    // If the largest stroke count were 30, the rows would run from 82 to 150. With an empty bihua,
    // `most` stays 0 and nothing is added.
    for (int n = 82; n <= kMostNameCharacters * most; ++n) {
        int same = n;
        while (same > 81) same -= 80;
        // The copy keeps the stored cell as it is, so a scrambled reading stays scrambled under
        // its new number.
        namefx.rows.push_back({std::to_string(n), first81.at(same)});
    }
}

TableData Pictures(const fs::path& root) {
    TableData data;
    std::error_code ec;
    // A missing pictures folder yields no rows here. The loop at the end then fails for every
    // article listed in kPictureArticles.
    if (!fs::is_directory(root, ec)) return data;
    std::vector<fs::path> dirs;
    for (const auto& e : fs::directory_iterator(root)) {
        if (!e.is_directory())
            throw ContentError(e.path().string() + ": only one folder per article belongs here");
        dirs.push_back(e.path());
    }
    // Sorted so that rows come out in a fixed order, because the order of directory_iterator is
    // unspecified.
    std::sort(dirs.begin(), dirs.end());
    std::set<int> articles;
    for (const fs::path& dir : dirs) {
        const std::string code = dir.filename().string();
        if (!IsDecimalWithoutLeadingZero(code) || std::find(kPictureArticles.begin(), kPictureArticles.end(),
                                                            ToInt(code)) == kPictureArticles.end())
            throw ContentError(dir.string() + ": not the code of an illustrated article");
        articles.insert(ToInt(code));
        std::set<int> pages;
        for (const auto& e : fs::directory_iterator(dir)) {
            const fs::path& p = e.path();
            const std::string stem = Stem(p), ext = p.extension().string();
            // Every entry in an article folder must be a regular file named by a page number from
            // 1 to kMaxPicturePages with one of the three extensions. Anything else stops the
            // build.
            if (!e.is_regular_file() || !IsDecimalWithoutLeadingZero(stem) || ToInt(stem) < 1 ||
                ToInt(stem) > kMaxPicturePages || (ext != ".txt" && ext != ".svg" && ext != ".png"))
                throw ContentError(p.string() + ": pages are N.txt with N.svg or N.png, N from 1 to 15");
            pages.insert(ToInt(stem));
        }
        int expected = 1;
        // The set yields its pages in ascending order, and each must equal the next expected
        // number. Pages {1, 2, 4} fail at 4, while {2} fails at once because 1 is missing.
        for (int page : pages) {
            const std::string where = (dir / std::to_string(page)).string();
            if (page != expected++) throw ContentError(where + ": pages must run from 1 without a gap");
            const fs::path txt = dir / (std::to_string(page) + ".txt");
            const fs::path svg = dir / (std::to_string(page) + ".svg");
            const fs::path png = dir / (std::to_string(page) + ".png");
            if (!fs::exists(txt)) throw ContentError(where + ": the page has no text (.txt)");
            // True when both a .svg and a .png exist, and also when neither does. Either way the
            // page is rejected.
            if (fs::exists(svg) == fs::exists(png))
                throw ContentError(where + ": the page needs one picture, .svg or .png");
            const bool isSvg = fs::exists(svg);
            std::string picture = ReadFileBytes(isSvg ? svg : png);
            // An SVG only has to contain "<svg" somewhere, while a PNG must begin with the fixed
            // eight-byte PNG signature.
            if (isSvg ? picture.find("<svg") == std::string::npos : !picture.starts_with("\x89PNG\r\n\x1a\n"))
                throw ContentError(where + ": the picture is not " + (isSvg ? "SVG" : "PNG"));
            // An empty string means PictureFault found nothing to object to at the picture box's
            // size. Any other text is the reason, passed on as the error.
            const std::string fault =
                PictureFault(isSvg ? "svg" : "png", picture, kPictureBoxWidth, kPictureBoxHeight);
            if (!fault.empty()) throw ContentError(where + ": " + fault);
            // Parsed with no required headers, so only the body is used.
            const ReadingFile text = ParseReadingFile(ReadFileBytes(txt), {}, txt.string());
            if (text.body.empty()) throw ContentError(txt.string() + ": the page's text is empty");
            RequireGbk(text.body, txt.string());
            RequireWritten(text.body, txt.string());
            // One row per page, in the tuwen columns' order: article code, page number, "svg" or
            // "png", the picture's bytes and the page text.
            data.rows.push_back({code, static_cast<long long>(page), std::string(isSvg ? "svg" : "png"),
                                 Blob{std::move(picture)}, text.body});
        }
        // A folder with no page files at all. The gap check above does not catch this, because its
        // loop never runs.
        if (pages.empty()) throw ContentError(dir.string() + ": the article has no page");
    }
    for (int code : kPictureArticles)
        if (!articles.count(code))
            throw ContentError(root.string() + ": the illustrated article " + std::to_string(code) +
                               " has no pages");
    return data;
}

// ---- Dream book ---------------------------------------------------------------------

bool IsIdeograph(char32_t c) {
    // The CJK ideograph blocks: the main block, Extension A, the compatibility ideographs and the
    // supplementary-plane extensions. Punctuation, digits and Latin letters are not counted.
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3134F);
}

std::string TrimmedLine(std::string_view line) {
    // Strips a trailing carriage return along with spaces and tabs, so a "---" line in a file with
    // CRLF line ends still separates entries.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return std::string(line);
}

// One category file: entries separated by a line holding only "---", each the headers
// title: and keywords:, an empty line, and the reading.
void ReadDreamFile(const fs::path& file, const std::string& category,
                   std::map<std::string, std::string>& titles, TableData& data) {
    std::string text = ReadFileBytes(file);
    // A UTF-8 byte-order mark would otherwise stick to the first line and end up in the first
    // entry's title header.
    if (std::string_view(text).starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    struct Entry {
        int line;  // 1-based, of its first non-blank line
        std::string text;
    };
    // There is always a first entry, even before any "---" line. line == 0 marks an entry that has
    // no non-blank line yet.
    std::vector<Entry> entries(1, Entry{0, {}});
    int lineNo = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + pos, end - pos);
        ++lineNo;
        pos = end + 1;
        // A separator line closes the current entry and is not part of either entry. A "---" at
        // the start or end of a file, or two in a row, leaves an entry with no lines.
        if (TrimmedLine(line) == "---") {
            entries.push_back({0, {}});
            continue;
        }
        Entry& e = entries.back();
        // Blank lines before an entry's first text are dropped, so the recorded line number points
        // at its first real line.
        if (e.line == 0) {
            if (TrimmedLine(line).empty()) continue;
            e.line = lineNo;
        }
        // Lines are added as they are read, untrimmed. ParseReadingFile then splits the title and
        // keywords headers from the reading.
        e.text.append(line);
        e.text += '\n';
    }
    // Only a file with nothing but blank lines returns no rows. Dreams then reports that category
    // as having no subjects.
    if (entries.size() == 1 && entries[0].line == 0) return;  // a file of blank lines holds no subject
    for (const Entry& e : entries) {
        const std::string where = file.string() + (e.line ? ", entry at line " + std::to_string(e.line) : "");
        // For example, a file that ends "…reading\n---\n" gets a second, empty entry and fails
        // here.
        if (e.line == 0) throw ContentError(where + ": an empty entry (a \"---\" too many?)");
        const ReadingFile r = ParseReadingFile(e.text, {"title", "keywords"}, where);
        const std::string& title = r.headers.at("title");
        const std::string& keywords = r.headers.at("keywords");
        for (const std::string* part : {&title, &keywords, &r.body}) {
            RequireGbk(*part, where);
            // Anywhere in the entry, not only at its start.
            if (part->find(kPlaceholderMark) != std::string::npos)
                throw ContentError(where + ": a placeholder stands where the text belongs");
        }
        // The search takes no key with a control character, so no subject may need one.
        for (const std::string* part : {&title, &keywords})
            if (std::any_of(part->begin(), part->end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                throw ContentError(where + ": a tab or control character in the title or keywords");
        const std::u32string body = CodePointsOf(r.body);
        // Only ideographs count towards kMinDreamChars, so punctuation and spaces cannot make a
        // short reading long enough.
        const auto chars = std::count_if(body.begin(), body.end(), IsIdeograph);
        if (chars < kMinDreamChars)
            throw ContentError(where + ": the reading of " + title + " holds " + std::to_string(chars) +
                               " Chinese characters, fewer than " + std::to_string(kMinDreamChars));
        // `titles` is shared by all categories, so a title may stand only once in the whole dream
        // book. The message names both places it stands.
        if (const auto [it, fresh] = titles.emplace(title, where); !fresh)
            throw ContentError(where + ": the title " + title + " is also at " + it->second);
        // Ids run from 1 across the whole book in the order the entries are read (category order,
        // then file order), and the FTS index uses them as rowids.
        const auto id = static_cast<long long>(data.rows.size()) + 1;
        data.rows.push_back({id, category, title, keywords, r.body});
    }
}

TableData Dreams(const BuildOptions& o) {
    const fs::path dir = o.sources / "dreams";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ContentError(dir.string() + ": the dream book's folder is missing");
    // Every file in the folder is checked before any is read, so a misnamed or stray file stops
    // the build even if all categories are complete.
    for (const auto& e : fs::directory_iterator(dir)) {
        const fs::path& p = e.path();
        if (!e.is_regular_file() || p.extension() != ".txt" ||
            std::find(kDreamCategories.begin(), kDreamCategories.end(), Stem(p)) == kDreamCategories.end())
            throw ContentError(p.string() + ": not a category of the dream book (人物.txt … 其他.txt)");
    }
    TableData data;
    std::map<std::string, std::string> titles;  // title -> where it stands
    // The categories are read in kDreamCategories order, which fixes the ids.
    for (const std::string& category : kDreamCategories) {
        const fs::path file = dir / (category + ".txt");
        const size_t before = data.rows.size();
        if (fs::exists(file)) ReadDreamFile(file, category, titles, data);
        // This covers both a missing category file and a file that yields no entries, so every
        // category needs at least one subject.
        if (data.rows.size() == before)
            throw ContentError(file.string() + ": the category " + category + " has no subjects");
    }
    // minDreams comes from the options, not from the sources.
    if (static_cast<long long>(data.rows.size()) < o.minDreams)
        throw ContentError(dir.string() + ": the dream book holds " + std::to_string(data.rows.size()) +
                           " subjects, at least " + std::to_string(o.minDreams) + " are needed");
    return data;
}

// ---- SQLite -------------------------------------------------------------------------

class Database {
public:
    // sqlite3_open_v2 reports failure through its return code, and Fail throws with SQLite's
    // message.
    Database(const fs::path& path, int flags) : path_(path.string()) {
        if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) Fail("cannot open");
    }
    // sqlite3_close_v2 accepts a null handle, so this runs the same whether or not the open
    // produced one.
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "";
            sqlite3_free(err);
            throw ContentError(path_ + ": " + msg + " in: " + sql.substr(0, 200));
        }
    }

    // Prepares one INSERT with a parameter for each column and runs it once per row. Each cell is
    // bound by its type, with SQLITE_STATIC, so SQLite reads the row's own buffers, which `rows`
    // keeps alive until finalize.
    void Insert(const std::string& table, size_t columns, const std::vector<Row>& rows) {
        std::string sql = "INSERT INTO " + table + " VALUES (";
        for (size_t i = 0; i < columns; ++i) sql += i ? ",?" : "?";
        sql += ")";
        sqlite3_stmt* stmt = Prepare(sql);
        for (const Row& row : rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                const int n = static_cast<int>(i) + 1;
                if (auto s = std::get_if<std::string>(&row[i])) {
                    sqlite3_bind_text(stmt, n, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
                } else if (auto d = std::get_if<double>(&row[i])) {
                    sqlite3_bind_double(stmt, n, *d);
                } else if (auto v = std::get_if<long long>(&row[i])) {
                    sqlite3_bind_int64(stmt, n, *v);
                } else {
                    const auto& b = std::get<Blob>(row[i]).bytes;
                    sqlite3_bind_blob(stmt, n, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
                }
            }
            // A row with fewer cells than columns leaves its last parameters unbound, and SQLite
            // treats them as NULL. The NOT NULL columns then make this step fail.
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                sqlite3_finalize(stmt);
                Fail("cannot insert into " + table);
            }
            // reset keeps the bindings. Every row rebinds all of its own cells, so none of a
            // previous row's values carry over.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }

    // Every row of a query, each value as text (a blob's bytes as they are); `params` are
    // bound to ?1, ?2, … as texts.
    std::vector<std::vector<std::string>> Rows(const std::string& sql,
                                               const std::vector<std::string>& params = {}) {
        // The params are bound as text with SQLITE_STATIC, so the vector must, and does, outlive
        // the statement, which is finalized before this returns.
        sqlite3_stmt* stmt = Prepare(sql);
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i) + 1, params[i].data(),
                              static_cast<int>(params[i].size()), SQLITE_STATIC);
        std::vector<std::vector<std::string>> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // sqlite3_column_blob gives the raw bytes of a blob and the text form of other
                // values. A NULL gives a null pointer and zero bytes, stored as an empty string.
                const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                row.emplace_back(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        // The loop stops at the first result other than SQLITE_ROW. Anything but SQLITE_DONE is a
        // read error, reported after the statement has been released.
        if (rc != SQLITE_DONE) Fail("cannot read");
        return rows;
    }

private:
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            Fail("cannot prepare " + sql);
        return stmt;
    }
    [[noreturn]] void Fail(const std::string& what) {
        // sqlite3_open_v2 leaves the handle null only when it could not allocate one, so that case
        // is reported as out of memory.
        throw ContentError(path_ + ": " + what + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }

    std::string path_;
    sqlite3* db_ = nullptr;
};

std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    // No separator before the first part. Joining {"code", "page"} with "_" gives "code_page".
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
    return out;
}

// The dream book is searched by any part of a title or keyword: a trigram index over the two
// columns (keys of three characters and more), which reads its texts from the table itself.
void WriteDreamIndex(Database& db) {
    // Unique, so the built file also rejects a repeated title, as ReadDreamFile does while
    // reading.
    db.Exec("CREATE UNIQUE INDEX jiemeng_title ON jiemeng (title)");
    db.Exec("CREATE INDEX jiemeng_category ON jiemeng (category, id)");
    // Keys too short for the trigram index scan the titles and keywords: this index holds them
    // and what a search returns, so the scan reads it instead of the long readings.
    db.Exec("CREATE INDEX jiemeng_words ON jiemeng (title, keywords, category, id)");
    // An external-content index: it stores only the index, takes its texts from jiemeng, and uses
    // id as the rowid. It must be created after jiemeng holds its rows.
    db.Exec(std::string("CREATE VIRTUAL TABLE ") + kDreamIndex +
            " USING fts5(title, keywords, content='jiemeng', content_rowid='id', tokenize='trigram')");
    // The 'rebuild' command fills the index from every row of jiemeng. Without it the index would
    // be empty, since it was created after the rows were inserted.
    db.Exec(std::string("INSERT INTO ") + kDreamIndex + "(" + kDreamIndex + ") VALUES ('rebuild')");
    // The integrity-check command with rank 1 also compares the index with the jiemeng rows. A
    // mismatch makes Exec throw.
    db.Exec(std::string("INSERT INTO ") + kDreamIndex + "(" + kDreamIndex +
            ", rank) VALUES ('integrity-check', 1)");
}

void WriteFileTables(const fs::path& path, const std::string& file,
                     const std::map<std::string, TableData>& data) {
    // The file is removed first so that it is created empty, and no table from an earlier run can
    // remain.
    fs::remove(path);
    Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // No journal and no syncing: a failed build only spoils this .partial file, which BuildContent
    // removes and never renames into place. BEGIN holds all the inserts in one transaction until
    // COMMIT.
    db.Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    for (const TableSpec& t : Schema()) {
        // Only the tables of this file are written, in Schema() order.
        if (t.file != file) continue;
        std::vector<std::string> cols;
        for (const auto& c : t.columns) cols.push_back(c.name + " " + c.type + " NOT NULL");
        db.Exec("CREATE TABLE " + t.table + " (" + Join(cols, ", ") + ")");
        // data.at() throws std::out_of_range if BuildContent never produced a table that the
        // schema lists.
        db.Insert(t.table, t.columns.size(), data.at(t.table).rows);
        // Built after the rows, which is quicker, and unique, which checks the keys.
        db.Exec("CREATE UNIQUE INDEX " + t.table + "_" + Join(t.key, "_") + " ON " + t.table + " (" +
                Join(t.key, ", ") + ")");
        // Runs after jiemeng's rows and unique key exist, because the index is built from those
        // rows.
        if (t.table == "jiemeng") WriteDreamIndex(db);
    }
    db.Exec("COMMIT");
}

// ---- Checks of the built files --------------------------------------------------------

void Check(bool ok, const std::string& what) {
    if (!ok) throw ContentError("check failed: " + what);
}

void CheckBuiltFile(const fs::path& path, const std::string& file,
                    const std::map<std::string, long long>& expected, long long bihuaCharacters) {
    // Opened read-only, so the check sees the file exactly as written.
    Database db(path, SQLITE_OPEN_READONLY);
    // integrity_check returns a single row "ok" when it finds nothing wrong, and rows of problems
    // otherwise.
    Check(db.Rows("PRAGMA integrity_check") == std::vector<std::vector<std::string>>{{"ok"}},
          file + " integrity");
    std::set<std::string> tables;
    for (const auto& r : db.Rows("SELECT name FROM sqlite_master WHERE type = 'table'")) tables.insert(r[0]);
    for (const TableSpec& t : Schema()) {
        if (t.file != file) continue;
        const std::string name = file + " " + t.table;
        // Each expected table is erased from the set as it is found. Anything left at the end is a
        // table the schema does not list.
        Check(tables.erase(t.table) == 1, name + " is present");
        std::vector<std::string> cols;
        for (const auto& r : db.Rows("PRAGMA table_info(" + t.table + ")")) cols.push_back(r[1] + " " + r[2]);
        std::vector<std::string> want;
        for (const auto& c : t.columns) want.push_back(c.name + " " + c.type);
        Check(cols == want, name + " has the columns " + Join(want, ", "));
        bool indexed = false;
        // In index_list, field 1 is the index's name and field 2 is "1" for a unique index. An
        // index counts only if it is unique and its columns, read in order from index_info, equal
        // the spec's key.
        for (const auto& idx : db.Rows("PRAGMA index_list(" + t.table + ")")) {
            std::vector<std::string> keyCols;
            for (const auto& r : db.Rows("PRAGMA index_info(" + idx[1] + ")")) keyCols.push_back(r[2]);
            indexed = indexed || (keyCols == t.key && idx[2] == "1");
        }
        Check(indexed, name + " has a unique index on " + Join(t.key, ", "));
        const long long rows = std::stoll(db.Rows("SELECT count(*) FROM " + t.table)[0][0]);
        // The counts come from the rows BuildContent held, so this confirms that every row was
        // inserted, not that the sources were complete.
        Check(rows == expected.at(t.table), name + " holds " + std::to_string(rows) + " rows, expected " +
                                                std::to_string(expected.at(t.table)));
    }
    if (file == "dream.dll") {
        // The trigram index and the tables that SQLite keeps for it.
        for (const char* part : {"", "_data", "_idx", "_docsize", "_config"})
            Check(tables.erase(kDreamIndex + std::string(part)) == 1, file + " holds the dream index");
        // Every subject is found by its title through the index.
        for (const auto& r : db.Rows("SELECT id, title FROM jiemeng WHERE length(title) >= 3")) {
            std::string phrase = "\"";
            // The title becomes an FTS5 phrase in double quotes, with any quote inside doubled, so
            // its words and symbols are matched literally and not read as query syntax.
            for (char c : r[1]) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
            const auto found = db.Rows(std::string("SELECT rowid FROM ") + kDreamIndex + " WHERE " +
                                           kDreamIndex + " MATCH ?1 AND rowid = CAST(?2 AS INTEGER)",
                                       {phrase + "\"", r[0]});
            Check(found.size() == 1, "the dream index finds " + r[1]);
        }
    }
    Check(tables.empty(), file + " holds no other table");

    if (file == "VorFile.dll") {
        // Every stored reading must unscramble, without a bad pair, to GBK text.
        for (const char* table : {"namefx", "sancai"}) {
            for (const auto& r : db.Rows(std::string("SELECT content FROM ") + table)) {
                int bad = 0;
                // `bad` counts the pairs UnscrambleText could not decode. A text also fails if it
                // comes back empty or changes on a round trip through UTF-8.
                const std::string gbk = UnscrambleText(r[0], kReadingKey, kReadingRounds, &bad);
                Check(bad == 0 && !gbk.empty() && Utf8ToGbk(GbkToUtf8(gbk)) == gbk,
                      std::string(table) + " text unscrambles to valid GBK: " + r[0].substr(0, 40));
            }
        }
        // Each GBK character stands in exactly one bihua row.
        std::set<char32_t> seen;
        long long total = 0;
        // Each row packs several characters. They are counted one code point at a time, so a
        // character stored under two stroke counts is caught as a repeat.
        for (const auto& r : db.Rows("SELECT hanzi FROM bihua")) {
            for (char32_t c : CodePointsOf(r[0])) {
                ++total;
                Check(seen.insert(c).second, "bihua holds " + Utf8Of(c) + " once");
            }
        }
        // With no repeats, matching the GBK character count from Bihua means no character was left
        // out.
        Check(total == bihuaCharacters, "bihua holds every GBK character");
    }
}

}  // namespace

std::vector<TableCount> BuildContent(const BuildOptions& o) {
    const fs::path& src = o.sources;
    // The folder is checked first so that a wrong path gives one clear error rather than a
    // missing-file error from the first reader.
    if (!fs::is_directory(src)) throw ContentError(src.string() + " is not a folder of content sources");
    std::map<std::string, TableData> data;

    data["huangdao"] = Huangdao(o);
    long long bihuaCharacters = 0;
    data["bihua"] = Bihua(o, bihuaCharacters);

    const Weights w = ReadWeights(src / "chenggu-weights.tsv");
    for (int y = kFirstYear; y <= kLastYear; ++y)
        data["chenggu1"].rows.push_back({std::to_string(y), Liang(w.year.at(StemBranchOfYear(y)))});
    for (int m = 1; m <= 12; ++m) data["chenggu2"].rows.push_back({kMonthNames[m - 1], Liang(w.month.at(m))});
    for (int d = 1; d <= 30; ++d) data["chenggu3"].rows.push_back({kDayNames[d - 1], Liang(w.day.at(d))});
    // Clock hours: 23 and 0 fall in 子, 1 and 2 in 丑, …, 21 and 22 in 亥.
    for (int h = 0; h <= 23; ++h)
        data["chenggu4"].rows.push_back({std::to_string(h), Liang(w.hour.at(kBranches[(h + 1) / 2 % 12]))});

    // The readings of the bone weights: every reachable total, and 7两2钱 beside them.
    std::set<std::string> weightKeys;
    for (int q : ReachableTotals(w)) {
        // WeightKey writes the whole liang as one digit. At 100 qian or more, the liang part would
        // take two digits and the key would grow to three characters.
        if (q >= 100) throw ContentError("a bone weight of 10 liang or more has no two-digit key");
        // For example, 35 qian gives the key "35" and 8 qian gives "08".
        weightKeys.insert(WeightKey(q));
    }
    // 7两2钱 gets a reading even when no combination of weights reaches 72. If it is reachable, the
    // set keeps it once.
    weightKeys.insert("72");
    {
        const fs::path file = src / "readings" / "chenggu.tsv";
        TableData& t = data["chenggu"];
        // Every key read is crossed off, so whatever remains at the end is a weight with no
        // reading.
        std::set<std::string> missing = weightKeys;
        for (const auto& row : ParseTsv(ReadFileBytes(file), 2, file.string())) {
            const std::string where = file.string() + ":" + std::to_string(row.line);
            if (!weightKeys.count(row.fields[0]))
                throw ContentError(where + ": no birth weighs " + row.fields[0]);
            // A key already crossed off means it was given twice.
            if (!missing.erase(row.fields[0])) throw ContentError(where + ": weight given twice");
            RequireGbk(row.fields[1], where);
            RequireWritten(row.fields[1], where);
            t.rows.push_back({row.fields[0], row.fields[1]});
        }
        if (!missing.empty())
            throw ContentError(file.string() + ": no reading for the weight " + *missing.begin());
    }

    const fs::path readings = src / "readings";
    // Grid numbers 1 to 81 come from files. The larger numbers are added by ExtendGridReadings
    // once RequireKeys has confirmed all 81.
    data["namefx"] = Readings(
        {"namefx", readings / "namefx", {}, true},
        [](const std::string& k) {
            return IsDecimalWithoutLeadingZero(k) && ToInt(k) >= 1 && ToInt(k) <= 81;
        },
        "a grid number from 1 to 81");
    data["sancai"] =
        Readings({"sancai", readings / "sancai", {}, true}, IsElementTitle, "three elements such as 木火土");
    // Keys from 0 to 79, with headers title and jx stored unscrambled, which matches the columns
    // num, title, jx, content.
    data["shouji"] = Readings(
        {"shouji", readings / "shouji", {"title", "jx"}, false},
        [](const std::string& k) { return IsDecimalWithoutLeadingZero(k) && ToInt(k) <= 79; },
        "a key from 0 to 79");
    for (const auto& table : kStarTables)
        data[table] = Readings(
            {table, readings / table, {}, false},
            [](const std::string& k) { return StarSigns().count(k) > 0; }, "a star sign such as 白羊座");
    // Read from the articles folder and not from readings. Each file must carry a Tite header.
    data["Noter"] =
        Readings({"Noter", src / "articles", {"Tite"}, false}, IsArticleCode, "an article code such as a1");
    data["tuwen"] = Pictures(src / "pictures");
    data["jiemeng"] = Dreams(o);

    std::vector<std::string> keys;
    // The file-name checks in Readings only allow keys in these ranges, so with RequireKeys each
    // table holds exactly these keys: 81 for namefx, 125 for sancai, 80 for shouji, 12 for each
    // star table and 30 for Noter.
    for (int n = 1; n <= 81; ++n) keys.push_back(std::to_string(n));
    RequireKeys(data["namefx"], "namefx", keys);
    // Must come after RequireKeys, which guarantees the 81 readings that are copied, and before
    // the counts, so that the expected namefx count includes the added rows.
    ExtendGridReadings(data["namefx"], data["bihua"]);
    keys.clear();
    for (const char* heaven : kElements)
        for (const char* man : kElements)
            for (const char* earth : kElements) keys.push_back(std::string(heaven) + man + earth);
    RequireKeys(data["sancai"], "sancai", keys);
    keys.clear();
    for (int n = 0; n <= 79; ++n) keys.push_back(std::to_string(n));
    RequireKeys(data["shouji"], "shouji", keys);
    for (const auto& table : kStarTables)
        RequireKeys(data[table], table, std::vector<std::string>(StarSigns().begin(), StarSigns().end()));
    keys.clear();
    for (const auto& [series, last] : kArticleSeries)
        for (int n = 1; n <= last; ++n) keys.push_back(series + std::to_string(n));
    RequireKeys(data["Noter"], "Noter", keys);

    std::map<std::string, long long> expected;
    // Taken from the data now held. CheckBuiltFile compares every written table against these
    // counts.
    for (const auto& [table, t] : data) expected[table] = static_cast<long long>(t.rows.size());
    // The number of days from firstDay to lastDay, counting both ends. Huangdao has already
    // insisted on one row per day, so this check repeats its rule on the counts.
    const long long days =
        (std::chrono::sys_days(ParseDay(o.lastDay)) - std::chrono::sys_days(ParseDay(o.firstDay))).count() +
        1;
    Check(expected["huangdao"] == days, "huangdao holds one row per day");
    // chenggu1 holds 150 years (2050 - 1901 + 1), chenggu2 twelve months, chenggu3 thirty days and
    // chenggu4 twenty-four clock hours.
    Check(expected["chenggu1"] == kLastYear - kFirstYear + 1 && expected["chenggu2"] == 12 &&
              expected["chenggu3"] == 30 && expected["chenggu4"] == 24,
          "chenggu1 to chenggu4 hold every year, month, day and hour");
    Check(expected["chenggu"] == static_cast<long long>(weightKeys.size()), "chenggu holds every weight");

    fs::create_directories(o.out);
    std::vector<fs::path> partial;
    try {
        // Each file is checked right after it is written, so a failure stops the build before the
        // later files are written.
        for (const std::string& file : kFiles) {
            partial.push_back(o.out / (file + ".partial"));
            WriteFileTables(partial.back(), file, data);
            CheckBuiltFile(partial.back(), file, expected, bihuaCharacters);
        }
        // The renames run only after all three files have been written and checked. Until then,
        // the files already in `out` stay as they were.
        for (size_t i = 0; i < kFiles.size(); ++i) fs::rename(partial[i], o.out / kFiles[i]);
    } catch (...) {
        std::error_code ec;
        // Removes every .partial file this run created. Errors are ignored so that the original
        // exception is the one rethrown.
        for (const auto& p : partial) fs::remove(p, ec);
        throw;
    }

    std::vector<TableCount> counts;
    // One count per schema table, in Schema() order, each with its file and table name.
    for (const TableSpec& t : Schema()) counts.push_back({t.file, t.table, expected[t.table]});
    return counts;
}
