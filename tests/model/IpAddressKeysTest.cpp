#include "IpAddressKeys.h"

#include <gtest/gtest.h>

namespace {
// The focused field: which one, its digits, the caret, and whether anything
// is selected.
IpFieldCaret At(unsigned field, unsigned length, unsigned caret, bool selection = false) {
    return {field, length, caret, selection};
}
} // namespace

// Without a move just made, what each key does where it is pressed.
TEST(IpAddressKeys, KeysAtAFieldsEdgeMoveToTheFieldBeside) {
    struct Case {
        IpKey key;
        IpFieldCaret at;
        IpMove move;
    } cases[] = {
        // "." after a number moves on, the next number selected; in an empty
        // field or the last one it does nothing.
        {IpKey::Dot, At(0, 2, 2), IpMove::OnSelected},
        {IpKey::Dot, At(0, 3, 3, true), IpMove::OnSelected},
        {IpKey::Dot, At(2, 1, 0), IpMove::OnSelected},
        {IpKey::Dot, At(1, 0, 0), IpMove::Swallow},
        {IpKey::Dot, At(3, 2, 2), IpMove::Swallow},
        // Backspace and Left at a field's start: the field before, caret at its end.
        {IpKey::Backspace, At(2, 2, 0), IpMove::BackAtEnd},
        {IpKey::Backspace, At(2, 2, 1), IpMove::None},
        {IpKey::Backspace, At(2, 2, 0, true), IpMove::None},
        {IpKey::Backspace, At(0, 2, 0), IpMove::None},
        {IpKey::Left, At(3, 1, 0), IpMove::BackAtEnd},
        {IpKey::Left, At(3, 1, 1), IpMove::None},
        {IpKey::Left, At(1, 3, 0, true), IpMove::None},
        {IpKey::Left, At(0, 3, 0), IpMove::None},
        // Right at a field's end: the next field, caret at its start.
        {IpKey::Right, At(0, 3, 3), IpMove::OnAtStart},
        {IpKey::Right, At(1, 0, 0), IpMove::OnAtStart},
        {IpKey::Right, At(0, 3, 2), IpMove::None},
        {IpKey::Right, At(0, 3, 3, true), IpMove::None},
        {IpKey::Right, At(3, 1, 1), IpMove::None},
        // Digits and other keys are the field's own editing.
        {IpKey::Digit, At(0, 3, 3), IpMove::None},
        {IpKey::Digit, At(0, 3, 1, true), IpMove::None},
        {IpKey::Other, At(1, 2, 0), IpMove::None},
    };
    for (const Case& c : cases) {
        IpAddressKeys keys;
        EXPECT_EQ(keys.Key(c.key, c.at), c.move)
            << "key " << static_cast<int>(c.key) << " in field " << c.at.Field << " length "
            << c.at.Length << " caret " << c.at.Caret << (c.at.Selection ? " selected" : "");
    }
}

TEST(IpAddressKeys, AThirdDigitAtTheEndMovesOn) {
    IpAddressKeys keys;
    EXPECT_TRUE(keys.Edited(At(0, 3, 3)));
    EXPECT_TRUE(keys.Edited(At(2, 3, 3)));
    EXPECT_FALSE(keys.Edited(At(3, 3, 3)));
    EXPECT_FALSE(keys.Edited(At(1, 3, 2))); // a digit put in before others
    EXPECT_FALSE(keys.Edited(At(1, 2, 2)));
}

// Typing "192." or "1.." must not skip a field: the dot after a move is
// the move's own, and so is Backspace right after it.
TEST(IpAddressKeys, TheKeyRightAfterAMoveActsOnTheMove) {
    IpAddressKeys keys;
    ASSERT_TRUE(keys.Edited(At(0, 3, 3)));
    EXPECT_EQ(keys.Key(IpKey::Dot, At(1, 1, 1, true)), IpMove::Swallow);
    EXPECT_EQ(keys.Key(IpKey::Dot, At(1, 1, 1, true)), IpMove::Swallow);
    EXPECT_EQ(keys.Key(IpKey::Digit, At(1, 1, 1, true)), IpMove::None);
    EXPECT_EQ(keys.Key(IpKey::Dot, At(1, 1, 1)), IpMove::OnSelected);

    // Backspace right after a move goes back, although the next number is
    // selected; one key later it deletes as usual.
    EXPECT_EQ(keys.Key(IpKey::Backspace, At(2, 2, 2, true)), IpMove::BackAtEnd);
    ASSERT_TRUE(keys.Edited(At(1, 3, 3)));
    EXPECT_EQ(keys.Key(IpKey::Digit, At(2, 2, 2, true)), IpMove::None);
    EXPECT_EQ(keys.Key(IpKey::Backspace, At(2, 1, 1)), IpMove::None);

    // A move is remembered for the field moved to only.
    ASSERT_EQ(keys.Key(IpKey::Dot, At(0, 1, 1)), IpMove::OnSelected);
    EXPECT_EQ(keys.Key(IpKey::Dot, At(2, 1, 1, true)), IpMove::OnSelected);

    // A click or the focus from outside forgets it.
    ASSERT_TRUE(keys.Edited(At(0, 3, 3)));
    keys.Reset();
    EXPECT_EQ(keys.Key(IpKey::Dot, At(1, 1, 1, true)), IpMove::OnSelected);
}
