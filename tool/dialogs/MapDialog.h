#pragma once
// The manual map dialog: a block list and a list of free offsets for each
// direction; OK only while both offsets are chosen.

#include "MapDlgRules.h"

#include <QDialog>

class QComboBox;
class QPushButton;

class MapDialog : public QDialog {
    Q_OBJECT
  public:
    // The model supplies the free words; the caller has released the item's
    // own words so that its current place is offered.
    MapDialog(const RioConfigModel& model, const CMapDlg& values, QWidget* parent = nullptr);
    const CMapDlg& Values() const { return values_; }

    void accept() override;

  private:
    struct Side {
        Dir Direction;
        QComboBox* Block;
        QComboBox* Offset;
        OffsetList Candidates;
    };

    void FillOffsets(Side& side);
    void ChooseBlock(Side& side, int index);
    void ChooseOffset(Side& side, int index);
    void UpdateOk();

    const RioConfigModel& model_;
    CMapDlg values_;  // what OK hands back
    CMapDlg working_; // what the lists show
    Side input_;
    Side output_;
    QPushButton* ok_;
};

bool RunMapDialog(QWidget* parent, const RioConfigModel& model, CMapDlg& values);
// For MapRackManually and MapBtModManually.
MapDialogRunner MakeMapDialogRunner(QWidget* parent, const RioConfigModel& model);
