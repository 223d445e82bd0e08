/*
 * Checks which characters may stand in a name and how an edit is reduced to them. IsNameCharacter
 * accepts Han ideographs that GBK can encode and refuses letters, digits, full-width forms,
 * punctuation, other scripts and emoji. CapNameEdit takes the text before and after an edit, the
 * cursor and a maximum length, and returns the filtered text with the cursor moved to match.
 */
#include <gtest/gtest.h>

#include "numerology/NameInput.h"

namespace {

TEST(NameInput, OnlyChineseCharactersGbkHoldsAreNameCharacters) {
    for (char32_t c : {U'张', U'三', U'丂', U'〇', U'龥'}) EXPECT_TRUE(IsNameCharacter(c)) << int(c);
    for (char32_t c : {U'a', U'Z', U'1', U' ', U'\u3000', U'，', U'Ａ', U'１', U'あ', U'가', U'😀',
                       U'\U00020000',  // 𠀀: a Han ideograph GBK does not hold
                       U'\u9FFF'})
        EXPECT_FALSE(IsNameCharacter(c)) << int(c);
    // Only 张 and 三 survive; the Latin letters, blanks, emoji and full-width punctuation are
    // dropped.
    EXPECT_EQ(NameCharacters(U"Zhang张 San三😀！"), U"张三");
}

TEST(NameInput, EditsKeepOnlyNameCharactersAndTheirCursor) {
    struct Case {
        const char* what;
        std::u32string before, after;
        std::size_t cursor;
        std::size_t max;
        std::u32string text;
        std::size_t textCursor;
    };
    // The result cursor counts the name characters left before the edit cursor: in "ab李c三" with
    // cursor 4, only 李 precedes it, so the cursor becomes 1.
    const Case cases[] = {
        {"a typed character", U"张", U"张三", 2, 3, U"张三", 2},
        {"a typed letter", U"张", U"张a", 2, 3, U"张", 1},
        {"a pasted mixture", U"", U"Zhang 张😀三!", 11, 3, U"张三", 2},
        {"a paste before the old text", U"三", U"ab李c三", 4, 3, U"李三", 1},
        {"a deletion", U"张三丰", U"张丰", 1, 3, U"张丰", 1},
        // The cap: the inserted characters get the room the old ones leave.
        {"a long paste into an empty surname", U"", U"上官婉儿", 4, 2, U"上官", 2},
        {"a long paste into an empty given name", U"", U"一二三四五", 5, 3, U"一二三", 3},
        {"typing at the end of a full box", U"张三丰", U"张三丰李", 4, 3, U"张三丰", 3},
        {"typing at the start of a full box", U"张三丰", U"李张三丰", 1, 3, U"张三丰", 0},
        {"a paste replacing the middle", U"张三丰", U"张李四丰", 3, 3, U"张李丰", 2},
        {"repeated characters", U"三三", U"三三三", 3, 2, U"三三", 2},
        {"a mixed paste that fits once filtered", U"张", U"张 San三", 7, 2, U"张三", 2},
    };
    for (const Case& c : cases) {
        const NameEdit edit = CapNameEdit(c.before, c.after, c.cursor, c.max);
        EXPECT_EQ(edit.text, c.text) << c.what;
        EXPECT_EQ(edit.cursor, c.textCursor) << c.what;
    }
}

}  // namespace
