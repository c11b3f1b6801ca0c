#pragma once
// The window that shows while a module operation runs: the operation's
// caption as its title, the step it is at (by the caption that step's
// failure would have), the auto-scan's poll count, a busy bar, and Cancel.
// Escape and the window's close button are Cancel too. Has no opinion on
// what a cancel does: it only says it was asked for.

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

inline constexpr const char* ProgressCancelText = "Cancel";

class ModuleProgressWindow : public QDialog {
    Q_OBJECT
  public:
    ModuleProgressWindow(const QString& caption, QWidget* parent);

    void SetStep(const QString& step);
    // The auto-scan's poll, counted from 1; the count alone, since a scan
    // may end at any poll.
    void SetPoll(unsigned poll);
    // Off while a cancel would leave the module half-changed.
    void SetCancelAllowed(bool allowed);
    // A cancel was taken: the button stays off until the operation ends.
    void SetCancelling();

    QString Step() const;
    QString Detail() const;
    QPushButton* CancelButton() const { return cancel_; }
    QProgressBar* Bar() const { return bar_; }

    // Called when the user asks to cancel (button, Escape, close button),
    // only while cancelling is allowed.
    std::function<void()> CancelAsked;

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void AskCancel();

    QLabel* step_ = nullptr;
    QLabel* detail_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool allowed_ = true;
    bool cancelling_ = false;
};
