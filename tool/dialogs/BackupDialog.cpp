/*
 * Implements the backup-before-overwrite dialog, with a check box that turns saving on and a
 * folder field with a browse button. Browse asks the injected FolderChooser. When the chooser
 * returns a folder, Browse puts it in the field and ticks the box. On OK the dialog builds a
 * CBackupDlg from the two controls and shows CheckBackupDlg's message through the Prompter if
 * there is one. Otherwise it keeps the new values in values_.
 */
#include "BackupDialog.h"

#include "DialogParts.h"
#include "Prompter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

BackupDialog::BackupDialog(const CBackupDlg& values, Prompter& prompter, FolderChooser chooser,
                           QWidget* parent)
    : QDialog(parent), values_(values), prompter_(prompter), chooser_(std::move(chooser)),
      enabled_(new QCheckBox("&Save the module's configuration before a download replaces it")),
      folder_(new QLineEdit) {
    setWindowTitle(BackupDlgTitle);
    enabled_->setObjectName("Enabled");
    folder_->setObjectName("Folder");
    enabled_->setChecked(values.Enabled);
    folder_->setText(ToQt(values.Folder));
    folder_->setMinimumWidth(folder_->fontMetrics().averageCharWidth() * 50);
    auto* browse = new QPushButton("...");
    browse->setObjectName("Browse");
    // This keeps the browse button from becoming the default when it takes focus, so Enter still
    // goes to OK.
    browse->setAutoDefault(false);
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance("....") + 24);
    connect(browse, &QPushButton::clicked, this, &BackupDialog::Browse);

    auto* grid = new QGridLayout(this);
    grid->addWidget(enabled_, 0, 0, 1, 3);
    grid->addWidget(MakeLabel("&Folder :", folder_), 1, 0);
    grid->addWidget(folder_, 1, 1);
    grid->addWidget(browse, 1, 2);
    AddOkCancel(this, grid, 3);
}

void BackupDialog::Browse() {
    // With no chooser set, the result is empty and the click changes nothing.
    const QString chosen = chooser_ ? chooser_(this, folder_->text()) : QString();
    if (!chosen.isEmpty()) {
        folder_->setText(chosen);
        // Picking a folder implies the backup is wanted, so the box is ticked with it.
        enabled_->setChecked(true);
    }
}

void BackupDialog::accept() {
    CBackupDlg chosen;
    chosen.Enabled = enabled_->isChecked();
    chosen.Folder = FromQt(folder_->text());
    const std::string refusal = CheckBackupDlg(chosen);
    if (!refusal.empty()) {
        prompter_.Ask(refusal, BackupDlgTitle, MsgButtons::Ok, MsgIcon::Exclamation);
        // Focus returns to the folder field whatever CheckBackupDlg refused.
        folder_->setFocus();
        return;
    }
    values_ = chosen;
    QDialog::accept();
}
