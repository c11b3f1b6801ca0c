/*
 * Installs an application-wide event filter for the object's lifetime that drops the user-input
 * events listed in IsUserInput when they are aimed at one window's widgets or at actions parented
 * to that window. Every other event, close, paint and move among them, passes on.
 */
#include "InputBlocker.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
} // namespace

InputBlocker::InputBlocker(QWidget& window) : window_(window) {
    // Filters at the application because input goes straight to child widgets and actions, never
    // through the window itself.
    qApp->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    qApp->removeEventFilter(this);
}

// A widget of the window, or an action of it (its keys arrive as shortcut
// events sent to the action).
bool InputBlocker::InBlockedWindow(QObject* object) const {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        // window() is a widget's top-level, so every widget inside the window counts.
        return widget->window() == &window_;
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        return action->parent() == &window_;
    }
    return false;
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (IsUserInput(event->type()) && InBlockedWindow(watched)) {
        // Returning true drops the event before it reaches its target.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
