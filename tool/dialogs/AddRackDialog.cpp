/*
 * Builds the Add/Resize Rack dialog from a CAddRackDlg, lets the user pick a rack, a start group
 * and an end group from lists, and on OK checks the choice with CheckAddRackDlg before keeping it.
 * Each list's index is the value itself, so a value out of range shows as no selection and is
 * carried through unchanged. A refusal is shown through the Prompter and leaves the dialog open.
 * RunAddRackDialog copies the kept values back to the caller only when the dialog ends accepted.
 */
#include "AddRackDialog.h"

#include "DialogParts.h"
#include "QtPrompter.h"
#include "RioCfg.h"

#include <QComboBox>
#include <QGridLayout>

namespace {
QComboBox* MakeCombo(const char* name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    return combo;
}

// A selection the list cannot show keeps the caller's value.
unsigned SelectionOr(const QComboBox* combo, unsigned value) {
    // currentIndex is -1 when nothing is selected, and then the caller's value comes back: -1 with
    // value 7 gives 7, while index 2 gives 2.
    return combo->currentIndex() < 0 ? value : static_cast<unsigned>(combo->currentIndex());
}
} // namespace

AddRackDialog::AddRackDialog(const CAddRackDlg& values, Prompter& prompter, QWidget* parent)
    : QDialog(parent), values_(values), prompter_(prompter), rack_(MakeCombo("Rack")),
      startGrp_(MakeCombo("StartGrp")), endGrp_(MakeCombo("EndGrp")) {
    setWindowTitle(AddRackDlgTitle);
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        rack_->addItem(ToQt(RackEntryText(rack)));
    }
    for (unsigned m = 0; m < 4; ++m) {
        startGrp_->addItem(ToQt(StartGrpEntryText(m)));
        endGrp_->addItem(ToQt(EndGrpEntryText(m)));
    }
    // A rack at or above RackCount selects nothing rather than a wrong entry; accept then passes
    // the original number to CheckAddRackDlg through SelectionOr.
    rack_->setCurrentIndex(values.Rack < RackCount ? static_cast<int>(values.Rack) : -1);
    startGrp_->setCurrentIndex(values.FirstModGrp < 4 ? static_cast<int>(values.FirstModGrp) : -1);
    endGrp_->setCurrentIndex(values.LastModGrp < 4 ? static_cast<int>(values.LastModGrp) : -1);
    // A rack that is not selectable is shown in a disabled list, and its value still goes through
    // accept unchanged.
    rack_->setEnabled(values.RackSelectable);

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("Rack :", rack_), 0, 0);
    grid->addWidget(rack_, 0, 1);
    grid->addWidget(MakeLabel("Start Grp :", startGrp_), 1, 0);
    grid->addWidget(startGrp_, 1, 1);
    grid->addWidget(MakeLabel("End Grp :", endGrp_), 1, 2);
    grid->addWidget(endGrp_, 1, 3);
    AddOkCancel(this, grid, 4);
    SetDialogUnitsSize(this, 210, 54);
}

void AddRackDialog::accept() {
    // Starting from a copy keeps every field that the dialog does not show.
    CAddRackDlg chosen = values_;
    chosen.Rack = SelectionOr(rack_, values_.Rack);
    chosen.FirstModGrp = SelectionOr(startGrp_, values_.FirstModGrp);
    chosen.LastModGrp = SelectionOr(endGrp_, values_.LastModGrp);
    std::string refusal = CheckAddRackDlg(chosen);
    if (!refusal.empty()) {
        prompter_.Ask(refusal, AddRackCheckCaption, MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    values_ = chosen;
    QDialog::accept();
}

bool RunAddRackDialog(QWidget* parent, CAddRackDlg& values, Prompter& prompter) {
    AddRackDialog dialog(values, prompter, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values = dialog.Values();
    return true;
}

// The refusal boxes of this overload are parented to the same window as the dialog.
bool RunAddRackDialog(QWidget* parent, CAddRackDlg& values) {
    QtPrompter prompter(parent);
    return RunAddRackDialog(parent, values, prompter);
}
