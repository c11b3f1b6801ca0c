#pragma once
// The keys of the IP address field that move the caret between its four
// number fields, so that an address typed key by key is the address typed,
// whatever the fields held. A third digit at a field's end, or a "." after a
// number, moves on into the next field with its number selected, so that
// typing replaces it; a "." right after such a move is the one already
// taken. Backspace, Left and Right at a field's edge go into the field beside
// it with the caret at the near end and nothing selected, so that what is
// typed next is added. Every other key is the number field's own editing.

enum class IpKey { Digit, Dot, Backspace, Left, Right, Other };

// The focused number field as a key finds it.
struct IpFieldCaret {
    unsigned Field = 0; // 0 to 3, first dotted number first
    unsigned Length = 0;
    unsigned Caret = 0; // 0 to Length
    bool Selection = false;
};

enum class IpMove {
    None,       // the field edits as usual
    Swallow,    // the key does nothing
    OnSelected, // into the next field, its number selected
    BackAtEnd,  // into the field before, the caret after its number
    OnAtStart,  // into the next field, the caret before its number
};

class IpAddressKeys {
  public:
    // The move a key pressed in the focused field makes.
    IpMove Key(IpKey key, const IpFieldCaret& at);
    // The field's number changed by the field's own editing: true when that
    // moves on (OnSelected), after a third digit with the caret at the end.
    bool Edited(const IpFieldCaret& after);
    // The user clicked or the focus came from outside: no move to remember.
    void Reset() { movedOnTo_ = NoField; }

  private:
    static constexpr unsigned NoField = 4;
    // The field just moved on to, until anything else is done there: a "."
    // or Backspace there acts on the move itself.
    unsigned movedOnTo_ = NoField;
};
