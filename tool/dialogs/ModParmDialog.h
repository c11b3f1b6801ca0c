#pragma once
// The "BT Module Parameterization" dialog, built at run time from a template:
// a label and an edit or a selection list per parameter, on the template's
// grid of three columns. The description, note and buttons stand at the top;
// the grid below scrolls when the dialog would not fit the screen.

#include "CModCfgDlg.h"
#include "CModParmDlg.h"

#include <QDialog>
#include <vector>

class Prompter;
class QScrollArea;

class ModParmDialog : public QDialog {
    Q_OBJECT
  public:
    ModParmDialog(const BtModTemplate& tpl, const CModParmDlg& values, Prompter& prompter,
                  QWidget* parent = nullptr);
    const CModParmDlg& Values() const { return values_; }

    void accept() override;

  protected:
    // A control that takes the focus is scrolled into view with its label.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FitToScreen(QSize gridSize);
    void ShowWhole(std::size_t parm);

    const BtModTemplate& tpl_;
    CModParmDlg values_;
    Prompter& prompter_;
    std::vector<QWidget*> controls_; // per parameter: QLineEdit or QComboBox
    std::vector<QWidget*> labels_;
    QScrollArea* scroll_ = nullptr;
};

bool RunModParmDialog(QWidget* parent, const BtModTemplate& tpl, CModParmDlg& values,
                      Prompter& prompter);
// "&Configure" of the module properties dialog runs the editor through this.
ParmEditorRunner MakeParmEditorRunner(QWidget* parent, Prompter& prompter);
