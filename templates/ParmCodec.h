#pragma once
// The parameterization of a BT module: each template parameter is a bit
// field in the module's configuration words. Decoding turns the field into
// what its control shows; encoding turns the controls back into the words,
// with the template's limits checked.

#include "BtModTemplate.h"

#include <cstdint>
#include <string>
#include <vector>

class Prompter;

using CfgWords = std::uint16_t[TplMaxWords];

// What one parameter's control holds: the edit's text for the number kinds,
// the current entry of the list for a selection list.
struct ParmControl {
    std::string Text;
    int Choice = -1; // index into Choices; -1 = no current entry
};

// (words[Ofs] >> Shift) & Mask, in 16 bits.
std::uint16_t ParmFieldValue(const BtModParm& parm, const CfgWords& words);

// The control as the dialog opens. A selection list shows the last choice
// whose value equals the field, or none.
ParmControl DecodeParm(const BtModParm& parm, const CfgWords& words);

// One control per counted parameter of the template, in template order.
std::vector<ParmControl> DecodeParms(const BtModTemplate& tpl, const CfgWords& words);

// Stores the control's value in the parameter's field. Returns "" or the
// message for a refused value, whose caption is the parameter's Desc; the
// words are then left as they were. A selection list with no current entry
// leaves its field unchanged.
std::string EncodeParm(const BtModParm& parm, const ParmControl& control, CfgWords& words);

// OK of the dialog: encodes every parameter in template order. The first
// refused value is shown (caption the parameter's Desc, exclamation icon) and
// ends the encoding with false; the parameters before it are already encoded.
bool EncodeParms(const BtModTemplate& tpl, const std::vector<ParmControl>& controls,
                 CfgWords& words, Prompter& prompter);

// "BT Module Parameterization - <name> - R<rack>_G<group>_S<slot>", rack in octal.
std::string ParmDialogTitle(const BtModTemplate& tpl, unsigned btIndex);
