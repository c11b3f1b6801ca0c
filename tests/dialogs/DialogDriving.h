#pragma once
// Drives dialog controls the way a user does: keys into lists and edits,
// clicks on buttons.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

template <typename Widget> Widget* Control(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << "no control " << name;
    return widget;
}

// Moves a drop-down list's selection with the arrow keys, as a user does.
inline void ChooseEntry(QComboBox* combo, int index) {
    if (combo->currentIndex() < 0) {
        QTest::keyClick(combo, Qt::Key_Down);
    }
    while (combo->currentIndex() < index) {
        int before = combo->currentIndex();
        QTest::keyClick(combo, Qt::Key_Down);
        if (combo->currentIndex() == before) {
            break;
        }
    }
    while (combo->currentIndex() > index) {
        int before = combo->currentIndex();
        QTest::keyClick(combo, Qt::Key_Up);
        if (combo->currentIndex() == before) {
            break;
        }
    }
}

inline QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    return entries;
}

// Types text into a widget, one key per character; also characters that
// have no key of their own on the test keyboard.
inline void TypeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types text wherever the dialog's keyboard focus is, following it as it moves.
inline void TypeAtFocus(QWidget* dialog, const QString& text) {
    for (QChar c : text) {
        TypeText(dialog->focusWidget(), QString(c));
    }
}

// Replaces an edit's text by typing.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

inline void Click(QWidget* dialog, const char* button) {
    auto* widget = Control<QPushButton>(dialog, button);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Still open after OK: the dialog refused.
inline bool StillOpen(const QDialog& dialog) {
    return dialog.isVisible() && dialog.result() != QDialog::Accepted;
}
