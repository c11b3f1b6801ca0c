#pragma once
// The "Export RSLogix5000 Aliases" dialog: file name with its "..." button,
// alias prefix, base tag and the two check boxes.

#include "AliasExport.h"
#include "CExpDlg.h"

#include <QDialog>
#include <functional>

class Prompter;
class QCheckBox;
class QLineEdit;

// Asks for the file to write, starting from the current name; "" when cancelled.
using ExportFileChooser = std::function<QString(QWidget* parent, const QString& current)>;
// The platform's save-file dialog for alias files.
QString ChooseExportFile(QWidget* parent, const QString& current);

class ExpDialog : public QDialog {
    Q_OBJECT
  public:
    ExpDialog(const CExpDlg& values, Prompter& prompter, QWidget* parent = nullptr,
              ExportFileChooser chooser = ChooseExportFile);
    const CExpDlg& Values() const { return values_; }

    void accept() override;

  private:
    void Browse();

    CExpDlg values_;
    Prompter& prompter_;
    ExportFileChooser chooser_;
    QLineEdit* fileName_;
    QLineEdit* prefix_;
    QLineEdit* baseTag_;
    QCheckBox* inputOnly_;
    QCheckBox* diagCounters_;
};

bool RunExpDialog(QWidget* parent, CExpDlg& values, Prompter& prompter);
bool RunExpDialog(QWidget* parent, CExpDlg& values);
// For ExportAliasFile.
ExpDlgRunner MakeExpDlgRunner(QWidget* parent, Prompter& prompter);
