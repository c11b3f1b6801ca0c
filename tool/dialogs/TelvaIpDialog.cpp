/*
 * Edits the single IPv4 address of a CTelvaIP in an IpAddressEdit, whose fields are filled from
 * the stored 32-bit address. Two kinds of refusal go through Refuse: a paste the edit signals it
 * rejected, and a field ReadIpFields rejects on OK. Refuse shows the text and then selects the
 * field to be corrected. The Run functions copy the result back only when the dialog is accepted.
 */
#include "TelvaIpDialog.h"

#include "DialogParts.h"
#include "IpAddressEdit.h"
#include "PlatformNotices.h"
#include "QtPrompter.h"

#include <QGridLayout>
#include <QLineEdit>

TelvaIpDialog::TelvaIpDialog(const CTelvaIP& values, Prompter& prompter, QWidget* parent)
    : QDialog(parent), values_(values), prompter_(prompter), address_(new IpAddressEdit) {
    setWindowTitle(TelvaIpDlgTitle);
    address_->setObjectName("TelvaIp");
    address_->SetFields(IpFieldsFromAddress(values.Address));
    connect(address_, &IpAddressEdit::PasteRefused, this, &TelvaIpDialog::Refuse);

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("TELVA IP :", address_->Field(0)), 0, 0);
    grid->addWidget(address_, 0, 1);
    AddOkCancel(this, grid, 2);
    SetDialogUnitsSize(this, 153, 61);
}

// The dialog's own box; then the field is ready to be typed over.
void TelvaIpDialog::Refuse(const QString& text, int field) {
    prompter_.Ask(FromQt(text), ProgramName, MsgButtons::Ok, MsgIcon::None);
    QLineEdit* edit = address_->Field(field);
    edit->setFocus();
    edit->selectAll();
}

void TelvaIpDialog::accept() {
    std::uint32_t address = 0;
    unsigned badField = 0;
    // A non-empty message sets badField to the field to fix; the address reaches values_ only when
    // the message is empty.
    std::string refusal = ReadIpFields(address_->Fields(), address, &badField);
    if (!refusal.empty()) {
        Refuse(ToQt(refusal), static_cast<int>(badField));
        return;
    }
    values_.Address = address;
    QDialog::accept();
}

bool RunTelvaIpDialog(QWidget* parent, CTelvaIP& values, Prompter& prompter) {
    TelvaIpDialog dialog(values, prompter, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values = dialog.Values();
    return true;
}

bool RunTelvaIpDialog(QWidget* parent, CTelvaIP& values) {
    QtPrompter prompter(parent);
    return RunTelvaIpDialog(parent, values, prompter);
}
