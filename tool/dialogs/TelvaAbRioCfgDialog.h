#pragma once
// The "TELVA-AB-RIO Module Properties" dialog: module name, baud rate and the
// TELVA2 and LED debug check boxes.

#include "CTelvaAbRioCfgDlg.h"

#include <QDialog>

class Prompter;
class QCheckBox;
class QComboBox;
class QLineEdit;

class TelvaAbRioCfgDialog : public QDialog {
    Q_OBJECT
  public:
    TelvaAbRioCfgDialog(const CTelvaAbRioCfgDlg& values, Prompter& prompter,
                        QWidget* parent = nullptr);
    const CTelvaAbRioCfgDlg& Values() const { return values_; }

    void accept() override;

  private:
    CTelvaAbRioCfgDlg values_;
    Prompter& prompter_;
    QLineEdit* name_;
    QComboBox* baud_;
    QCheckBox* telva2_;
    QCheckBox* ledDebug_;
};

bool RunTelvaAbRioCfgDialog(QWidget* parent, CTelvaAbRioCfgDlg& values, Prompter& prompter);
bool RunTelvaAbRioCfgDialog(QWidget* parent, CTelvaAbRioCfgDlg& values);
