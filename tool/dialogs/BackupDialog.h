#pragma once
// The "Backup before Overwrite" dialog: the check box that turns the backup
// on and the folder it saves to, with its "..." button.

#include "CBackupDlg.h"

#include <QDialog>
#include <functional>

class Prompter;
class QCheckBox;
class QLineEdit;

// Asks for a folder, starting from the current one; "" when cancelled.
using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;

class BackupDialog : public QDialog {
    Q_OBJECT
  public:
    BackupDialog(const CBackupDlg& values, Prompter& prompter, FolderChooser chooser,
                 QWidget* parent = nullptr);
    const CBackupDlg& Values() const { return values_; }

    void accept() override;

  private:
    void Browse();

    CBackupDlg values_;
    Prompter& prompter_;
    FolderChooser chooser_;
    QCheckBox* enabled_;
    QLineEdit* folder_;
};
