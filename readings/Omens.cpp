/*
 * Holds the seven omen pages as fixed arrays of entries and derives from them a page's text, its
 * title, the legend, the naming of a double hour, and the stretch of a page that speaks of a given
 * double hour. OmenPageText joins the entries with a blank line. OmenSpanOf walks the same
 * entries, adding each entry's size plus two for that separator, so its byte offsets hold only
 * while both use the same join. HoursNamedIn finds where each double-hour heading sits inside an
 * entry, so that an entry naming two double hours can be split at the second heading.
 */
#include "readings/Omens.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// The texts stand as they have always been printed, slips included (丑时；, 镅讼, 已时).
// The omen entries of the seven kinds, in page order.
constexpr std::string_view kKind0[] = {
    "凌晨1 点-凌晨3点 有人思念你、有客人前来相求事情。",
    "凌晨3 点-凌晨5点 有人前来相约食饭。",
    "早上5 点-早上7点 有财运到来或有人找你询问事情。",
    "早上 7点-早上9点 有人请食饭、大喜之事将发生。",
    "早上9点-中午11点 有朋友将前来求财。",
    "中午11点-下午1点 有贵客到来，你会为远方来宾举行宴会。",
    "下午 1点-下午3点 有人请食饭，吉利之事将会降临你身。",
    "下午 3点-下午5点 小心饮食。",
    "下午 5点-晚上7点 有异性前来相求、询问事情。",
    "晚上 7点-晚上9点 你会思念一位异性、希望和好如初。",
    "晚上9点-晚上11点 有惊无险，虚惊一场。",
    "晚上11点-凌晨1点 有人欢朋宴客。",
};
// Each entry from here on names two double hours. OmenSpanOf splits an entry by its headings, not
// by the spaces or the punctuation between the halves.
constexpr std::string_view kKind1[] = {
    "子时：主有喜事，右主得财。  午时：主有亲来，想见大吉。",
    "丑时；主有烦恼，忧悉子事。  未时：主有镅讼，口舌是非。",
    "寅时：主有远客，来聚会吉。  申时：主有贵人，会道想见。",
    "卯时：主有饮食，及友人来。  酉时：主有远人，相会大吉。",
    "辰时：主有远客，喜事相逢。  戌时：主有酒食，自送来事。",
    "巳时：主有要事，人相大吉。  亥时：主有官非，口舌之事。",
};
constexpr std::string_view kKind2[] = {
    "子时：主有女子，右喜事至。 午时：主有饮食，及喜事至。",
    "丑时；主有恶事，临门大凶。 未时：主有女人，思念大吉。",
    "寅时：主有远客，饮食大吉。 申时：主有贵人，会道想见。",
    "卯时：主有饮食，及友人来。 酉时：主有大喜，之信至吉。",
    "辰时：主有成客，喜事大吉。 戌时：主有贵人，即至大吉。",
    "巳时：主有女思，及喜事至。 亥时：主有丧服，及恶梦凶。",
};
constexpr std::string_view kKind3[] = {
    "子时：主夫之人，时争闹画。 午时：主有酒食，宴会事吉。",
    "丑时；主心中有，忧疑之事。 未时：主妻外心，有破财喜。",
    "寅时：主失得财，帛大吉利。 申时：主家宅内，小口事凶。",
    "卯时：主失雄心，得财利来。 酉时：主加官禄，有得财吉。",
    "辰时：主有财喜，大事通吉。 戌时：主有口舌，招灾事凶。",
    "巳时：主亲人来，及有信至。 亥时：主有官司，词讼随后。",
};
constexpr std::string_view kKind4[] = {
    "子时：左有贵人，右有饮食。午时：左主饮食，右有凶事。",
    "丑时：左有忧人，右有人恩。未时：左主吉昌，右有中喜。",
    "寅时：左远人来，右若事至。申时：左有损财，右有女思。",
    "卯时：左贵客来，右平安进。酉时：左有客来，右远客至。",
    "辰时：左远客来，右主损害。戌时：左有客至，右主聚会。",
    "巳时：左有饮食，右有凶恶。亥时：左主客至，右主官非。",
};
constexpr std::string_view kKind5[] = {
    "子时：主有僧道来商量事 。午时：主有饮食，喜事来吉。",
    "丑时：主有喜事，临身夺吉。未时：主有客至，相求之事。",
    "寅时：主有饮食，相会大吉。申时：主有喜享，酒食宴乐。",
    "卯时：主有远人，来相见吉。酉时：主有人来，言婚姻事。",
    "辰时：主有财喜，大通达吉，戌时：主有镅讼，口舌之事。",
    "已时：主有财物，之事不利。亥时：主有官非，词讼之事。",
};
constexpr std::string_view kKind6[] = {
    "子时：左主女思，右主失财。丑时：左主口舌，右主争讼。",
    "寅时：左主失财，右主心急。未时：左主饮食，右主人来。",
    "卯时：左主饮食，右主室至。申时：左主行人，右主喜事。",
    "辰时：左主远行，右主室至。酉时：左主失财，右主大吉。",
    "巳时：左主凶事，右主大吉。戌时：左主饮食，右主客至。",
    "午时：左主远信，右主亲来。亥时：左主大吉，右主饮食。",
};

// Indexed by kind, in the same order as kTitles, so a kind number picks a page and its title
// together.
constexpr std::array<std::span<const std::string_view>, kOmenKinds> kPages = {
    kKind0, kKind1, kKind2, kKind3, kKind4, kKind5, kKind6,
};

