/*
 * Implements the alias-export dialog. It has edits for the file name, alias prefix and base tag,
 * two check boxes, and a browse button that asks the ExportFileChooser, by default the platform's
 * save-file dialog. On OK the two alias texts are converted to project text first, and a character
 * that does not convert is refused. The whole choice is then checked with CheckExpDlg, which names
 * the field at fault. Either refusal is shown through the Prompter and puts focus on that field
 * with its text selected. RunExpDialog copies the values back only on acceptance, and
 * MakeExpDlgRunner wraps it as an ExpDlgRunner.
 */
#include "ExpDialog.h"

#include "DialogParts.h"
#include "PlatformNotices.h"
#include "ProjectText.h"
#include "QtPrompter.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace {
// Typing stops at the limit, but a longer value given at the start (a long
// remembered path) stays whole, so that OK names the problem instead of
// silently cutting it.
QLineEdit* MakeEdit(const char* name, const QString& value, unsigned maxChars) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    // For example, a limit of 10 and a 14-character starting value give a maximum length of 14, so
    // setText below keeps all 14 characters.
    edit->setMaxLength(std::max(static_cast<int>(maxChars), static_cast<int>(value.size())));
    edit->setText(value);
    return edit;
}
} // namespace

QString ChooseExportFile(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent, QString(), current, ExpFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(ExpFileDefaultExtension);
    // This puts the current name in the dialog's file-name box, and the directory argument above
    // starts browsing from the same place.
    dialog.selectFile(current);
    // A cancelled dialog, or one with no file selected, gives an empty string, which Browse takes
    // as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().first();
}

ExpDialog::ExpDialog(const CExpDlg& values, Prompter& prompter, QWidget* parent,
                     ExportFileChooser chooser)
    : QDialog(parent), values_(values), prompter_(prompter), chooser_(std::move(chooser)),
      fileName_(MakeEdit("FileName", ToQt(values.FileName), ExpFileNameMaxChars)),
      prefix_(MakeEdit("AliasPrefix", ProjectToQt(values.AliasPrefix), ExpAliasPrefixMaxChars)),
      baseTag_(MakeEdit("BaseTag", ProjectToQt(values.BaseTag), ExpBaseTagMaxChars)),
      inputOnly_(new QCheckBox("&Input Only")),
      diagCounters_(new QCheckBox("&Diagnostic Counters")) {
    setWindowTitle(ExpDlgTitle);
    inputOnly_->setObjectName("InputOnly");
    diagCounters_->setObjectName("DiagCounters");
    inputOnly_->setChecked(values.InputOnly);
    diagCounters_->setChecked(values.DiagCounters);
    fileName_->setMinimumWidth(fileName_->fontMetrics().averageCharWidth() * 50);
    auto* browse = new QPushButton("...");
    browse->setObjectName("Browse");
    browse->setAutoDefault(false);
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance("....") + 24);
    connect(browse, &QPushButton::clicked, this, &ExpDialog::Browse);

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("FileName :", fileName_), 0, 0);
    grid->addWidget(fileName_, 0, 1, 1, 2);
    grid->addWidget(browse, 0, 3);
    grid->addWidget(MakeLabel("Alias Prefix :", prefix_), 1, 0);
    grid->addWidget(prefix_, 1, 1);
    grid->addWidget(inputOnly_, 1, 2);
    grid->addWidget(MakeLabel("Base Tag :", baseTag_), 2, 0);
    grid->addWidget(baseTag_, 2, 1);
    grid->addWidget(diagCounters_, 2, 2);
    AddOkCancel(this, grid, 4);
}

void ExpDialog::Browse() {
    QString chosen = chooser_(this, fileName_->text());
    if (chosen.isEmpty()) {
        return;
    }
    // The limit is widened as MakeEdit does, so a chosen path longer than ExpFileNameMaxChars is
    // set whole and any length problem is reported on OK instead.
    fileName_->setMaxLength(
        std::max(static_cast<int>(ExpFileNameMaxChars), static_cast<int>(chosen.size())));
    fileName_->setText(chosen);
}

void ExpDialog::accept() {
    CExpDlg chosen;
    chosen.FileName = FromQt(fileName_->text());
    // The alias texts go into the alias file as project text.
    for (auto [edit, text, field] : {std::tuple{prefix_, &chosen.AliasPrefix, "Alias Prefix"},
                                     std::tuple{baseTag_, &chosen.BaseTag, "Base Tag"}}) {
        // The conversion writes straight into chosen, and the first field that fails ends accept,
        // so a bad Alias Prefix is reported before Base Tag is looked at.
        if (!ProjectFromQt(edit->text(), *text)) {
            prompter_.Ask(NotProjectTextMessage(field), ProgramName, MsgButtons::Ok,
                          MsgIcon::Exclamation);
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
    chosen.InputOnly = inputOnly_->isChecked();
    chosen.DiagCounters = diagCounters_->isChecked();
    ExpDlgCheck check = CheckExpDlg(chosen);
    if (check.Field != ExpField::None) {
        prompter_.Ask(check.Message, ProgramName, MsgButtons::Ok, MsgIcon::Exclamation);
        // Any field other than FileName and AliasPrefix is taken to be the base tag.
        QLineEdit* edit = check.Field == ExpField::FileName      ? fileName_
                          : check.Field == ExpField::AliasPrefix ? prefix_
                                                                 : baseTag_;
        edit->setFocus();
        edit->selectAll();
        return;
    }
    values_ = chosen;
    QDialog::accept();
}

bool RunExpDialog(QWidget* parent, CExpDlg& values, Prompter& prompter) {
    ExpDialog dialog(values, prompter, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values = dialog.Values();
    return true;
}

bool RunExpDialog(QWidget* parent, CExpDlg& values) {
    QtPrompter prompter(parent);
    return RunExpDialog(parent, values, prompter);
}

ExpDlgRunner MakeExpDlgRunner(QWidget* parent, Prompter& prompter) {
    // The runner holds the prompter by reference and the parent by pointer, so both must outlive
    // every call of the returned function.
    return [parent, &prompter](CExpDlg& values) { return RunExpDialog(parent, values, prompter); };
}
