/*
 * A dialog that keeps its own copy of a CTelvaIP, replaced only by a successful accept. Values
 * reads that copy back, and AddressField gives direct access to the address edit.
 */
#pragma once
// The "TelvaAbRioScan - TELVA IP Address" dialog: one IPv4 address field.

#include "CTelvaIP.h"

#include <QDialog>

class IpAddressEdit;
class Prompter;

class TelvaIpDialog : public QDialog {
    Q_OBJECT
  public:
    TelvaIpDialog(const CTelvaIP& values, Prompter& prompter, QWidget* parent = nullptr);
    const CTelvaIP& Values() const { return values_; }
    IpAddressEdit* AddressField() const { return address_; }

    void accept() override;

  private:
    void Refuse(const QString& text, int field);

    CTelvaIP values_;
    Prompter& prompter_;
    IpAddressEdit* address_;
};

bool RunTelvaIpDialog(QWidget* parent, CTelvaIP& values, Prompter& prompter);
bool RunTelvaIpDialog(QWidget* parent, CTelvaIP& values);
