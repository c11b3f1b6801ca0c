// The CAP, NUM and SCRL indicators. On X11 (run under a virtual X server)
// the keyboard's locks are set by another client, as another program or
// the keyboard itself would, and the indicators must follow, at start and
// on change. Elsewhere the indicators follow the lock keys pressed in the
// program's windows.

#include "LockKeyIndicators.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
// xcb/xkb.h uses the C++ keyword explicit as a field name. Renaming it through the macro for this
// one include lets the header compile as C++, and the #undef gives the keyword back to the rest of
// the file.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <string>

namespace {

// Qt's X11 platform plugin is named "xcb". The tests pick between the keyboard-reading and
// key-following behaviour by this name.
bool OnX11() {
    return QGuiApplication::platformName() == "xcb";
}

// Lit means enabled, not merely visible. The result lists the enabled labels in CAP, NUM, SCRL
// order with single spaces, for example "CAP SCRL", and is "" when all are dark. A label missing
// by object name returns "no CAP" and so on, so the comparison fails and shows why.
std::string Lit(const QMainWindow& window) {
    std::string lit;
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* label = window.statusBar()->findChild<QLabel*>(name);
        if (label == nullptr) {
            return "no " + std::string(name);
        }
        if (label->isEnabled()) {
            lit += lit.empty() ? name : std::string(" ") + name;
        }
    }
    return lit;
}

// The indicators are created as a child of the status bar, so the main window owns and deletes
// them. The window is shown and waited on until exposed before any test reads or sends anything.
struct Window {
    QMainWindow main;
    LockKeyIndicators* indicators;

    Window() : indicators(new LockKeyIndicators(main.statusBar())) {
        main.resize(300, 100);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
};

// A second client on the same display: what sets the locks from outside.
class KeyboardClient {
  public:
    // Opens the display named by the environment (the nullptr). XKB requests on a connection need
    // the extension enabled on it first, so version 1.0 is asked for here and its reply is only
    // freed.
    KeyboardClient() : connection_(xcb_connect(nullptr, nullptr)) {
        auto* reply = xcb_xkb_use_extension_reply(
            connection_, xcb_xkb_use_extension(connection_, 1, 0), nullptr);
        std::free(reply);
    }
    ~KeyboardClient() { xcb_disconnect(connection_); }

    // affectModLocks is modifiers and modLocks is either modifiers or 0, so only the given
    // modifier bits are locked or unlocked. The zero arguments leave groups and latches as they
    // were.
    void Lock(std::uint8_t modifiers, bool on) {
        xcb_xkb_latch_lock_state(connection_, XCB_XKB_ID_USE_CORE_KBD, modifiers,
                                 on ? modifiers : 0, 0, 0, 0, 0, 0);
        Sync();
    }

    // Scroll Lock is not a modifier, so its indicator is set by name. The 11 is the length of
    // "Scroll Lock" for the atom request. setState 1 with on sets the LED, and setMap 0 leaves the
    // indicator's map untouched.
    void ScrollLock(bool on) {
        auto* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, 11, "Scroll Lock"), nullptr);
        xcb_xkb_set_named_indicator(connection_, XCB_XKB_ID_USE_CORE_KBD,
                                    XCB_XKB_LED_CLASS_DFLT_XI_CLASS, XCB_XKB_ID_DFLT_XI_ID,
                                    atom->atom, 1, on, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        std::free(atom);
        Sync();
    }

  private:
    // xcb handles requests in order, so waiting for the reply to GetInputFocus ensures the server
    // has processed every request sent before it.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
};

// Runs the event loop in slices of up to 20 ms until done() holds or 3000 ms pass. It never fails
// by itself: the EXPECT that follows reports a timeout.
void WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// findChildren returns the labels in creation order, so the indicators must be built CAP, NUM,
// SCRL. On X11 they read the keyboard; elsewhere they do not.
TEST(LockKeys, BothLabelsStartDarkOnAFreshKeyboard) {
    Window window;
    EXPECT_EQ(window.indicators->ReadsKeyboard(), OnX11());
    EXPECT_EQ(Lit(window.main), "");
    const QStringList order{"CAP", "NUM", "SCRL"};
    QStringList shown;
    for (QLabel* label : window.main.statusBar()->findChildren<QLabel*>()) {
        shown << label->text();
    }
    EXPECT_EQ(shown, order);
}

