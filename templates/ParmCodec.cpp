/*
 * Converts between template parameters and a module's 16-bit configuration words. Decoding
 * extracts a field (word Ofs, shifted down by Shift, masked) and shows it as a choice index or as
 * unsigned, signed or BCD text. Encoding parses that text back, checks MinVal..MaxVal and rewrites
 * only the field's bits. Numbers are parsed by hand so that overflow fails rather than wraps. BCD
 * is range-checked in decimal and stored as the same digits read in hexadecimal. EncodeParms stops
 * at the first refusal and reports it under the parameter's description.
 */
#include "ParmCodec.h"

#include "Addressing.h"
#include "FormatText.h"
#include "Prompter.h"

#include <cstdint>

namespace {

bool IsBlank(char c) {
    // These are the same six characters isspace accepts in the C locale, whatever locale is
    // current.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* SkipLeadingBlanks(const char* p) {
    while (IsBlank(*p)) {
        ++p;
    }
    return p;
}

// Decimal digits up to the first other character, at least one. A value
// beyond the limit is no number at all rather than a wrapped one, so that it
// cannot slip through a range check.
bool ReadMagnitude(const char* p, unsigned base, std::uint64_t limit, std::uint64_t& value) {
    value = 0;
    bool any = false;
    // The limit is checked after each digit. For example, "2147483648" fails against 0x7fffffff
    // but passes against 0x80000000. A value within 32 bits times 16 cannot overflow 64 bits.
    for (;; ++p) {
        unsigned digit = 0;
        if (*p >= '0' && *p <= '9') {
            digit = static_cast<unsigned>(*p - '0');
        } else if (base == 16 && *p >= 'a' && *p <= 'f') {
            digit = static_cast<unsigned>(*p - 'a' + 10);
        } else if (base == 16 && *p >= 'A' && *p <= 'F') {
            digit = static_cast<unsigned>(*p - 'A' + 10);
        } else {
            break;
        }
        value = value * base + digit;
        if (value > limit) {
            return false;
        }
        any = true;
    }
    // No digit at all is a failure, so "", "-" and " x" are all invalid.
    return any;
}

// Leading blanks, an optional sign, decimal digits; the rest is not looked at.
bool ReadSignedDecimal(const std::string& text, std::int32_t& value) {
    const char* p = SkipLeadingBlanks(text.c_str());
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    std::uint64_t magnitude = 0;
    // A minus sign allows one more in magnitude, so "-2147483648" is read but "+2147483648" is
    // refused.
    if (!ReadMagnitude(p, 10, negative ? 0x80000000ull : 0x7fffffffull, magnitude)) {
        return false;
    }
    // Negation is done in 64 bits, so a magnitude of 0x80000000 becomes INT32_MIN without
    // overflowing.
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(magnitude);
    return true;
}

// As above without a minus sign: a negative number is not an unsigned one.
bool ReadUnsignedDecimal(const std::string& text, std::uint32_t& value) {
    const char* p = SkipLeadingBlanks(text.c_str());
    // A '-' is not skipped here, so ReadMagnitude meets it as its first character and fails.
    if (*p == '+') {
        ++p;
    }
    std::uint64_t magnitude = 0;
    if (!ReadMagnitude(p, 10, 0xffffffffull, magnitude)) {
        return false;
    }
    value = static_cast<std::uint32_t>(magnitude);
    return true;
}

// The BCD digits: the same text read as hexadecimal, after blanks and, for a
// signed parameter, one minus sign. Digits only, so the number read is the
// one the decimal reading checked ("12a4" stays 12a4, "0x12" reads 0).
bool ReadBcdDigits(const std::string& text, bool skipMinus, std::uint32_t& value) {
    const char* p = SkipLeadingBlanks(text.c_str());
    if (skipMinus && *p == '-') {
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    std::uint64_t magnitude = 0;
    // For example, "1234" passes the decimal range check as 1234 and is stored as 0x1234.
    // "4294967295" passes in decimal but overflows as hex, so it is refused.
    if (!ReadMagnitude(p, 16, 0xffffffffull, magnitude)) {
        return false;
    }
    value = static_cast<std::uint32_t>(magnitude);
    return true;
}

std::uint16_t FieldBits(const BtModParm& parm) {
    // For example, Mask 0x0F with Shift 4 gives 0x00F0. Bits shifted past bit 15 are lost in the
    // cast.
    return static_cast<std::uint16_t>(parm.Mask << parm.Shift);
}

void StoreField(const BtModParm& parm, std::uint32_t value, CfgWords& words) {
    std::uint16_t& word = words[parm.Ofs];
    // The field is cleared, then OR-ed with the masked value, so the word's other bits stay. For
    // example, value 0x1F with Mask 0x0F and Shift 4 stores 0xF0.
    word = static_cast<std::uint16_t>(word & ~FieldBits(parm));
    word = static_cast<std::uint16_t>(word | ((value & parm.Mask) << parm.Shift));
}

std::string EncodeSelect(const BtModParm& parm, const ParmControl& control, CfgWords& words) {
    // A choice that matched nothing when decoded leaves the word as it was and is never refused.
    if (control.Choice < 0 || control.Choice >= parm.SelCount) {
        return ""; // no current entry: nothing chosen, nothing to store
    }
    std::uint16_t value = parm.Choices[control.Choice].Value;
    std::uint16_t& word = words[parm.Ofs];
    word = static_cast<std::uint16_t>(word & ~FieldBits(parm));
    // The choice's value goes in as the template gives it, not masked.
    word = static_cast<std::uint16_t>(word | (value << parm.Shift));
    return "";
}

std::string SignedRangeMessage(std::int32_t n, const BtModParm& parm) {
    return FormatText("Numeric Value '%d' Out of Range (%d -> %d)", n, parm.MinVal, parm.MaxVal);
}

bool InRange(std::int32_t n, const BtModParm& parm) {
    return n >= parm.MinVal && n <= parm.MaxVal;
}

std::string EncodeBinary(const BtModParm& parm, const ParmControl& control, CfgWords& words) {
    std::int32_t n = 0;
    if (!ReadSignedDecimal(control.Text, n)) {
        return "Invalid Numeric Value";
    }
    // Both binary kinds are range-checked as signed 32-bit values. A negative value is stored as
    // its low bits, so -1 with Mask 0xFF stores 0xFF.
    if (!InRange(n, parm)) {
        return SignedRangeMessage(n, parm);
    }
    StoreField(parm, static_cast<std::uint32_t>(n), words);
    return "";
}

std::string EncodeBcdUns(const BtModParm& parm, const ParmControl& control, CfgWords& words) {
    std::uint32_t n = 0;
    if (!ReadUnsignedDecimal(control.Text, n)) {
        return "Invalid Numeric Value";
    }
    // The range check uses the decimal reading; the stored bits come from reading the same text
    // again as hex.
    if (!InRange(static_cast<std::int32_t>(n), parm)) {
        return FormatText("Numeric Value '%u' Out of Range (%u -> %u)", n,
                             static_cast<std::uint32_t>(parm.MinVal),
                             static_cast<std::uint32_t>(parm.MaxVal));
    }
    std::uint32_t bcd = 0;
    if (!ReadBcdDigits(control.Text, false, bcd)) {
        return "Invalid BCD Value";
    }
    StoreField(parm, bcd, words);
    return "";
}

std::string EncodeBcdSgn(const BtModParm& parm, const ParmControl& control, CfgWords& words) {
    std::int32_t n = 0;
    if (!ReadSignedDecimal(control.Text, n)) {
        return "Invalid Numeric Value";
    }
    if (!InRange(n, parm)) {
        return SignedRangeMessage(n, parm);
    }
    std::uint32_t bcd = 0;
    if (!ReadBcdDigits(control.Text, true, bcd)) {
        return "Invalid BCD Value";
    }
    // The sign first: a sign bit inside the field's own mask is then
    // overwritten by the field, as the module reads it.
    std::uint16_t& signWord = words[parm.SgnOfs];
    auto signBit = static_cast<std::uint16_t>(1u << parm.SgnShift);
    // The sign bit is set only when n is negative, so "-0" reads as 0 and clears it.
    signWord = static_cast<std::uint16_t>(n < 0 ? signWord | signBit : signWord & ~signBit);
    StoreField(parm, bcd, words);
    return "";
}

// Sign extension from the mask's highest bit; a mask of 0 has no sign.
std::int16_t SignExtended(std::uint16_t value, std::uint16_t mask) {
    if (mask == 0) {
        return 0;
    }
    std::uint16_t top = 0x8000;
    // This finds the mask's highest set bit. For example, v 0x1F with Mask 0x1F has bit 0x10 set,
    // becomes 0xFFFF and gives -1, while v 0x0F gives 15.
    while ((mask & top) == 0) {
        top >>= 1;
    }
    if ((value & top) != 0) {
        value = static_cast<std::uint16_t>(value | ~mask);
    }
    return static_cast<std::int16_t>(value);
}

} // namespace

std::uint16_t ParmFieldValue(const BtModParm& parm, const CfgWords& words) {
    // For example, word 0x1234 with Shift 4 and Mask 0xFF gives 0x23.
    return static_cast<std::uint16_t>((words[parm.Ofs] >> parm.Shift) & parm.Mask);
}

ParmControl DecodeParm(const BtModParm& parm, const CfgWords& words) {
    ParmControl control;
    std::uint16_t v = ParmFieldValue(parm, words);
    switch (parm.Kind) {
    case ParmKindSelect:
        // With no match, Choice keeps ParmControl's default.
        for (unsigned i = 0; i < parm.SelCount && i < TplMaxChoices; ++i) {
            if (parm.Choices[i].Value == v) {
                control.Choice = static_cast<int>(i); // the last match wins
            }
        }
        break;
    case ParmKindBinUns:
        control.Text = FormatText("%u", v);
        break;
    case ParmKindBinSgn:
        control.Text = FormatText("%d", SignExtended(v, parm.Mask));
        break;
    case ParmKindBcdUns:
        // BCD is shown as hex digits, so a stored 0x0123 reads "123".
        control.Text = FormatText("%x", v);
        break;
    case ParmKindBcdSgn:
        // The sign comes from its own word and bit. The digits are printed the same way whether
        // the sign bit is set or not.
        if (((words[parm.SgnOfs] >> parm.SgnShift) & 1u) != 0) {
            control.Text = FormatText("-%x", v);
        } else {
            control.Text = FormatText("%x", v);
        }
        break;
    // An unknown kind gets a default control and encodes nothing.
    default:
        break;
    }
    return control;
}

std::vector<ParmControl> DecodeParms(const BtModTemplate& tpl, const CfgWords& words) {
    std::vector<ParmControl> controls;
    // The loop stops at ParmCount, so the uncounted trailing parameter described in the template
    // header gets no control.
    for (unsigned i = 0; i < tpl.ParmCount && i < TplMaxParms; ++i) {
        controls.push_back(DecodeParm(tpl.Parms[i], words));
    }
    return controls;
}

std::string EncodeParm(const BtModParm& parm, const ParmControl& control, CfgWords& words) {
    switch (parm.Kind) {
    case ParmKindSelect:
        return EncodeSelect(parm, control, words);
    case ParmKindBinUns:
    case ParmKindBinSgn:
        return EncodeBinary(parm, control, words);
    case ParmKindBcdUns:
        return EncodeBcdUns(parm, control, words);
    case ParmKindBcdSgn:
        return EncodeBcdSgn(parm, control, words);
    default:
        return "";
    }
}

bool EncodeParms(const BtModTemplate& tpl, const std::vector<ParmControl>& controls,
                 CfgWords& words, Prompter& prompter) {
    // Parameters are written in template order, so a later one sharing bits overwrites an earlier
    // one. A shorter control list simply ends the loop. Fields encoded before a refusal stay in
    // words, which is why callers pass a copy.
    for (unsigned i = 0; i < tpl.ParmCount && i < TplMaxParms && i < controls.size(); ++i) {
        const BtModParm& parm = tpl.Parms[i];
        std::string error = EncodeParm(parm, controls[i], words);
        if (!error.empty()) {
            prompter.Ask(error, parm.Desc, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
    }
    return true;
}

std::string ParmDialogTitle(const BtModTemplate& tpl, unsigned btIndex) {
    // The rack is printed as two octal digits, and the group and slot in octal.
    return FormatText("BT Module Parameterization - %s - R%02o_G%o_S%o", tpl.Name,
                         BtRack(btIndex), BtIoGroup(btIndex), BtSlot(btIndex));
}
