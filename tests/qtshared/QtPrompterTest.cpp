// The one Qt prompter of both programs: project text shown as ISO 8859-1
// with CR LF line ends, the box above the open modal dialog, Escape giving
// the answer that backs out, and the normal pointer while a module
// operation shows its wait cursor.

#include "QtPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each byte becomes the character with the same code, as in ISO 8859-1, so "\xC3\xA4" shows as two
// characters. CR LF becomes one line end, and line ends and spaces at either end are trimmed:
// "first\r\nsecond\r\n\r\n" gives "first\nsecond". The literal is split after \xFC so that 'd' is
// not read as a further hex digit.
TEST(BoxText, ShowsEachByteAsItsOwnCharacterAndOneLineEndForCrLf) {
    struct Case {
        std::string Text;
        QString Shown;
    };
    const Case cases[] = {
        {"Presse S\xFC"
         "d",
         QString::fromUtf8("Presse S\u00FCd")},
        {"\xC3\xA4", QString::fromUtf8("\u00C3\u00A4")}, // not read as UTF-8
        {"\x80\xFF", QString(QChar(0x80)) + QChar(0xFF)},
        {"Error: Bad Rack - Line 3\r\n", "Error: Bad Rack - Line 3"},
        {"first\r\nsecond\r\n\r\n", "first\nsecond"},
        {"  spaced  \n", "spaced"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxText(c.Text), c.Shown) << c.Text;
    }
}

// What the box showed, seen while it was open.
struct SeenBox {
    QString Text;
    QString Caption;
    QWidget* Parent = nullptr;
    // Stays Qt::BitmapCursor unless a cursor was seen while the box was open, and is read only
    // when HadCursor is true.
    Qt::CursorShape Cursor = Qt::BitmapCursor;
    bool HadCursor = false;
};

// Answers the next message box with a key once it is open.
void PressInNextBox(int key, SeenBox& seen) {
    // Ask blocks in the box's own event loop, and this timer fires inside that loop every 10 ms
    // until a message box is the active modal widget. The timer is on the heap and removes itself
    // with deleteLater. seen is captured by reference, so it must outlive the box.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, key, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Before the box opens, and while only a non-box dialog is modal, it keeps polling.
        if (box == nullptr) {
            return;
        }
        // Stopping before the key click keeps the timer from firing again while the box closes.
        timer->stop();
        timer->deleteLater();
        seen.Text = box->text();
        seen.Caption = box->windowTitle();
        seen.Parent = box->parentWidget();
        // Read while the box is open, so this is the pointer the user sees over the box, not the
        // one restored after it.
        seen.HadCursor = QApplication::overrideCursor() != nullptr;
        if (seen.HadCursor) {
            seen.Cursor = QApplication::overrideCursor()->shape();
        }
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    timer->start();
}

// Escape on a box with a Cancel gives Cancel, on Yes/No gives No, on Ok alone gives Ok, and on
// Abort/Retry/Ignore gives Abort.
TEST(QtPrompter, EscapeGivesTheAnswerThatBacksOut) {
    struct Case {
        MsgButtons Buttons;
        MsgAnswer Answer;
    };
    const Case cases[] = {
        {MsgButtons::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, MsgAnswer::Cancel},
        {MsgButtons::YesNo, MsgAnswer::No},
        {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
        {MsgButtons::RetryCancel, MsgAnswer::Cancel},
        {MsgButtons::AbortRetryIgnore, MsgAnswer::Abort},
    };
    QtPrompter prompter;
    for (const Case& c : cases) {
        SeenBox seen;
        PressInNextBox(Qt::Key_Escape, seen);
        EXPECT_EQ(prompter.Ask("Go on?", "Caption", c.Buttons, MsgIcon::Question), c.Answer)
            << static_cast<int>(c.Buttons);
    }
}

TEST(QtPrompter, ShowsTheTextAndCaptionAsProjectText) {
    QtPrompter prompter;
    SeenBox seen;
    PressInNextBox(Qt::Key_Escape, seen);
    // The byte 0xFC must show as the single character U+00FC. The CR LF at the end must be
    // dropped.
    prompter.Ask("Error: 'S\xFC"
                 "d' - Line 4\r\n",
                 "Parse RIO Config File", MsgButtons::Ok, MsgIcon::Stop);
    EXPECT_EQ(seen.Text, QString::fromUtf8("Error: 'S\u00FCd' - Line 4"));
    EXPECT_EQ(seen.Caption, QString("Parse RIO Config File"));
}

// Without a modal dialog, the box's parent is the prompter's window. With a modal dialog open, the
// dialog becomes the parent.
TEST(QtPrompter, BelongsAboveTheOpenModalDialogElseItsWindow) {
    QWidget window;
    window.show();
    QtPrompter prompter(&window);
    SeenBox seen;
    PressInNextBox(Qt::Key_Escape, seen);
    prompter.Ask("Plain", "Caption", MsgButtons::Ok, MsgIcon::Information);
    EXPECT_EQ(seen.Parent, &window);

    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    // The second check means something only if the dialog really is the active modal widget before
    // Ask. PressInNextBox waits for a QMessageBox, so it ignores the dialog.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    PressInNextBox(Qt::Key_Escape, seen);
    prompter.Ask("From the dialog", "Caption", MsgButtons::Ok, MsgIcon::Information);
    EXPECT_EQ(seen.Parent, &dialog);
}

// During the box the pointer on top is the arrow. After Ask, the test's wait cursor is back on
// top, so the prompter removes whatever cursor it pushed. The test restores its own cursor before
// checking what was seen.
TEST(QtPrompter, ShowsTheNormalPointerDuringTheWaitCursor) {
    QtPrompter prompter;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SeenBox seen;
    PressInNextBox(Qt::Key_Escape, seen);
    prompter.Ask("Module lost", "TELVA-IP Check", MsgButtons::Ok, MsgIcon::Stop);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_TRUE(seen.HadCursor);
    EXPECT_EQ(seen.Cursor, Qt::ArrowCursor);

    PressInNextBox(Qt::Key_Escape, seen);
    // With no override cursor set, the prompter adds none and leaves none behind.
    prompter.Ask("No operation", "Caption", MsgButtons::Ok, MsgIcon::Stop);
    EXPECT_FALSE(seen.HadCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
