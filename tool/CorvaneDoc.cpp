#include "CorvaneDoc.h"

#include "CorvaneApp.h"
#include "DocTitle.h"
#include "FileSync.h"
#include "IoView.h"
#include "MainFrame.h"
#include "ProjectFileIo.h"
#include "ProjectSaveCheck.h"
#include "RioConfigModel.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace {
std::string NameOfPath(const QString& path) {
    return TitleNameOfPath(path.toStdString());
}

// Makes the rename of a saved file durable: the folder entry is flushed too.
bool SyncFolderOf(const QString& path) {
    return SyncFolder(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString());
}

QString ReadErrorText(const QString& path, int error) {
    const QString name = QFileInfo(path).fileName();
    if (error == EACCES || error == EPERM) {
        return QString("Access to %1 was denied.").arg(name);
    }
    if (error == ENOENT || error == ENOTDIR) {
        return QString("%1 was not found.").arg(name);
    }
    return QString("An unexpected error occurred while reading %1.").arg(name);
}

QString WriteErrorText(const QString& path, const QString& detail) {
    return QString("An unexpected error occurred while writing %1.\n%2")
        .arg(QFileInfo(path).fileName(), detail);
}

QString AccessDeniedText(const QString& path) {
    return QString("Access to %1 was denied.").arg(QFileInfo(path).fileName());
}

// A device or a FIFO cannot be replaced by a renamed file without being
// destroyed: it is written in place. "" or the message.
QString WriteInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.error() == QFileDevice::PermissionsError
                   ? AccessDeniedText(path)
                   : WriteErrorText(path, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return WriteErrorText(path, file.errorString());
    }
    return QString();
}
} // namespace

CMyCorvaneDoc::CMyCorvaneDoc(CMyCorvaneApp& app) : app_(app) {}

void CMyCorvaneDoc::SetDocTitle(const std::string& name) {
    title_ = FormatDocTitle(app_.Module.ModuleDisplayName, name, modified_);
    if (frame_) {
        frame_->UpdateCaption();
    }
}

void CMyCorvaneDoc::MarkModified() {
    const bool wasModified = modified_;
    modified_ = true;
    if (!wasModified && (title_.empty() || title_.back() != '*')) {
        title_ += " *";
        if (frame_) {
            frame_->UpdateCaption();
        }
    }
}

void CMyCorvaneDoc::RefreshTitle() {
    SetDocTitle(NameOfPath(pathName_));
}

void CMyCorvaneDoc::ClearContents() {
    if (!frame_) {
        return;
    }
    ClearModel(frame_->Model(), &frame_->Notify());
    frame_->Notify().RebuildTree();
}

bool CMyCorvaneDoc::NewDocument() {
    ClearContents();
    pathName_.clear();
    modified_ = false;
    SetDocTitle(UntitledName);
    if (frame_) {
        frame_->ResetHistory();
    }
    return true;
}

bool CMyCorvaneDoc::SaveDocument(const QString& path) {
    if (!frame_) {
        return false;
    }
    // The old file stays untouched until the new one is complete and on disk.
    const QByteArray bytes = ProjectFileBytes(*frame_);
    const QFileInfo target(path); // a link is followed, as QSaveFile follows it
    if (target.exists() && !target.isFile() && !target.isDir()) {
        const QString error = WriteInPlace(path, bytes);
        if (!error.isEmpty()) {
            ShowFileError(error);
            return false;
        }
        modified_ = false;
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const bool denied = file.error() == QFileDevice::PermissionsError ||
                            (target.exists() && !target.isWritable());
        ShowFileError(denied ? AccessDeniedText(path) : WriteErrorText(path, file.errorString()));
        return false;
    }
    // The replacement gets the old file's mode exactly: QSaveFile would add
    // the owner's write permission, so that a read-only file root saves
    // would no longer be read-only.
    if (target.exists()) {
        CopyPermissions(QFile::encodeName(path).toStdString(), file.handle());
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || SyncFile(file.handle()) != 0) {
        const QString detail = file.errorString();
        file.cancelWriting();
        ShowFileError(WriteErrorText(path, detail));
        return false;
    }
    if (!file.commit()) {
        ShowFileError(WriteErrorText(path, file.errorString()));
        return false;
    }
    SyncFolderOf(path);
    modified_ = false;
    frame_->History().MarkSaved();
    return true;
}

