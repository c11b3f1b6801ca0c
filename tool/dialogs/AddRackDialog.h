#pragma once
// The "Add/Resize Rack" dialog: rack, start group and end group lists.

#include "CAddRackDlg.h"

#include <QDialog>

class Prompter;
class QComboBox;

class AddRackDialog : public QDialog {
    Q_OBJECT
  public:
    AddRackDialog(const CAddRackDlg& values, Prompter& prompter, QWidget* parent = nullptr);
    const CAddRackDlg& Values() const { return values_; }

    void accept() override;

  private:
    CAddRackDlg values_;
    Prompter& prompter_;
    QComboBox* rack_;
    QComboBox* startGrp_;
    QComboBox* endGrp_;
};

// Shows the dialog modally; on OK the chosen values replace values.
bool RunAddRackDialog(QWidget* parent, CAddRackDlg& values, Prompter& prompter);
bool RunAddRackDialog(QWidget* parent, CAddRackDlg& values);
