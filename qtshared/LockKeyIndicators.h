#pragma once
// The status bar's CAP, NUM and SCRL indicators, lit while their lock is on.
// On X11 the state is the keyboard's own, read through XKB on the X
// connection Qt already holds, at start and on every change, whichever
// program changed it. Where it cannot be read (Wayland, the offscreen
// platform) the indicators start dark and follow the lock keys pressed in
// this program's windows.

#include "LockKeys.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <memory>

class QLabel;
class QStatusBar;
class XkbIndicators;

class LockKeyIndicators : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Adds "CAP", "NUM" and "SCRL" at the status bar's right end.
    explicit LockKeyIndicators(QStatusBar* statusBar);
    ~LockKeyIndicators() override;

    LockKeys State() const { return state_; }
    // True when the state is read from the keyboard, false when followed.
    bool ReadsKeyboard() const { return xkb_ != nullptr; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show(const LockKeys& state);

    QLabel* caps_;
    QLabel* num_;
    QLabel* scroll_;
    std::unique_ptr<XkbIndicators> xkb_;
    LockKeys state_;
};
