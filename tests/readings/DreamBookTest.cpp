// The dream book's searches on a small book in the builder's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "readings/DreamBook.h"
#include "store/ConnStr.h"
#include "store/Errors.h"
#include "tests/readings/DreamFixture.h"
#include "tests/support/SqliteFixture.h"

namespace {

std::vector<long long> Ids(const std::vector<DreamSubject>& subjects) {
    std::vector<long long> ids;
    for (const auto& s : subjects) ids.push_back(s.id);
    return ids;
}

// Characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Chars(const std::string& text) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

class DreamBookTest : public ::testing::Test {
protected:
    void SetUp() override { MakeSqliteDb(dir.File("dream.dll"), kDreamBookSql); }
    TempDir dir;
    ScopedProgramDir programDir{dir.path().string()};
    DreamBook book{GetDreamConnStr()};
};

TEST(DreamSearchKey, TrimsBlanksAndTheDreamPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"蛇", "蛇"},
        {"  蛇 \t", "蛇"},
        {"\u3000蛇\u3000", "蛇"},  // the ideographic space of Chinese input
        {"梦见蛇", "蛇"},
        {"梦到 蛇", "蛇"},
        {"梦中被追", "被追"},
        {"梦里", ""},
        {"梦见", ""},
        {"梦", ""},
        {"梦见梦", ""},
        {"梦游", "梦游"},  // only the prefixes go
        {"死去的 亲人", "死去的 亲人"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [typed, key] : cases) EXPECT_EQ(DreamSearchKey(typed), key) << typed;
}

// Every piece of every title and keyword list, short keys and long ones alike, finds exactly
// the subjects that contain it, in the order of the ranking: the subject so named, then the
// key in the title, then shorter titles, then the book's order.
TEST_F(DreamBookTest, FindsExactlyTheSubjectsContainingTheKey) {
    struct Row {
        long long id;
        std::string title, keywords;
    };
    std::vector<Row> rows;
    std::set<std::string> keys;
    for (long long id = 1;; ++id) {
        const auto reading = book.Reading(id);
        if (!reading) break;
        rows.push_back({id, reading->title, reading->keywords});
        for (const std::string* text : {&reading->title, &reading->keywords}) {
            const auto chars = Chars(*text);
            for (size_t from = 0; from < chars.size(); ++from) {
                std::string key;
                for (size_t n = 0; n < 5 && from + n < chars.size(); ++n) keys.insert(key += chars[from + n]);
            }
        }
    }
    ASSERT_EQ(rows.size(), 17u);
    for (const std::string& key : keys) {
        std::vector<Row> expected;
        for (const Row& r : rows)
            if (r.title.find(key) != std::string::npos || r.keywords.find(key) != std::string::npos)
                expected.push_back(r);
        std::stable_sort(expected.begin(), expected.end(), [&](const Row& a, const Row& b) {
            auto rank = [&](const Row& r) {
                return std::tuple(r.title != "梦见" + key, r.title.find(key) == std::string::npos,
                                  Chars(r.title).size(), r.id);
            };
            return rank(a) < rank(b);
        });
        std::vector<long long> ids;
        for (const Row& r : expected) ids.push_back(r.id);
        EXPECT_EQ(Ids(book.Search(key)), ids) << key;
    }
}

TEST_F(DreamBookTest, FindsByTitleKeywordAndSingleCharacter) {
    const struct {
        const char* key;
        std::vector<long long> ids;
    } cases[] = {
        {"考试", {12}},       // by title
        {"婚礼", {14}},       // by keyword
        {"虎", {7}},          // one character, in the title and a keyword
        {"娘", {1, 14}},      // one character, in keywords only (娘 and 新娘)
        {"蛇", {5, 4}},       // the subject so named before the longer title
        {"水", {10, 9, 8}},   // named, then in a title, then by keyword
        {"死去的", {2}},      // three characters: through the index
        {"被蛇咬", {5, 4}},   // by keyword, shorter title first
        {"去世的亲人", {2}},  // a whole keyword
        {"蛇老虎", {}},       // pieces of two subjects are no match
        {"母亲、妈妈", {1}},  // across the separator of the keyword list: harmless
        {"<B>", {17}},        // Latin letters in either case, through the index …
        {"B", {17}},          // … and without it
    };
    for (const auto& c : cases) EXPECT_EQ(Ids(book.Search(c.key)), c.ids) << c.key;
    EXPECT_EQ(book.Search("蛇")[0], (DreamSubject{5, "动物", "梦见蛇"}));
}

