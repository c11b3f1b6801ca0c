#pragma once
// The I/O report - exported as HTML or CSV, printed, printed to PDF - and
// Find Address, which names what holds a word and makes its item the tree's
// current one. None of them changes the project.

#include "AddressLookup.h"
#include "CFindAddressDlg.h"
#include "CommandGroup.h"
#include "IoReport.h"

#include <string>

class CIoView;

class ReportCommands : public CommandGroup {
  public:
    ReportCommands(CommandContext& context, CIoView& tree) : context_(context), tree_(tree) {}

    bool Run(unsigned commandId) override;

  private:
    // The I/O report, named as the alias export names words.
    IoReport Report();
    AliasNaming ReportNaming() const;
    void ExportReport();
    void PrintReport();
    void PrintReportToPdf();
    void FindAddress();

    CommandContext& context_;
    CIoView& tree_;
    CFindAddressDlg findAddress_; // the last address looked up, offered again
};
