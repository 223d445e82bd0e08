#pragma once
// What the surname and given-name boxes accept: Chinese characters only, however they arrive
// (typed, committed by an input method, pasted), and no more of them than the grids read.
// Texts are code points; no Qt.
#include <cstddef>
#include <string>
#include <string_view>

// The grids read two characters of a surname and three of a given name.
inline constexpr std::size_t kSurnameMaxChars = 2;
inline constexpr std::size_t kGivenNameMaxChars = 3;

// A Han ideograph that GBK holds as one double-byte character, so that it has a stroke count
// and takes two bytes in the grid arithmetic.
bool IsNameCharacter(char32_t c);

// `text` without the characters that are no name characters.
std::u32string NameCharacters(std::u32string_view text);

// One edit of a name box: `before` is the accepted text, `after` the text the edit made.
struct NameEdit {
    std::u32string text;
    std::size_t cursor = 0;  // [0, text.size()]
};

// The text a box keeps after an edit: `after` without its non-name characters, and, when that
// is longer than `maxChars`, with the inserted characters cut to the room the old ones leave,
// as a full box refuses more typing. `cursor` is the edit's cursor in `after`.
NameEdit CapNameEdit(std::u32string_view before, std::u32string_view after, std::size_t cursor,
                     std::size_t maxChars);