// A typed key is a value, never SQL or an index query: it finds what contains it, or nothing.
TEST_F(DreamBookTest, BadKeysAreHarmless) {
    const struct {
        std::string key;
        std::vector<long long> ids;
    } cases[] = {
        {"%", {17}},
        {"_", {17}},
        {"'", {17}},
        {"\"", {17}},
        {"'\"、", {17}},  // three characters: a double quote inside the index's phrase
        {"<b>", {17}},
        {"%%%", {}},
        {"___", {}},
        {"'; drop table jiemeng; --", {}},
        {"') or 1=1 --", {}},
        {"蛇\" OR \"水", {}},
        {"蛇 OR 水", {}},
        {"NEAR(蛇 水)", {}},
        {"蛇*", {}},
        {"*", {}},
        {"title:蛇", {}},
        {"{title}:蛇", {}},
        {"", {}},
        {std::string(10000, 'x'), {}},
        {std::string(40, '%'), {}},
        {std::string("蛇\0", 4), {}},  // a NUL ends no key early
        {std::string("蛇\0水", 7), {}},
        {"蛇\t", {}},
        {"'\"\xF3\x80\x81", {}},  // malformed UTF-8: a cut sequence …
        {"%\xC0\xA5", {}},        // … an overlong "%" …
        {"\xED\xA0\x80", {}},     // … a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Ids(book.Search(c.key)), c.ids) << c.key.substr(0, 40);
    std::string longKey;
    for (int i = 0; i < 5000; ++i) longKey += "梦见蛇";
    EXPECT_TRUE(book.Search(longKey).empty());
    EXPECT_LE(book.Nearest(longKey).size(), kDreamSuggestions);
    EXPECT_EQ(book.Categories().size(), 9u) << "the table is still there";
}

TEST_F(DreamBookTest, NearestSubjectsShareTheMostCharacters) {
    // 飞, 在 and 天 stand in 梦见飞's keywords, 飞 and 龙 in 梦见龙's.
    EXPECT_EQ(Ids(book.Nearest("飞龙在天")), (std::vector<long long>{11, 6}));
    // One character each: those with it in the title first, shorter titles first.
    EXPECT_EQ(Ids(book.Nearest("母水")), (std::vector<long long>{10, 1, 9, 8}));
    EXPECT_EQ(Ids(book.Nearest("母水", 2)), (std::vector<long long>{10, 1}));
    // 梦 and 见 begin every title and say nothing about the subject; nor do letters.
    EXPECT_TRUE(book.Nearest("梦见").empty());
    EXPECT_TRUE(book.Nearest("abc%_'").empty());
    EXPECT_TRUE(book.Nearest("").empty());
    EXPECT_EQ(Ids(book.Nearest("梦见猛兽")), (std::vector<long long>{7}));
    // Every subject shares 的 or 子 or 人 … at most the limit come back.
    EXPECT_EQ(book.Nearest("的子人亲水蛇龙飞考婚钱雨牙母孕虎追").size(), kDreamSuggestions);
}

TEST_F(DreamBookTest, CategoriesInTheBooksOrderWithTheirSubjects) {
    std::vector<std::string> names;
    int total = 0;
    for (const DreamCategory& c : book.Categories()) {
        names.push_back(c.name);
        total += c.subjects;
    }
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kDreamCategoriesInOrder),
                                              std::end(kDreamCategoriesInOrder)));
    EXPECT_EQ(total, 17);
    EXPECT_EQ(book.Categories()[3].subjects, 2) << "自然与天象 holds 8 and 10";
    EXPECT_EQ(Ids(book.SubjectsOf("动物")), (std::vector<long long>{4, 5, 6, 7}));
    EXPECT_EQ(Ids(book.SubjectsOf("自然与天象")), (std::vector<long long>{8, 10}));
    EXPECT_TRUE(book.SubjectsOf("不存在").empty());
    EXPECT_TRUE(book.SubjectsOf("动物' or '1'='1").empty());
}

