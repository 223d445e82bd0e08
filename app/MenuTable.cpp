/*
 * Turns the menu table text into a tree of MenuNode values, and action strings into Command
 * values, with no Qt involved. ParseMenuTable reads the text line by line and takes the count of
 * leading spaces as the depth. It splits each entry on bars into caption, action, hint and object
 * name, and hands the action to ParseCommand. ParseCommand tries the "a:" prefix first, then the
 * numbered prefixes, then "jiri:" with its activity check, and last the kNamed word list.
 * HintDisablesEntry stands apart and tests only a hint field.
 */
#include "app/MenuTable.h"

#include <charconv>
#include <stdexcept>

#include "almanac/GoodDays.h"

namespace {

struct Named {
    std::string_view name;
    CommandKind kind;
};
// Words are matched whole and case by case, so "Exit" is unknown. A bare "jiri" gives GoodDays
// with an empty code; "jiri:<activity>" is handled before this table is searched.
constexpr Named kNamed[] = {
    {"exit", CommandKind::Exit},
    {"almanac", CommandKind::Almanac},
    {"mobile", CommandKind::Mobile},
    {"qq", CommandKind::QQ},
    {"anynumber", CommandKind::AnyNumber},
    {"netname", CommandKind::NetName},
    {"babysex", CommandKind::BabySex},
    {"calendar", CommandKind::Calendar},
    {"dreamsearch", CommandKind::DreamSearch},
    {"dreambook", CommandKind::DreamBook},
    {"service", CommandKind::CustomerService},
    {"mail", CommandKind::Mail},
    {"homepage", CommandKind::HomePage},
    {"about", CommandKind::About},
    {"upgrade", CommandKind::Upgrade},
    {"jiri", CommandKind::GoodDays},
    {"openrecord", CommandKind::OpenRecord},
    {"save", CommandKind::SaveResult},
    {"saveas", CommandKind::SaveResultAs},
    {"printsetup", CommandKind::PrintSetup},
    {"print", CommandKind::PrintResult},
    {"namefx", CommandKind::NameAnalysis},
    {"sancai", CommandKind::ThreeTalents},
    {"boneweight", CommandKind::BoneWeight},
    {"zodiac", CommandKind::ZodiacReading},
    {"bloodtype", CommandKind::BloodTypeReading},
    {"starsign", CommandKind::StarSignReading},
};

// The whole view must be one decimal int: "17" gives 17 and "-1" gives -1, but "17x", "+3", "" or
// a value past int's range give nullopt.
std::optional<int> ToInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Always returns at least one field, and the views point into `s`: "a||b" gives {"a","","b"}, ""
// gives {""}, and a trailing bar adds an empty last field.
std::vector<std::string_view> SplitBars(std::string_view s) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (true) {
        size_t bar = s.find('|', pos);
        out.push_back(s.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos));
        if (bar == std::string_view::npos) return out;
        pos = bar + 1;
    }
}

}  // namespace

// An empty action is a valid entry with a None command, which is left unbound. "a:" alone is no
// article; it falls through every test to nullopt. "omen:x" matches its prefix but fails ToInt, so
// it also ends as nullopt.
std::optional<Command> ParseCommand(std::string_view action) {
    if (action.empty()) return Command{};
    if (action.starts_with("a:") && action.size() > 2)
        return Command{CommandKind::Article, 0, std::string(action.substr(2))};
    auto numbered = [&](std::string_view prefix, CommandKind kind) -> std::optional<Command> {
        if (!action.starts_with(prefix)) return std::nullopt;
        if (auto n = ToInt(action.substr(prefix.size()))) return Command{kind, *n, {}};
        return std::nullopt;
    };
    if (auto c = numbered("i:", CommandKind::Illustrated)) return c;
    if (auto c = numbered("omen:", CommandKind::Omen)) return c;
    if (auto c = numbered("stararticle:", CommandKind::StarSignArticle)) return c;
    if (action.starts_with("jiri:")) {
        const std::string_view activity = action.substr(5);
        if (!IsGoodDayActivity(activity)) return std::nullopt;
        return Command{CommandKind::GoodDays, 0, std::string(activity)};
    }
    for (const Named& n : kNamed)
        if (n.name == action) return Command{n.kind, 0, {}};
    return std::nullopt;
}

std::vector<MenuNode> ParseMenuTable(std::string_view text) {
    std::vector<MenuNode> menus;
    // Open menus from the top level down; stack[d] receives entries of depth d + 1.
    std::vector<MenuNode*> stack;
    int lineNo = 0;
    size_t pos = 0;
    // Together with the breaks at the line's end, `<=` lets a last line without '\n' be read. A
    // text ending in '\n' gives one final empty line, which stops the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // A CR LF table parses the same as an LF one.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const char* why) {
            throw std::invalid_argument("menu table line " + std::to_string(lineNo) + ": " + why);
        };
        // Only spaces count toward depth; a tab stays part of the body.
        size_t depth = 0;
        while (depth < line.size() && line[depth] == ' ') ++depth;
        std::string_view body = line.substr(depth);
        // A line of spaces only is an error here, while a truly empty line was skipped above.
        if (body.empty()) fail("blank entry");

        MenuNode node;
        if (body == "-") {
            node.type = MenuNode::Type::Separator;
        } else {
            // '>' marks a submenu only below the top level; at depth 0 it stays in the caption.
            bool submenu = depth > 0 && body.front() == '>';
            if (submenu) body.remove_prefix(1);
            auto fields = SplitBars(body);
            if (fields.size() > 4) fail("too many fields");
            node.caption = std::string(fields[0]);
            if (node.caption.empty()) fail("empty caption");
            if (depth == 0 || submenu) {
                node.type = MenuNode::Type::Menu;
                // "Caption|" with an empty action is accepted for a menu.
                if (fields.size() > 1 && !fields[1].empty()) fail("a menu has no action");
            } else {
                // The fields are caption|action|hint|objectName. An entry with no action field
                // parses "" and gets a None command.
                auto cmd = ParseCommand(fields.size() > 1 ? fields[1] : std::string_view());
                if (!cmd) fail("unknown action");
                node.command = *cmd;
                if (fields.size() > 2) node.hint = std::string(fields[2]);
                if (fields.size() > 3) node.objectName = std::string(fields[3]);
            }
        }

        if (depth == 0) {
            if (node.type != MenuNode::Type::Menu) fail("top level holds menus only");
            menus.push_back(std::move(node));
            // Each pointer on the stack refers to the last element of its vector, and the stack is
            // cut back before that vector grows again. A reallocation therefore never leaves a
            // dangling pointer on it.
            stack.assign(1, &menus.back());
        } else {
            // After a top menu the stack has size 1. An entry at depth 2 under a plain depth-1
            // entry fails, because 2 > 1. After ">Sub" at depth 1 the size is 2, so depth 2 is
            // accepted.
            if (depth > stack.size()) fail("entry deeper than its menu");
            // Stepping back, for example from depth 3 to depth 1, closes the deeper submenus, and
            // the entry joins the top menu.
            stack.resize(depth);
            MenuNode* parent = stack.back();
            parent->children.push_back(std::move(node));
            if (parent->children.back().type == MenuNode::Type::Menu)
                stack.push_back(&parent->children.back());
        }
        if (end == text.size()) break;
    }
    return menus;
}

// " F..." gives true; "f...", "" and all-blank hints give false.
bool HintDisablesEntry(std::string_view hint) {
    size_t b = hint.find_first_not_of(' ');
    return b != std::string_view::npos && hint[b] == 'F';
}
