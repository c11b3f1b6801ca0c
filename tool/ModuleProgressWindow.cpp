#include "ModuleProgressWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Wide enough for the longest step caption and its poll count at the
// default font, so the window keeps its size as the steps change.
constexpr int MinimumTextWidth = 300;
} // namespace

ModuleProgressWindow::ModuleProgressWindow(const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    setObjectName("ModuleProgress");
    step_ = new QLabel(this);
    step_->setObjectName("Step");
    step_->setMinimumWidth(MinimumTextWidth);
    detail_ = new QLabel(this);
    detail_->setObjectName("Detail");
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 0); // busy: how long a step takes is not known
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(ProgressCancelText, this);
    cancel_->setObjectName("Cancel");
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { AskCancel(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(step_);
    layout->addWidget(detail_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    setSizeGripEnabled(false);
}

void ModuleProgressWindow::SetStep(const QString& step) {
    step_->setText(step);
    detail_->clear();
}

void ModuleProgressWindow::SetPoll(unsigned poll) {
    detail_->setText(QString("Poll %1").arg(poll));
}

void ModuleProgressWindow::SetCancelAllowed(bool allowed) {
    allowed_ = allowed;
    cancel_->setEnabled(allowed_ && !cancelling_);
    // Turned off, the button lost the focus; it takes it back, so that the
    // keys press Cancel again.
    if (cancel_->isEnabled()) {
        cancel_->setFocus();
    }
}

void ModuleProgressWindow::SetCancelling() {
    cancelling_ = true;
    cancel_->setEnabled(false);
}

QString ModuleProgressWindow::Step() const {
    return step_->text();
}

QString ModuleProgressWindow::Detail() const {
    return detail_->text();
}

void ModuleProgressWindow::AskCancel() {
    if (!allowed_ || cancelling_ || !CancelAsked) {
        return;
    }
    CancelAsked();
}

// Escape: Cancel, never a window closed under a running operation.
void ModuleProgressWindow::reject() {
    AskCancel();
}

void ModuleProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    AskCancel();
}
