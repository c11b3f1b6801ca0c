#pragma once
// An IPv4 address field: four number fields of up to three digits. How keys
// move between them is IpAddressKeys'; what a paste takes is PasteIpText's.
// This widget adds what comes from the display: focus arriving from outside
// the control, or a click into a field, selects that field's number, so that
// typing replaces it; a paste by keys, by the field's menu or by the middle
// button goes through the same rule, and a refused one is handed on.

#include "CTelvaIP.h"
#include "IpAddressKeys.h"

#include <QClipboard>
#include <QWidget>

class QKeyEvent;
class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
  public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    void SetFields(const IpFields& fields);
    IpFields Fields() const;
    QLineEdit* Field(int index) const { return fields_[index]; }

  signals:
    // A paste into the field was refused: the text says why. Nothing changed.
    void PasteRefused(const QString& text, int field);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Caret { Selected, AtEnd, AtStart };

    int IndexOf(const QObject* watched) const;
    IpFieldCaret CaretOf(int index) const;
    void Enter(int index, Caret caret);
    void Paste(int index, QClipboard::Mode mode);
    bool KeyPressed(int index, const QKeyEvent& key);
    void ShowContextMenu(int index, const QPoint& globalPos);

    QLineEdit* fields_[4];
    IpAddressKeys keys_;
    // Set while this widget moves the focus itself: such a focus did not
    // come from outside.
    bool moving_ = false;
};
