/*
 * Shows each Prompter question as a modal QMessageBox. The portable button and icon sets are
 * mapped to Qt's, the box runs its own event loop until it is answered, and the clicked standard
 * button is mapped back to a MsgAnswer.
 */
#include "QtPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons ToQt(MsgButtons buttons) {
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
    // Reached only for a value outside the enum; such a value gets a single OK button.
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
    // Qt has a single warning icon, so both kinds share it.
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer FromQt(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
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
    // QMessageBox::Ok and any other button map to Ok.
    default:
        return MsgAnswer::Ok;
    }
}

} // namespace

MsgAnswer QtPrompter::Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                          MsgIcon icon) {
    // Texts built for the other platform's boxes end lines in CR LF.
    QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Each byte is taken as one Latin-1 character, and surrounding white space is trimmed. The
    // box's parent is the active window, if there is one.
    QMessageBox box(ToQt(icon), QString::fromLatin1(caption.c_str()), shown.trimmed(),
                    ToQt(buttons), QApplication::activeWindow());
    return FromQt(box.exec());
}
