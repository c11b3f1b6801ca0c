/*
 * Adds three labels to a status bar and keeps each one lit or greyed to match its lock key. When
 * an XKB reader opens on Qt's X connection, a native event filter passes each XKB indicator change
 * to Show, starting from one read of the keyboard. Otherwise an application-wide event filter
 * toggles the stored state for each lock key pressed in a window. Show is the only place where
 * state_ and the labels change.
 */
#include "LockKeyIndicators.h"

#include "XkbIndicators.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace {
QLabel* AddIndicator(QStatusBar* statusBar, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), statusBar);
    // The object name equals the text, so findChild can find a label by "CAP", "NUM" or "SCRL".
    label->setObjectName(QString::fromLatin1(text));
    statusBar->addPermanentWidget(label);
    return label;
}

xcb_connection_t* X11Connection() {
    // Null without an application or on any platform but xcb; XkbIndicators::Open then returns
    // null and the key-press fallback is used.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

LockKeyIndicators::LockKeyIndicators(QStatusBar* statusBar)
    : QObject(statusBar), caps_(AddIndicator(statusBar, "CAP")),
      num_(AddIndicator(statusBar, "NUM")), scroll_(AddIndicator(statusBar, "SCRL")),
      xkb_(XkbIndicators::Open(X11Connection())) {
    if (xkb_) {
        // Only one of the two filters is ever installed, so the two sources never both change
        // state_.
        QCoreApplication::instance()->installNativeEventFilter(this);
        Show(xkb_->Read());
        return;
    }
    QCoreApplication::instance()->installEventFilter(this);
    Show(LockKeys{});
}

LockKeyIndicators::~LockKeyIndicators() {
    // Skipped once the application object is gone; the plain event filter needs no removal, since
    // Qt drops it when this object is destroyed.
    if (xkb_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool LockKeyIndicators::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    LockKeys keys;
    if (eventType == "xcb_generic_event_t" && xkb_->Changed(message, keys)) {
        Show(keys);
    }
    // Returning false lets Qt handle every event as usual, XKB ones included.
    return false;
}

// A key press reaches the window first and then each widget it passes on
// its way to the focus; it is counted at the window only.
bool LockKeyIndicators::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Holding a lock key sends repeated presses; only the first one toggles.
    if (key->isAutoRepeat()) {
        return false;
    }
    // Toggling starts from the last shown state: with Caps off, one Caps Lock press shows it on,
    // and a second press shows it off.
    LockKeys keys = state_;
    switch (key->key()) {
    case Qt::Key_CapsLock:
        keys.Caps = !keys.Caps;
        break;
    case Qt::Key_NumLock:
        keys.Num = !keys.Num;
        break;
    case Qt::Key_ScrollLock:
        keys.Scroll = !keys.Scroll;
        break;
    default:
        return false;
    }
    Show(keys);
    return false;
}

// A lit indicator is drawn as normal text, a dark one greyed.
void LockKeyIndicators::Show(const LockKeys& state) {
    state_ = state;
    caps_->setEnabled(state.Caps);
    num_->setEnabled(state.Num);
    scroll_->setEnabled(state.Scroll);
}
