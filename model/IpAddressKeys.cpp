/*
 * Decides caret moves between the four IP number fields from the focused field's state. Key and
 * Edited both clear movedOnTo_ first, so a remembered move lasts only until the next key or edit.
 */
#include "IpAddressKeys.h"

namespace {
constexpr unsigned LastField = 3;
constexpr unsigned FieldDigits = 3;
} // namespace

IpMove IpAddressKeys::Key(IpKey key, const IpFieldCaret& at) {
    // This is read before the reset below.
    const bool justMovedOn = movedOnTo_ == at.Field;
    const bool atStart = at.Caret == 0 && !at.Selection;
    const bool atEnd = at.Caret == at.Length && !at.Selection;
    movedOnTo_ = NoField;
    switch (key) {
    case IpKey::Dot:
        if (justMovedOn) {
            // Re-arming keeps further dots swallowed too.
            movedOnTo_ = at.Field; // the dot that goes with the move: taken already
            return IpMove::Swallow;
        }
        // A dot in the last field or an empty field is swallowed.
        if (at.Field < LastField && at.Length > 0) {
            movedOnTo_ = at.Field + 1;
            return IpMove::OnSelected;
        }
        return IpMove::Swallow;
    case IpKey::Backspace:
        // Backspace right after a move goes back even though the caret is not at the start.
        return at.Field > 0 && (justMovedOn || atStart) ? IpMove::BackAtEnd : IpMove::None;
    case IpKey::Left:
        return at.Field > 0 && atStart ? IpMove::BackAtEnd : IpMove::None;
    case IpKey::Right:
        return at.Field < LastField && atEnd ? IpMove::OnAtStart : IpMove::None;
    case IpKey::Digit:
    case IpKey::Other:
        break;
    }
    return IpMove::None;
}

bool IpAddressKeys::Edited(const IpFieldCaret& after) {
    movedOnTo_ = NoField;
    // Typing "192" into field 0, caret at 3, moves on to field 1.
    if (after.Field == LastField || after.Length < FieldDigits || after.Caret < after.Length ||
        after.Selection) {
        return false;
    }
    movedOnTo_ = after.Field + 1;
    return true;
}
