#include "TelvaIpDialog.h"
#include "DialogDriving.h"
#include "IpAddressEdit.h"
#include "support/RecordingShell.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTimer>

namespace {
QLineEdit* Field(QDialog& dialog, int i) {
    return Control<QLineEdit>(&dialog, QString("Field%1").arg(i).toLatin1().constData());
}
void ClearFields(QDialog& dialog) {
    for (int i = 0; i < 4; ++i) {
        TypeInto(Field(dialog, i), "");
    }
}

// Real key presses, one character at a time, wherever the focus is now
// ('\b' is Backspace, '<' and '>' the Left and Right arrow keys).
void TypeKeys(QDialog& dialog, const char* keys) {
    for (const char* c = keys; *c; ++c) {
        QWidget* target = dialog.focusWidget();
        ASSERT_NE(target, nullptr);
        if (*c == '<' || *c == '>') {
            QTest::keyClick(target, *c == '<' ? Qt::Key_Left : Qt::Key_Right);
        } else {
            QTest::keyClicks(target, QString(QLatin1Char(*c)));
        }
    }
}

// The dialog as the user gets it: shown and active, the focus where the
// window puts it.
void ShowActive(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// As the user starts: click into a field, select all of it.
void SelectField(QDialog& dialog, int i) {
    QTest::mouseClick(Field(dialog, i), Qt::LeftButton);
    QTest::keyClick(Field(dialog, i), Qt::Key_A, Qt::ControlModifier);
}

std::string Shown(QDialog& dialog) {
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        parts << Field(dialog, i)->text();
    }
    return parts.join(" . ").toStdString();
}

constexpr std::uint32_t Blank = 0xFFFFFFFF; // the fields cleared before typing
} // namespace

// Typing a dotted address gives that address, however the fields were
// filled before and wherever a dot follows one, two or three digits.
TEST(TelvaIpDialog, TypedKeysGiveTheTypedAddress) {
    struct Case {
        std::uint32_t before;
        int field;
        const char* keys;
        const char* shown;
        std::uint32_t address;
    } cases[] = {
        {0x0A000001, 0, "192.168.1.1", "192 . 168 . 1 . 1", 0xC0A80101},
        {0xC0A864C8, 0, "10.0.0.1", "10 . 0 . 0 . 1", 0x0A000001},
        {0x0A000001, 0, "1.2.3.4", "1 . 2 . 3 . 4", 0x01020304},
        {0x0A000001, 0, "12.34.56.78", "12 . 34 . 56 . 78", 0x0C22384E},
        {0x0A000001, 0, "123.234.145.167", "123 . 234 . 145 . 167", 0x7BEA91A7},
        {0x0A000001, 0, "123.23.4.167", "123 . 23 . 4 . 167", 0x7B1704A7},
        {0x0A000001, 0, "1.23.234.4", "1 . 23 . 234 . 4", 0x0117EA04},
        {Blank, 0, "192.168.1.1", "192 . 168 . 1 . 1", 0xC0A80101},
        {Blank, 0, "192168001001", "192 . 168 . 001 . 001", 0xC0A80101},
        // A dot in an empty field, or a second dot, goes nowhere.
        {Blank, 0, ".10..20.30.40", "10 . 20 . 30 . 40", 0x0A141E28},
        // Letters are not taken.
        {0x0A000001, 0, "192.16x8.1.1", "192 . 168 . 1 . 1", 0xC0A80101},
        // Starting in a later field fills that field and the ones after it.
        {0x0A000001, 2, "7.9", "10 . 0 . 7 . 9", 0x0A000709},
        // Backspace deletes within a field, then goes back into the one before.
        {0x0A000001, 0, "192.168.1.9\b\b\b2.5", "192 . 168 . 2 . 5", 0xC0A80205},
        // Backspace right after a third digit moved on goes back to that number.
        {0x0A000001, 0, "192.168.100\b\b7.8", "192 . 168 . 107 . 8", 0xC0A86B08},
        {0x0A000001, 0, "1.2.\b\b3.4.5", "1 . 3 . 4 . 5", 0x01030405},
        // The arrow keys at a field's edge: the caret at the near end of the
        // field beside, nothing selected, so that typing adds to its number.
        {0x0A000001, 0, "1.2.3.4<<5", "1 . 2 . 35 . 4", 0x01022304},
        {0x0A000001, 0, "1>9", "1 . 90 . 0 . 1", 0x015A0001},
        {0x0A000001, 3, "<<<6", "10 . 0 . 60 . 1", 0x0A003C01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.keys).replace('\b', "<BS>").toStdString());
        RecordingPrompter prompter;
        TelvaIpDialog dialog(CTelvaIP{c.before == Blank ? 0 : c.before}, prompter);
        dialog.show();
        if (c.before == Blank) {
            ClearFields(dialog);
        }
        SelectField(dialog, c.field);
        TypeKeys(dialog, c.keys);
        EXPECT_EQ(Shown(dialog), c.shown);
        Click(&dialog, "OK");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Values().Address, c.address);
        EXPECT_TRUE(prompter.Boxes.empty());
    }
}

