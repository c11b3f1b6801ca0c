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
    // templates gives the chosen type's template; runEditor runs the
    // parameter editor.
    ModCfgDialog(const CModCfgDlg& values, TemplateCache& templates, Prompter& prompter,
                 ParmEditorRunner runEditor, QWidget* parent = nullptr);
    const CModCfgDlg& Values() const { return values_; }
    void SetEditorRunner(ParmEditorRunner runEditor) { runEditor_ = std::move(runEditor); }

    void accept() override;

  private:
    void ReadEdits();
    void Show();

    CModCfgDlg values_;  // what OK hands back
    CModCfgDlg working_; // what the controls show
    TemplateCache& templates_;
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
bool RunModCfgDialog(QWidget* parent, CModCfgDlg& values, TemplateCache& templates,
                     Prompter& prompter);
// For EditModuleProperties.
ModCfgDialogRunner MakeModCfgDialogRunner(QWidget* parent, TemplateCache& templates,
                                          Prompter& prompter);
