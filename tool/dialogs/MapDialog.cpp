/*
 * Edits a working copy of the map values for both directions and hands it back only through OK.
 * The constructor lets MapDlgOpen prepare the copy, then fills each side's block list and offset
 * list. A block choice runs MapDlgChooseBlock and refills that side's offsets from the model; an
 * offset choice goes through MapDlgChooseOffset. After each change the OK button follows
 * MapDlgOkEnabled, and RunMapDialog writes the caller's values only when the dialog is accepted.
 */
#include "MapDialog.h"

#include "DialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {
QComboBox* MakeCombo(const QString& name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setMinimumContentsLength(7);
    return combo;
}

QGroupBox* MakeGroup(const char* title, QComboBox* block, QComboBox* offset) {
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->addWidget(MakeLabel("Clx Block :", block), 0, 0);
    grid->addWidget(block, 0, 1);
    grid->addWidget(MakeLabel("Data Offset :", offset), 1, 0);
    grid->addWidget(offset, 1, 1);
    return group;
}
} // namespace

MapDialog::MapDialog(const RioConfigModel& model, const CMapDlg& values, QWidget* parent)
    : QDialog(parent), model_(model), values_(values),
      working_(values), input_{Dir::Input, MakeCombo("InpBlock"), MakeCombo("InpOffset"), {}},
      output_{Dir::Output, MakeCombo("OutBlock"), MakeCombo("OutOffset"), {}}, ok_(nullptr) {
    // The title is read after MapDlgOpen, so it shows the opened values.
    MapDlgOpen(model_, working_);
    setWindowTitle(ToQt(working_.Title));

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeGroup("Input Mapping", input_.Block, input_.Offset), 0, 0);
    grid->addWidget(MakeGroup("Output Mapping", output_.Block, output_.Offset), 0, 1);
    ok_ = AddOkCancel(this, grid, 2);

    for (Side* side : {&input_, &output_}) {
        // One entry per block, so a combo index is the block number itself and can be stored and
        // compared directly.
        for (unsigned block = 0; block < BlockCount; ++block) {
            side->Block->addItem(ToQt(MapBlockEntryText(block)));
        }
        int block = side->Direction == Dir::Input ? working_.InpBlk : working_.OutBlk;
        side->Block->setCurrentIndex(block);
        FillOffsets(*side);
        // These are connected after the lists are filled; activated fires only for a user's
        // choice, so the filling and selecting above runs no handler.
        connect(side->Block, &QComboBox::activated, this,
                [this, side](int index) { ChooseBlock(*side, index); });
        connect(side->Offset, &QComboBox::activated, this,
                [this, side](int index) { ChooseOffset(*side, index); });
    }
    UpdateOk();
    SetDialogUnitsSize(this, 238, 73);
}

void MapDialog::FillOffsets(Side& side) {
    // The candidates are kept on the side so that ChooseOffset maps a combo index back through the
    // same list the combo was filled from.
    side.Candidates = MapDlgCandidates(model_, side.Direction, working_);
    unsigned length = side.Direction == Dir::Input ? working_.InpLen : working_.OutLen;
    side.Offset->clear();
    for (unsigned i = 0; i < side.Candidates.Count; ++i) {
        side.Offset->addItem(ToQt(MapOffsetEntryText(side.Candidates.Offsets[i], length)));
    }
    int offset = side.Direction == Dir::Input ? working_.InpOfs : working_.OutOfs;
    side.Offset->setCurrentIndex(MapDlgCandidateIndex(side.Candidates, offset));
}

void MapDialog::ChooseBlock(Side& side, int index) {
    int current = side.Direction == Dir::Input ? working_.InpBlk : working_.OutBlk;
    // Picking the block already chosen keeps its offsets and their selection as they are.
    if (index == current) {
        return;
    }
    MapDlgChooseBlock(working_, side.Direction, index);
    FillOffsets(side);
    UpdateOk();
}

void MapDialog::ChooseOffset(Side& side, int index) {
    MapDlgChooseOffset(working_, side.Direction, side.Candidates, index);
    UpdateOk();
}

void MapDialog::UpdateOk() {
    ok_->setEnabled(MapDlgOkEnabled(working_));
}

void MapDialog::accept() {
    if (!MapDlgOkEnabled(working_)) {
        return; // Enter on a disabled OK does not close the dialog.
    }
    MapDlgFinish(working_);
    values_ = working_;
    QDialog::accept();
}

bool RunMapDialog(QWidget* parent, const RioConfigModel& model, CMapDlg& values) {
    MapDialog dialog(model, values, parent);
    // On Cancel the caller's values are left untouched.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values = dialog.Values();
    return true;
}

MapDialogRunner MakeMapDialogRunner(QWidget* parent, const RioConfigModel& model) {
    // The model is held by reference, so it must outlive the returned runner.
    return [parent, &model](CMapDlg& values) { return RunMapDialog(parent, model, values); };
}
