#pragma once
// How the alias file names the words of a project: the controller's address
// of a word and the whole-word alias of each word of a rack's or a BT
// module's range. The alias file, the I/O report and the address lookup all
// name words through these, so that they always agree.

#include "BlockMapping.h"
#include "RioConfigModel.h"

#include <string>

struct BtModTemplate;
struct TplAlias;

struct WordAlias {
    std::string Name; // "" when the alias file names no such word
    std::string Desc;
};

// "TAG:3:I.Data[120]", the word as the controller's module tag holds it.
std::string ControllerAddress(const std::string& baseTag, Dir dir, unsigned block, unsigned word);
void AppendControllerAddress(std::string& text, const std::string& baseTag, Dir dir, unsigned block,
                             unsigned word);

// What every alias name of a BT module begins with: "RIO_r02g1s0".
std::string BtAliasStem(const std::string& prefix, unsigned btIndex);
void AppendBtAliasStem(std::string& text, const std::string& prefix, unsigned btIndex);

// A BT module's status (input) or control (output) word 0 or 1: what its
// alias name has after the stem ("_BTR_STS"), and its description.
struct BtWordName {
    const char* Suffix;
    const char* Desc;
};
BtWordName BtStatusControlName(Dir dir, unsigned word);

// The template's alias of data word data (word 2 + data of the module's
// range), or null when the template names none there or the module's own
// BtrLen (BtwLen) ends before it.
const TplAlias* BtDataAlias(const RioConfigModel& model, unsigned btIndex, Dir dir, unsigned data,
                            const BtModTemplate& tpl);

// The beginnings of a rack's alias names in one direction:
// "RIO_R02_, RIO_I02" (status word, then the group words RIO_I020..7).
std::string RackAliasPrefixes(const std::string& prefix, unsigned rack, Dir dir);

// Word 0..9 of the rack's range: the status (control) word, and from word 2
// the discrete word of each I/O group that a partial rack of the rack covers.
WordAlias RackWordAlias(const RioConfigModel& model, unsigned rack, Dir dir, unsigned word,
                        const std::string& prefix);

// Word 0.. of the module's range: the BTR and BTW status (control) words,
// then the data words that the template names, up to the module's own
// BtrLen (BtwLen).
WordAlias BtWordAlias(const RioConfigModel& model, unsigned btIndex, Dir dir, unsigned word,
                      const BtModTemplate& tpl, const std::string& prefix);
