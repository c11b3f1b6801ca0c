#pragma once
// "Where is this word?": an address typed by the user, and what the word at
// that address holds - which rack or BT module, which of its words and the
// alias the alias file gives it - or the free run it lies in.

#include "AliasNames.h"
#include "BlockOccupancy.h"

#include <string>

class TemplateCache;
class Prompter;

struct BlockAddress {
    Dir Direction = Dir::Input;
    unsigned Block = 0;
    unsigned Word = 0;
};

// Reads "I3.Data[120]" or "O0.Data[ 10]" (blanks inside the brackets as the
// tree pads them, letters in either case) or the controller's
// "TAG:3:I.Data[120]". Returns "" or the message that says what is wrong.
std::string ParseBlockAddress(const std::string& text, BlockAddress& address);

// "I3.Data[120]", as the tree shows a word ("I%u.Data[%3u]").
std::string BlockAddressText(Dir dir, unsigned block, unsigned word);

// The alias file's naming: the prefix of every alias and the module tag.
struct AliasNaming {
    std::string Prefix = "RIO_";
    std::string BaseTag = "NoName";
};

struct WordDescription {
    BlockAddress Address;
    WordOwner Owner;
    unsigned WordInRange = 0; // Owned: the word's place in the item's range, from 0
    std::string Type;         // Owned by a BT module: its template name
    std::string Controller;   // the controller's address of the word
    WordAlias Alias;          // Owned: the word's alias, Name "" when it has none
    // Two lines, each ending in "\n":
    //   I0.Data[ 45]: R00_G2_S0 (AI8-VI), input word 5 of I0.Data[ 40] to I0.Data[ 53] (14 words)
    //   NoName:0:I.Data[45] RIO_r00g2s0_BTRCh4 "Channel 4 value"
    std::string Text;
};

// Describes the word at a valid address. A BT module's words are named
// with its template, from the cache; a template that does not load is said
// through the prompter ("Load BT Module Template") and the word goes unnamed,
// as the alias file leaves out every word of that module.
WordDescription DescribeWord(const RioConfigModel& model, const BlockAddress& address,
                             const AliasNaming& naming, const std::string& templatesDir,
                             TemplateCache& templates, Prompter& prompter);
