/*
 * Shows the core's Prompter questions as QMessageBox boxes run modally. Ask maps the project's
 * button set, icon and escape choice to Qt's and converts the caption and text from ISO 8859-1. It
 * then blocks in exec until a button is chosen or the box is closed, and maps the Qt button back
 * to a MsgAnswer. An override cursor already in place is covered by an arrow while the box is
 * open.
 */
#include "QtPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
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
    // Reached only for a value outside the enumeration; such a box gets a single OK.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
    case MsgIcon::Exclamation:
        // Both warning kinds show the same Qt icon.
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer AnswerOf(int button) {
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
    default:
        // Cancel and any unmapped result end here, including the escape button when it is Cancel.
        return MsgAnswer::Cancel;
    }
}

// Closing the box with Escape or the title bar gives the answer that backs out.
QMessageBox::StandardButton EscapeOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::YesNo:
        return QMessageBox::No;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort;
    default:
        return QMessageBox::Cancel;
    }
}

QString Latin1(const std::string& text) {
    // The size is passed, so zero bytes inside the text become characters instead of ending it.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

QString BoxText(const std::string& text) {
    // Texts built for the other platform's boxes end lines in CR LF.
    QString shown = Latin1(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // trimmed strips leading and trailing whitespace, line ends included: "Saved.\r\n\r\n" becomes
    // "Saved.".
    return shown.trimmed();
}

MsgAnswer QtPrompter::Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                          MsgIcon icon) {
    // A box asked from inside a modal dialog belongs above that dialog.
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) {
        // Without a given parent and without an active window, the box may end up with no parent
        // at all.
        parent = parent_ != nullptr ? parent_ : QApplication::activeWindow();
    }
    QMessageBox box(IconOf(icon), Latin1(caption), BoxText(text), ButtonsOf(buttons), parent);
    box.setEscapeButton(EscapeOf(buttons));
    // A box asked for during a module operation must show the normal pointer.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting) {
        // Pushed on Qt's override cursor stack and popped right after exec, so the earlier cursor
        // returns when the box closes.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const int answer = box.exec();
    if (waiting) {
        QApplication::restoreOverrideCursor();
    }
    return AnswerOf(answer);
}