// The rows are cumulative: each gives the indicators after its key, starting from all dark. Key_A
// changes nothing, and a repeated press does not toggle.
TEST(LockKeys, PressedLockKeysLightAndDarkenTheirIndicators) {
    if (OnX11()) {
        GTEST_SKIP() << "on X11 the keyboard's own state is shown";
    }
    struct Case {
        Qt::Key key;
        bool autoRepeat;
        const char* lit;
    } cases[] = {
        {Qt::Key_CapsLock, false, "CAP"},
        {Qt::Key_NumLock, false, "CAP NUM"},
        {Qt::Key_NumLock, true, "CAP NUM"}, // a held key counts once
        {Qt::Key_ScrollLock, false, "CAP NUM SCRL"},
        {Qt::Key_A, false, "CAP NUM SCRL"},
        {Qt::Key_CapsLock, false, "NUM SCRL"},
        {Qt::Key_ScrollLock, false, "NUM"},
        {Qt::Key_NumLock, false, ""},
    };
    Window window;
    // The central label gives the window content of its own. Every key is sent to the window's
    // QWindow.
    auto* focus = new QLabel(&window.main);
    window.main.setCentralWidget(focus);
    for (const Case& c : cases) {
        QWindow* target = window.main.windowHandle();
        if (c.autoRepeat) {
            // The key held down after its press: repeated presses only.
            QKeyEvent repeat(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(target, &repeat);
        } else {
            // A press and its release make one toggle of that key's indicator.
            QTest::sendKeyEvent(QTest::Press, target, c.key, QString(), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, c.key, QString(), Qt::NoModifier);
        }
        EXPECT_EQ(Lit(window.main), c.lit) << c.key;
    }
}

// The keyboard client connects before the window is made, and the rows build on one another like
// those above. The window made later must show the locks as they stand when it opens.
TEST(LockKeys, TheKeyboardsLocksAreShownAtStartAndOnEveryChange) {
    if (!OnX11()) {
        GTEST_SKIP() << "the keyboard's state is read on X11 only";
    }
    KeyboardClient keyboard;
    Window window;
    // ASSERT stops here, since every row below depends on the indicators reading the keyboard.
    ASSERT_TRUE(window.indicators->ReadsKeyboard());
    struct Case {
        std::function<void()> change;
        const char* lit;
    } cases[] = {
        {[&] { keyboard.Lock(XCB_MOD_MASK_LOCK, true); }, "CAP"},
        {[&] { keyboard.Lock(XCB_MOD_MASK_2, true); }, "CAP NUM"},
        {[&] { keyboard.ScrollLock(true); }, "CAP NUM SCRL"},
        {[&] { keyboard.Lock(XCB_MOD_MASK_LOCK, false); }, "NUM SCRL"},
    };
    for (const Case& c : cases) {
        c.change();
        // The change reaches the program as an X event some time after Sync, so the check waits
        // for it instead of reading at once.
        WaitUntil([&] { return Lit(window.main) == c.lit; });
        EXPECT_EQ(Lit(window.main), c.lit);
    }
    // A window opened now shows the locks as they are.
    Window later;
    EXPECT_EQ(Lit(later.main), "NUM SCRL");

    // Clearing the remaining locks checks that both windows darken. It also leaves the display's
    // keyboard with no lock set.
    keyboard.Lock(XCB_MOD_MASK_2, false);
    keyboard.ScrollLock(false);
    WaitUntil([&] { return Lit(window.main).empty() && Lit(later.main).empty(); });
    EXPECT_EQ(Lit(window.main), "");
    EXPECT_EQ(Lit(later.main), "");
}

} // namespace
