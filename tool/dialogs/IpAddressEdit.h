#pragma once
// An IPv4 address field: four number fields of up to three digits, "." or a
// third digit moving on to the next one.

#include "CTelvaIP.h"

#include <QWidget>

class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
  public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    void SetFields(const IpFields& fields);
    IpFields Fields() const;
    QLineEdit* Field(int index) const { return fields_[index]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* fields_[4];
};
