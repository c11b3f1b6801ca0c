#pragma once
// The lines of the controller alias file: the header, the discrete rack
// aliases, a BT module's aliases and the diagnostic comments of block 15.
// Every line ends in CR LF, on every platform; each is appended to out.

#include "CExpDlg.h"
#include "RioConfigModel.h"

#include <string>

struct BtModTemplate;

void WriteAliasHeader(std::string& out);

// Status and control word of each rack, then its group words, partial rack
// by partial rack. Output lines are left out with InputOnly.
void WriteRackAliases(const RioConfigModel& model, const CExpDlg& options, std::string& out);

// The module's status and control words and bits by its mode, and its data
// words that the template names, up to the module's own lengths.
void WriteBtModAliases(const RioConfigModel& model, unsigned btIndex, const BtModTemplate& tpl,
                       const CExpDlg& options, std::string& out);

// Block 15: the counters, the TELVA2 counters and, for each block in use
// (BlockInUse as computed) and block 15, the update-time words.
void WriteDiagnosticComments(const RioConfigModel& model, const CExpDlg& options, bool telva2,
                             std::string& out);
