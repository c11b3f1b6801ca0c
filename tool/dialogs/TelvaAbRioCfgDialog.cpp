/*
 * Edits a copy of a CTelvaAbRioCfgDlg in a modal Qt dialog and hands it back only when OK passes
 * every check. The constructor fills the name field, the baud list and the two check boxes from
 * the values passed in. On OK, accept turns the name into project text, reads the other controls
 * and runs CheckTelvaAbRioCfgDlg. Any refusal is shown through the Prompter, and the dialog stays
 * open. The Run functions copy the accepted values into the caller's struct; the two-argument form
 * shows its boxes as Qt message boxes over the parent.
 */
#include "TelvaAbRioCfgDialog.h"

#include "DialogParts.h"
#include "PlatformNotices.h"
#include "ProjectText.h"
#include "QtPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TelvaAbRioCfgDialog::TelvaAbRioCfgDialog(const CTelvaAbRioCfgDlg& values, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), values_(values), prompter_(prompter), name_(new QLineEdit),
      baud_(new QComboBox), telva2_(new QCheckBox("TELVA2 :")),
      ledDebug_(new QCheckBox("LEDs in Debug Mode :")) {
    setWindowTitle(TelvaAbRioCfgDlgTitle);
    name_->setObjectName("Name");
    baud_->setObjectName("Baud");
    telva2_->setObjectName("Telva2");
    ledDebug_->setObjectName("LedDebugMode");

    name_->setMaxLength(TelvaNameMaxChars);
    // The project file quotes the name: a name holding a quote would not
    // read back as written. Blanks, commas and ";" are a name's own.
    name_->setValidator(new QRegularExpressionValidator(QRegularExpression("[^\"]*"), name_));
    name_->setText(ProjectToQt(values.Name));
    for (const char* text : BaudEntryTexts) {
        baud_->addItem(text);
    }
    // The combo index is the Baud value itself; a value of NoBaudChosen or above selects index -1,
    // so the list opens with nothing chosen.
    baud_->setCurrentIndex(values.Baud < NoBaudChosen ? static_cast<int>(values.Baud) : -1);
    // The TELVA2 box has its text on the left of the box.
    telva2_->setLayoutDirection(Qt::RightToLeft);
    telva2_->setChecked(values.Telva2);
    ledDebug_->setChecked(values.LedDebugMode);

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("TELVA Name :", name_), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 3);
    grid->addWidget(MakeLabel("Baud Rate :", baud_), 1, 0);
    grid->addWidget(baud_, 1, 1);
    grid->addWidget(telva2_, 1, 2);
    grid->addWidget(ledDebug_, 2, 1, 1, 2);
    AddOkCancel(this, grid, 4);
    SetDialogUnitsSize(this, 212, 62);
}

void TelvaAbRioCfgDialog::accept() {
    CTelvaAbRioCfgDlg chosen;
    // A name that cannot be held as project text is refused with a box naming the field, and focus
    // goes back to the name.
    if (!ProjectFromQt(name_->text(), chosen.Name)) {
        prompter_.Ask(NotProjectTextMessage("TelvaName"), ProgramName, MsgButtons::Ok,
                      MsgIcon::Exclamation);
        name_->setFocus();
        return;
    }
    // currentIndex is -1 when no baud was chosen; BaudFromSelection is handed that value as it is.
    chosen.Baud = BaudFromSelection(baud_->currentIndex());
    chosen.Telva2 = telva2_->isChecked();
    chosen.LedDebugMode = ledDebug_->isChecked();
    // An empty string means the values pass; otherwise the returned text is shown to the user as
    // it stands.
    std::string refusal = CheckTelvaAbRioCfgDlg(chosen);
    if (!refusal.empty()) {
        prompter_.Ask(refusal, ProgramName, MsgButtons::Ok, MsgIcon::Exclamation);
        name_->setFocus();
        return;
    }
    // values_ is replaced only here, so Cancel or any refusal leaves the values the dialog was
    // built from as they were.
    values_ = chosen;
    QDialog::accept();
}

bool RunTelvaAbRioCfgDialog(QWidget* parent, CTelvaAbRioCfgDlg& values, Prompter& prompter) {
    TelvaAbRioCfgDialog dialog(values, prompter, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The caller's struct changes only when the dialog was accepted.
    values = dialog.Values();
    return true;
}

bool RunTelvaAbRioCfgDialog(QWidget* parent, CTelvaAbRioCfgDlg& values) {
    // The prompter lives on the stack for the whole modal run and has the same parent as the
    // dialog.
    QtPrompter prompter(parent);
    return RunTelvaAbRioCfgDialog(parent, values, prompter);
}
