#pragma once
// An IPv4 address field: four number fields of up to three digits. Typing a
// dotted address key by key gives that address whatever the fields held: a
// third digit or a "." moves on to the next field, and a "." right after
// such a move is the one already taken. Backspace at the start of a field
// goes back into the one before; a whole dotted address pasted into any
// field fills all four.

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

    // Fills all four fields from a whole dotted address; false (nothing
    // changed) for any other text.
    bool PasteAddress(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int IndexOf(const QObject* watched) const;
    // The focus moves on by typing: the next field's text is selected, so
    // that what is typed next replaces it.
    void MoveOnTo(int index);
    void MoveBackTo(int index);
    // The clipboard pasted into a field; false: left to the field itself.
    bool PasteInto(int index);
    bool KeyPressed(int index, const QKeyEvent& key);
    void ShowContextMenu(int index, const QPoint& globalPos);

    QLineEdit* fields_[4];
    // The field the focus moved on to by typing, until anything else is done
    // there: a "." or Backspace there acts on the move itself.
    int movedOnTo_ = -1;
};