// A whole address pasted into any field fills all four; one number goes
// into the field pasted into.
TEST(TelvaIpDialog, APastedAddressFillsAllFourFields) {
    struct Case {
        int field;
        const char* clipboard;
        const char* shown;
    } cases[] = {
        {0, "192.168.1.1", "192 . 168 . 1 . 1"},
        {2, "172.16.254.3", "172 . 16 . 254 . 3"},
        {3, "  10.20.30.40\n", "10 . 20 . 30 . 40"},
        {1, "7", "10 . 7 . 0 . 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        RecordingPrompter prompter;
        TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
        dialog.show();
        QApplication::clipboard()->setText(c.clipboard);
        SelectField(dialog, c.field);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Shown(dialog), c.shown);
        EXPECT_TRUE(prompter.Boxes.empty());
    }

    // Shift+Insert and the field's own menu paste the same way.
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    QApplication::clipboard()->setText("1.2.3.4");
    SelectField(dialog, 1);
    QTest::keyClick(Field(dialog, 1), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Shown(dialog), "1 . 2 . 3 . 4");
    QApplication::clipboard()->setText("5.6.7.8");
    bool pasted = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith("&Paste")) {
                paste = action;
            }
        }
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        pasted = true;
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                                Field(dialog, 2)->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Field(dialog, 2), &menuEvent);
    EXPECT_TRUE(pasted);
    EXPECT_EQ(Shown(dialog), "5 . 6 . 7 . 8");
}

// Any other text is refused with the dialog's own box, taking nothing: a
// part of an address would be another module's address.
TEST(TelvaIpDialog, APasteThatIsNoWholeAddressIsRefusedWithTheInvalidAddressBox) {
    const char* clipboards[] = {"10.20.30", "1.2.3.4.5", "10.20.30.40/24", "box 4", "1234"};
    for (const char* clipboard : clipboards) {
        SCOPED_TRACE(clipboard);
        RecordingPrompter prompter;
        TelvaIpDialog dialog(CTelvaIP{0x7F00290A}, prompter);
        dialog.show();
        QApplication::clipboard()->setText(clipboard);
        SelectField(dialog, 1);
        prompter.Script({MsgAnswer::Ok});
        QTest::keyClick(dialog.focusWidget(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(prompter.Boxes.size(), 1u);
        EXPECT_EQ(prompter.Boxes[0],
                  (RecordedBox{"IP Address Invalid", "Corvane", MsgButtons::Ok, MsgIcon::None}));
        EXPECT_EQ(Shown(dialog), "127 . 0 . 41 . 10");
        // The field pasted into is ready to be typed over.
        EXPECT_EQ(dialog.focusWidget(), Field(dialog, 1));
        EXPECT_EQ(Field(dialog, 1)->selectedText(), "0");
        EXPECT_TRUE(StillOpen(dialog));
    }
}

// As the dialog opens, the first number is selected, so that a whole
// address typed at once replaces all four, whatever they held.
TEST(TelvaIpDialog, AnAddressTypedAsTheDialogOpensIsTheAddress) {
    struct Case {
        std::uint32_t before;
        const char* keys;
        std::uint32_t address;
    } cases[] = {
        {0x7F00290A, "10.0.0.1", 0x0A000001},      // seen: 127.0.0.1
        {0x7F00290A, "192.168.1.20", 0xC0A80114},  // seen: 127.168.1.20
        {0x7F0000BA, "127.100.200.3", 0x7F64C803}, // seen: 012.7.100.200
        {0xFFFFFFFF, "1.22.3.44", 0x0116032C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RecordingPrompter prompter;
        TelvaIpDialog dialog(CTelvaIP{c.before}, prompter);
        ShowActive(dialog);
        EXPECT_EQ(dialog.focusWidget(), Field(dialog, 0));
        EXPECT_EQ(Field(dialog, 0)->selectedText(), Field(dialog, 0)->text());
        TypeKeys(dialog, c.keys);
        Click(&dialog, "OK");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Values().Address, c.address);
        EXPECT_TRUE(prompter.Boxes.empty());
    }
}

// A click into a field, wherever it lands, selects its number: typing then
// fills that field and the ones after it.
TEST(TelvaIpDialog, AClickSelectsTheFieldsNumber) {
    struct Case {
        int field;
        int x; // where in the field, from its left edge
        const char* keys;
        std::uint32_t address;
    } cases[] = {
        {0, -1, "10.0.0.1", 0x0A000001},
        {0, 4, "192.168.1.20", 0xC0A80114},
        {2, -1, "7.9", 0x7F000709},
        {3, 4, "5", 0x7F002905},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RecordingPrompter prompter;
        TelvaIpDialog dialog(CTelvaIP{0x7F00290A}, prompter);
        ShowActive(dialog);
        QLineEdit* field = Field(dialog, c.field);
        const QPoint at = c.x < 0 ? field->rect().center() : QPoint(c.x, field->height() / 2);
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(dialog.focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->text());
        TypeKeys(dialog, c.keys);
        Click(&dialog, "OK");
        EXPECT_EQ(dialog.Values().Address, c.address);
    }
}

TEST(TelvaIpDialog, ShowsTheAddressFirstNumberFirst) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "TelvaAbRioScan - TELVA IP Address");
    EXPECT_EQ(Field(dialog, 0)->text(), "10");
    EXPECT_EQ(Field(dialog, 1)->text(), "0");
    EXPECT_EQ(Field(dialog, 2)->text(), "0");
    EXPECT_EQ(Field(dialog, 3)->text(), "1");
}

