#pragma once
// Keeps the user's clicks, keys, wheel turns and popup requests from a
// window while a module operation runs in it, as a modal window would,
// but lets the window system's close request through: Qt drops a close
// aimed at a window that a modal one blocks, and a close must never be
// lost. The window still paints, moves and takes its close.

#include <QObject>

class QWidget;

class InputBlocker : public QObject {
    Q_OBJECT
  public:
    // Blocks the input of window and its children from now until destroyed.
    explicit InputBlocker(QWidget& window);
    ~InputBlocker() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool InBlockedWindow(QObject* object) const;

    QWidget& window_;
};
