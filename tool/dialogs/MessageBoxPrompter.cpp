/*
 * Maps the core's button sets, icons and answers onto QMessageBox and shows the box modally. Ask
 * turns the button set and icon into Qt values, runs the box, and turns the button Qt reports back
 * into a MsgAnswer.
 */
#include "MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QMessageBox::StandardButtons ButtonsFor(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only for a value outside the enum: the box then has a single OK button.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconFor(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
    // Both warning kinds share Qt's one warning icon.
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer AnswerFor(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Abort:
        return MsgAnswer::Abort;
    case QMessageBox::Ignore:
        return MsgAnswer::Ignore;
    // Any other result, Cancel included, is answered as Cancel.
    default:
        return MsgAnswer::Cancel;
    }
}
} // namespace

MsgAnswer MessageBoxPrompter::Ask(const std::string& text, const std::string& caption,
                                  MsgButtons buttons, MsgIcon icon) {
    // The active modal dialog is preferred as parent so that the box stands above it; parent_,
    // which may be null, is used only when no modal widget is open.
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) {
        parent = parent_;
    }
    QMessageBox box(IconFor(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    ButtonsFor(buttons), parent);
    return AnswerFor(box.exec());
}