TEST(TelvaIpDialog, TypingADottedAddressFillsTheFourFields) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0}, prompter);
    dialog.show();
    ClearFields(dialog);
    Field(dialog, 0)->setFocus();
    // A third digit moves on by itself and the "." after it does nothing more;
    // "." after fewer digits moves on; letters are not taken.
    TypeAtFocus(&dialog, "192.168.7.2x1");
    EXPECT_EQ(Field(dialog, 0)->text(), "192");
    EXPECT_EQ(Field(dialog, 1)->text(), "168");
    EXPECT_EQ(Field(dialog, 2)->text(), "7");
    EXPECT_EQ(Field(dialog, 3)->text(), "21");
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Address, 0xC0A80715u);
}

TEST(TelvaIpDialog, MissingNumbersCountAsZero) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x01020304}, prompter);
    dialog.show();
    ClearFields(dialog);
    TypeText(Field(dialog, 0), "10");
    TypeText(Field(dialog, 3), "5");
    Click(&dialog, "OK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Address, 0x0A000005u);
}

TEST(TelvaIpDialog, AnEmptyFieldIsRefused) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    ClearFields(dialog);
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0],
              (RecordedBox{"IP Address Invalid", "Corvane", MsgButtons::Ok, MsgIcon::None}));
    EXPECT_TRUE(StillOpen(dialog));
    EXPECT_EQ(dialog.Values().Address, 0x0A000001u);
}

TEST(TelvaIpDialog, ANumberAbove255IsRefusedNamingItsField) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    TypeInto(Field(dialog, 2), "300");
    prompter.Script({MsgAnswer::Ok});
    Click(&dialog, "OK");
    ASSERT_EQ(prompter.Boxes.size(), 1u);
    EXPECT_EQ(prompter.Boxes[0], (RecordedBox{"IP Address Field 3 Value '300' Out of Range (0-255)",
                                              "Corvane", MsgButtons::Ok, MsgIcon::None}));
    EXPECT_TRUE(StillOpen(dialog));
    // The field is ready to be typed over.
    EXPECT_EQ(dialog.focusWidget(), Field(dialog, 2));
    EXPECT_EQ(Field(dialog, 2)->selectedText(), "300");
    TypeKeys(dialog, "30");
    Click(&dialog, "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Values().Address, 0x0A001E01u);
}

TEST(TelvaIpDialog, CancelHandsNothingBack) {
    RecordingPrompter prompter;
    TelvaIpDialog dialog(CTelvaIP{0x0A000001}, prompter);
    dialog.show();
    TypeInto(Field(dialog, 3), "9");
    Click(&dialog, "Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Values().Address, 0x0A000001u);
}
