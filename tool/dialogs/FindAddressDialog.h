#pragma once
// The "Find Address" dialog: one field for a scheduled-block address
// ("I3.Data[120]"); OK refuses what does not read, with the reason.

#include "CFindAddressDlg.h"

#include <QDialog>

class Prompter;
class QLineEdit;

class FindAddressDialog : public QDialog {
    Q_OBJECT
  public:
    FindAddressDialog(const CFindAddressDlg& values, Prompter& prompter, QWidget* parent = nullptr);
    const CFindAddressDlg& Values() const { return values_; }
    QLineEdit* AddressField() const { return address_; }

    void accept() override;

  private:
    CFindAddressDlg values_;
    Prompter& prompter_;
    QLineEdit* address_;
};
