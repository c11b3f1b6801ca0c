/*
 * Implements the Find Address dialog, with one line edit preset from the given values and selected
 * so that typing replaces it. On OK the values are copied, the typed address is put in, and they
 * are kept only when CheckFindAddressDlg returns no refusal. Otherwise the reason is shown through
 * the Prompter, and the field is refocused with its text selected for retyping.
 */
#include "FindAddressDialog.h"

#include "DialogParts.h"
#include "Prompter.h"

#include <QGridLayout>
#include <QLineEdit>

FindAddressDialog::FindAddressDialog(const CFindAddressDlg& values, Prompter& prompter,
                                     QWidget* parent)
    : QDialog(parent), values_(values), prompter_(prompter), address_(new QLineEdit) {
    setWindowTitle(FindAddressDlgTitle);
    address_->setObjectName("Address");
    address_->setText(ToQt(values.Address));
    address_->selectAll();

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(FindAddressLabel, address_), 0, 0);
    grid->addWidget(address_, 0, 1);
    AddOkCancel(this, grid, 2);
    SetDialogUnitsSize(this, 200, 40);
}

void FindAddressDialog::accept() {
    // Copying values_ keeps every field other than the address as it was given.
    CFindAddressDlg typed = values_;
    typed.Address = FromQt(address_->text());
    std::string refusal = CheckFindAddressDlg(typed);
    if (!refusal.empty()) {
        prompter_.Ask(refusal, FindAddressDlgTitle, MsgButtons::Ok, MsgIcon::Stop);
        address_->setFocus();
        address_->selectAll();
        return;
    }
    values_ = typed;
    QDialog::accept();
}