TEST_F(DreamBookTest, ReadingOfOneSubject) {
    const auto reading = book.Reading(1);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->category, "人物");
    EXPECT_EQ(reading->title, "梦见母亲");
    EXPECT_EQ(reading->keywords, "母亲、妈妈、娘");
    EXPECT_EQ(reading->content, "梦见母亲，旧说主家宅平安。\n\n现代解读：思念与依恋。");
    EXPECT_FALSE(book.Reading(999).has_value());
    EXPECT_FALSE(book.Reading(0).has_value());
}

TEST(DreamBookFailures, AnUnreadableBookAbandonsTheCommand) {
    TempDir dir;
    ScopedProgramDir programDir(dir.path().string());
    DreamBook missing(GetDreamConnStr());
    EXPECT_THROW(missing.Categories(), AbortCommand);
    EXPECT_THROW(missing.Search("蛇"), AbortCommand);

    // A dream.dll of the other readings without the book, and one whose index is missing.
    MakeSqliteDb(dir.File("dream.dll"), "CREATE TABLE shouji (num TEXT, title TEXT, jx TEXT, content TEXT);");
    DreamBook withoutBook(GetDreamConnStr());
    EXPECT_THROW(withoutBook.Categories(), AbortCommand);
    EXPECT_THROW(withoutBook.Reading(1), AbortCommand);
    MakeSqliteDb(dir.File("dream.dll"),
                 "CREATE TABLE jiemeng (id INTEGER, category TEXT, title TEXT, keywords TEXT, content TEXT);"
                 "INSERT INTO jiemeng VALUES (1, '动物', '梦见蛇', '蛇', '蛇。');");
    DreamBook withoutIndex(GetDreamConnStr());
    EXPECT_EQ(Ids(withoutIndex.Search("蛇")), std::vector<long long>{1}) << "short keys need no index";
    EXPECT_THROW(withoutIndex.Search("梦见蛇"), AbortCommand);
}

}  // namespace

// The book the build writes: its twelve categories in order, and a reading for each of the
// dreams people most often look up.
TEST(BuiltDreamBook, FindsTheCommonDreams) {
    ScopedProgramDir programDir(KELVARO_BIN_DIR);
    DreamBook book(GetDreamConnStr());
    std::vector<std::string> names;
    int total = 0;
    for (const DreamCategory& c : book.Categories()) {
        names.push_back(c.name);
        EXPECT_GT(c.subjects, 0) << c.name;
        total += c.subjects;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"人物", "身体", "动物", "植物", "物品", "饮食", "建筑与场所",
                                               "自然与天象", "活动", "情感与婚恋", "生死与鬼神", "其他"}));
    EXPECT_GE(total, 800);
    for (const char* typed : {"蛇", "掉牙", "考试", "飞", "水", "死去的亲人", "结婚", "被追", "怀孕", "钱"}) {
        const std::vector<DreamSubject> found = book.Search(DreamSearchKey(typed));
        ASSERT_FALSE(found.empty()) << typed;
        const auto reading = book.Reading(found[0].id);
        ASSERT_TRUE(reading.has_value()) << typed;
        EXPECT_EQ(reading->title, found[0].title);
        EXPECT_GE(reading->content.size(), 60u * 3) << typed;  // 60 characters of three bytes at the least
    }
    EXPECT_EQ(book.Search("蛇")[0].title, "梦见蛇");
    EXPECT_EQ(book.Search("考试")[0].title, "梦见考试");
}