bool CMyCorvaneDoc::OpenDocument(const QString& path) {
    return OpenFile(path, false);
}

bool CMyCorvaneDoc::OpenFile(const QString& path, bool fromRecentList) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!pathName_.isEmpty() && absolute == pathName_) {
        return true; // already open: nothing is read again
    }
    if (!SaveModified()) {
        return false;
    }
    std::string contents;
    if (int error = ReadProjectBytes(absolute, contents); error != 0) {
        ShowFileError(ReadErrorText(absolute, error));
        if (fromRecentList) {
            app_.RecentFiles.Remove(absolute.toStdString());
            if (frame_) {
                frame_->UpdateRecentFileMenu();
            }
        }
        return false;
    }
    const bool empty = contents.empty();

    ClearContents();
    if (!empty && frame_ && !ReadProjectInto(*frame_, std::move(contents))) {
        app_.MessageBoxes().Ask(UnexpectedFormatText, MainWindowTitle, MsgButtons::Ok,
                                MsgIcon::Warning);
        NewDocument();
        return false;
    }
    modified_ = false;
    pathName_ = absolute;
    SetDocTitle(NameOfPath(pathName_));
    app_.RecentFiles.Add(pathName_.toStdString());
    if (frame_) {
        frame_->ResetHistory();
        frame_->UpdateRecentFileMenu();
    }
    return true;
}

bool CMyCorvaneDoc::SaveModified() {
    if (!modified_) {
        return true;
    }
    const std::string name = pathName_.isEmpty() ? title_ : NameOfPath(pathName_);
    MsgAnswer answer = app_.MessageBoxes().Ask("Save changes to " + name + "?", MainWindowTitle,
                                               MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == MsgAnswer::Cancel) {
        return false;
    }
    if (answer == MsgAnswer::Yes) {
        return OnFileSave();
    }
    return true;
}

void CMyCorvaneDoc::OnFileNew() {
    if (!SaveModified()) {
        return;
    }
    NewDocument();
}

void CMyCorvaneDoc::OnFileOpen() {
    const QString path = app_.Files().OpenFileName("Open", ProjectFilter);
    if (path.isEmpty()) {
        return;
    }
    OpenFile(path, false);
}

void CMyCorvaneDoc::OnFileOpenRecent(unsigned index) {
    const std::vector<std::string>& entries = app_.RecentFiles.Entries();
    if (index >= entries.size()) {
        return;
    }
    OpenFile(QString::fromStdString(entries[index]), true);
}

bool CMyCorvaneDoc::OnFileSave() {
    const QFileInfo info(pathName_);
    // A file that went away or became read-only is saved under a new name.
    if (pathName_.isEmpty() || !info.exists() || !info.isWritable()) {
        return DoSave(QString());
    }
    return DoSave(pathName_);
}

bool CMyCorvaneDoc::OnFileSaveAs() {
    return DoSave(QString());
}

bool CMyCorvaneDoc::DoSave(const QString& path) {
    // A project the file could not give back is not written at all, before
    // any file name is asked for; the document stays modified.
    if (frame_) {
        const std::string refusal = ProjectSaveRefusal(frame_->Model());
        if (!refusal.empty()) {
            ShowFileError(QString::fromStdString(refusal));
            return false;
        }
    }
    QString target = path;
    if (target.isEmpty()) {
        const QString suggested = pathName_.isEmpty() ? QString(UntitledName) : pathName_;
        target = app_.Files().SaveFileName("Save As", ProjectFilter, suggested, ProjectSuffix);
        if (target.isEmpty()) {
            return false;
        }
    }
    target = QFileInfo(target).absoluteFilePath();
    if (!SaveDocument(target)) {
        return false;
    }
    pathName_ = target;
    SetDocTitle(NameOfPath(pathName_));
    app_.RecentFiles.Add(pathName_.toStdString());
    if (frame_) {
        frame_->UpdateRecentFileMenu();
    }
    return true;
}

void CMyCorvaneDoc::ShowFileError(const QString& text) {
    app_.MessageBoxes().Ask(text.toStdString(), MainWindowTitle, MsgButtons::Ok, MsgIcon::Warning);
}
