#include "numerology/NameInput.h"

#include <algorithm>

#include "text/Gbk.h"

namespace {

bool IsHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           c == 0x3007;  // 〇
}

// Every Han ideograph GBK holds lies in the Basic Multilingual Plane, above U+07FF.
std::string Utf8OfBmp(char32_t c) {
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

}  // namespace

bool IsNameCharacter(char32_t c) {
    if (!IsHan(c)) return false;
    // GBK writes a character it lacks as one "?".
    return Utf8ToGbk(Utf8OfBmp(c)).size() == 2;
}

std::u32string NameCharacters(std::u32string_view text) {
    std::u32string kept;
    for (char32_t c : text)
        if (IsNameCharacter(c)) kept.push_back(c);
    return kept;
}

NameEdit CapNameEdit(std::u32string_view before, std::u32string_view after, std::size_t cursor,
                     std::size_t maxChars) {
    NameEdit edit;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == cursor) edit.cursor = edit.text.size();
        if (IsNameCharacter(after[i])) edit.text.push_back(after[i]);
    }
    if (cursor >= after.size()) edit.cursor = edit.text.size();
    if (edit.text.size() <= maxChars) return edit;

    // The edit replaced the middle of the old text: a common head and tail stay as they were,
    // and what was put between them gets only the room they leave.
    const std::u32string old = NameCharacters(before);
    const std::u32string& now = edit.text;
    std::size_t head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
    std::size_t tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const std::size_t room = maxChars > head + tail ? maxChars - head - tail : 0;
    const std::size_t inserted = std::min(room, now.size() - head - tail);
    std::u32string capped = now.substr(0, head) + now.substr(head, inserted) + now.substr(now.size() - tail);
    capped.resize(std::min(capped.size(), maxChars));  // an old text that was already too long
    edit.cursor = std::min(head + inserted, capped.size());
    edit.text = std::move(capped);
    return edit;
}
