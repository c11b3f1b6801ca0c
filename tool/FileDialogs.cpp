/*
 * Wraps QFileDialog for the three questions the program asks: a file to open, a name to save under
 * and a folder. Each builds a modal dialog over parent_, runs it with exec and returns the first
 * selected path, or an empty string on cancel or an empty selection.
 */
#include "FileDialogs.h"

#include <QFileDialog>

QString QtFileDialogs::OpenFileName(const QString& title, const QString& filter) {
    QFileDialog dialog(parent_, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

QString QtFileDialogs::SaveFileName(const QString& title, const QString& filter,
                                    const QString& suggested, const QString& defaultSuffix) {
    QFileDialog dialog(parent_, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Appended when the typed name has no suffix: "plant" with suffix "rio" becomes "plant.rio".
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

QString QtFileDialogs::ExistingFolder(const QString& title, const QString& current) {
    QFileDialog dialog(parent_, title, current);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}
