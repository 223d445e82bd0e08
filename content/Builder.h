#pragma once
// Builds the three content databases (SQLite files named dream.dll, VorFile.dll and
// VorBirth.dll) from the sources in content/, checks what it wrote, and only then puts
// the files in place. Any fault in a source or in a built file throws ContentError
// (content/Sources.h) and leaves the previous files untouched.
#include <filesystem>
#include <string>
#include <vector>

struct BuildOptions {
    std::filesystem::path sources;  // the content/ folder
    std::filesystem::path unihan;   // where unicode-data keeps Unihan_*.txt.bz2
    std::filesystem::path out;      // where the three files go
    // The almanac must hold every day of this range, no more and no less.
    std::string firstDay = "1901-01-01";
    std::string lastDay = "2050-12-31";
    // The dream book must hold at least this many subjects.
    int minDreams = 800;
};

struct TableCount {
    std::string file;
    std::string table;
    long long rows = 0;
};

std::vector<TableCount> BuildContent(const BuildOptions& options);

// The almanac columns in the order of the generated file; zhishen (the day's 值神) and huanghei
// (黄道 or 黑道) came later and stand last.
inline const std::vector<std::string> kHuangdaoColumns = {"gn",   "nn",    "suici",   "tszf",    "wuhang",
                                                          "cong", "pzbj",  "jsyq",    "yi",      "xsyq",
                                                          "ji",   "jishi", "zhishen", "huanghei"};
// Tables of the six star-sign articles.
inline const std::vector<std::string> kStarTables = {"ndeq",    "aiqing", "mingren",
                                                     "baojian", "qingxv", "shiye"};
// Codes of the illustrated articles that the menus open.
inline const std::vector<int> kPictureArticles = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                  11, 12, 13, 14, 15, 16, 17, 18, 20, 21};
inline constexpr int kMaxPicturePages = 15;
// The dream book's categories, one source file each (dreams/<category>.txt), in the order
// the book shows them; the subjects are numbered through them in this order.
inline const std::vector<std::string> kDreamCategories = {"人物", "身体",       "动物",       "植物",
                                                          "物品", "饮食",       "建筑与场所", "自然与天象",
                                                          "活动", "情感与婚恋", "生死与鬼神", "其他"};
// A dream reading holds at least this many Chinese characters.
inline constexpr int kMinDreamChars = 60;
