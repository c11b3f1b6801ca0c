#pragma once
// The I/O module properties dialog: module type, "&Configure", the mode
// radios, the update times and the three length lists. Every change goes
// through the dialog's rules and the controls then show the values again.

#include "CModCfgDlg.h"

#include <QDialog>

class Prompter;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

class ModCfgDialog : public QDialog {
    Q_OBJECT
  public:
    // tpl is the one template buffer: it holds the chosen type's template
    // while the dialog is open. runEditor runs the parameter editor.
    ModCfgDialog(const CModCfgDlg& values, BtModTemplate& tpl, Prompter& prompter,
                 ParmEditorRunner runEditor, QWidget* parent = nullptr);
    const CModCfgDlg& Values() const { return values_; }
    void SetEditorRunner(ParmEditorRunner runEditor) { runEditor_ = std::move(runEditor); }

    void accept() override;

  private:
    void ReadEdits();
    void Show();

    CModCfgDlg values_;  // what OK hands back
    CModCfgDlg working_; // what the controls show
    BtModTemplate& tpl_;
    Prompter& prompter_;
    ParmEditorRunner runEditor_;
    QComboBox* type_;
    QPushButton* configure_;
    QButtonGroup* modes_;
    QLineEdit* btrTme_;
    QLineEdit* btwTme_;
    QComboBox* btrLen_;
    QComboBox* btwLen_;
    QComboBox* cfgLen_;
};

// Shows the opened dialog modally; on OK the values are the accepted ones.
bool RunModCfgDialog(QWidget* parent, CModCfgDlg& values, BtModTemplate& tpl, Prompter& prompter);
// For EditModuleProperties.
ModCfgDialogRunner MakeModCfgDialogRunner(QWidget* parent, BtModTemplate& tpl, Prompter& prompter);