constexpr std::string_view kTitles[kOmenKinds] = {
    "打喷嚏占卜吉凶", "面热测吉凶", "心惊测吉凶", "犬吠测吉凶", "眼跳测吉凶", "耳热测吉凶", "耳鸣测吉凶",
};

constexpr std::string_view kLegend[] = {
    "说明：",
    "   子时为23点-1点 丑时为1点-3点 寅时为3点-5点 卯时为5点-7点",
    "   辰时为7点-9点 巳时为9点-11点 午时11点-13点 未时13点-15点",
    "   申时15点-17点 酉时17点-19点 戌时19点-21点 亥时为21点-23点",
};

// Guards every lookup by kind, so a kind outside 0..6 gives empty results instead of reading past
// the arrays.
bool ValidKind(int kind) { return kind >= 0 && kind < kOmenKinds; }

// The index is the double-hour number, 0 子 through 11 亥, the numbering that DoubleHourOf returns.
constexpr std::string_view kBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳",
                                            "午", "未", "申", "酉", "戌", "亥"};

// Where each double hour that an entry names begins, in the entry's order. The burning-ears
// page prints 已 for 巳; it is read as 巳 here and left as printed on the page.
std::vector<std::pair<size_t, int>> HoursNamedIn(std::string_view entry) {
    std::vector<std::pair<size_t, int>> named;
    // Searches for the branch followed by 时 and restarts one byte after each hit, so a heading
    // that appears twice in one entry is found both times.
    auto collect = [&](std::string_view character, int doubleHour) {
        const std::string heading = std::string(character) + "时";
        for (size_t at = entry.find(heading); at != std::string_view::npos; at = entry.find(heading, at + 1))
            named.emplace_back(at, doubleHour);
    };
    for (int h = 0; h < 12; ++h) collect(kBranches[h], h);
    collect("已", 5);
    // Sorting by byte position puts the headings in reading order. Each heading's stretch can then
    // end where the next heading begins.
    std::sort(named.begin(), named.end());
    return named;
}

}  // namespace

std::span<const std::string_view> OmenEntries(int kind) {
    // An invalid kind gives an empty span, so OmenPageText returns an empty string for it.
    return ValidKind(kind) ? kPages[static_cast<size_t>(kind)] : std::span<const std::string_view>{};
}

std::string OmenPageText(int kind) {
    std::string text;
    for (std::string_view entry : OmenEntries(kind)) {
        // The two-byte separator goes only between entries, never before the first or after the
        // last. OmenSpanOf counts on exactly these two bytes.
        if (!text.empty()) text += "\n\n";
        text += entry;
    }
    return text;
}

std::string_view OmenTitle(int kind) { return ValidKind(kind) ? kTitles[kind] : std::string_view{}; }

std::span<const std::string_view> OmenLegendLines() { return kLegend; }

// Adding one makes each odd hour start a double hour. Hour 23 gives 24/2 = 12, which wraps to 0
// (子); hour 0 gives 0; hour 13 gives 7 (未).
int DoubleHourOf(int hour) { return ((hour + 1) / 2) % 12; }  // [0, 11]

std::string CurrentDoubleHourText(int doubleHour) {
    if (doubleHour < 0 || doubleHour >= 12) return {};
    const int from = (2 * doubleHour + 23) % 24;  // 子时 begins at 23 of the day before
    // For 午 (6) the start is (12 + 23) % 24 = 11 and the end is 2 × 6 + 1 = 13. For 子 (0) they are
    // 23 and 1.
    return "现在是" + std::string(kBranches[doubleHour]) + "时（" + std::to_string(from) + "点至" +
           std::to_string(2 * doubleHour + 1) + "点）";
}

std::optional<TextSpan> OmenSpanOf(int kind, int doubleHour) {
    if (!ValidKind(kind) || doubleHour < 0 || doubleHour >= 12) return std::nullopt;
    const auto entries = OmenEntries(kind);
    size_t offset = 0;  // of the entry in the page text
    // The offset advances by the entry plus the separator, keeping it equal to the entry's start
    // in OmenPageText.
    for (size_t i = 0; i < entries.size(); offset += entries[i].size() + 2, ++i) {
        const std::string_view entry = entries[i];
        // The sneezing page runs by clock hours from 1 o'clock: its first entry is 丑时.
        if (kind == 0) {
            // (doubleHour + 11) % 12 maps 丑 (1) to entry 0 and 子 (0) to entry 11, the 晚上11点-凌晨1点
            // entry. The whole entry is the span.
            if (i == size_t((doubleHour + 11) % 12)) return TextSpan{offset, entry.size()};
            continue;
        }
        // The headings of an entry need not be consecutive double hours: kKind6 pairs 寅 with 未.
        const auto named = HoursNamedIn(entry);
        for (size_t n = 0; n < named.size(); ++n) {
            if (named[n].second != doubleHour) continue;
            // The stretch runs up to the next heading, or to the end of the entry when it is the
            // last heading.
            size_t end = n + 1 < named.size() ? named[n + 1].first : entry.size();
            while (end > named[n].first && entry[end - 1] == ' ') --end;  // the gap between halves
            return TextSpan{offset + named[n].first, end - named[n].first};
        }
    }
    // When no entry names the double hour, nothing is marked or scrolled to.
    return std::nullopt;
}
