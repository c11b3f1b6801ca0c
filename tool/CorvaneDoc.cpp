#include "CorvaneDoc.h"

#include "AppContext.h"
#include "DocTitle.h"
#include "DocumentWindow.h"
#include "FileSync.h"
#include "ProjectFileIo.h"
#include "ProjectSaveCheck.h"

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

CMyCorvaneDoc::CMyCorvaneDoc(AppContext& app) : app_(app) {
    // Nothing listens yet, so clearing marks nothing modified.
    ClearModel(model_, nullptr);
    notify_.AddListener(titleKeeper_);
}

CMyCorvaneDoc::~CMyCorvaneDoc() = default;

void CMyCorvaneDoc::TellWindow() {
    if (window_) {
        window_->DocumentStateChanged();
    }
}

void CMyCorvaneDoc::SetDocTitle(const std::string& name) {
    title_ = FormatDocTitle(app_.Module.ModuleDisplayName, name, modified_);
    TellWindow();
}

void CMyCorvaneDoc::MarkModified() {
    const bool wasModified = modified_;
    modified_ = true;
    if (!wasModified && (title_.empty() || title_.back() != '*')) {
        title_ += " *";
        TellWindow();
    }
}

void CMyCorvaneDoc::RefreshTitle() {
    SetDocTitle(NameOfPath(pathName_));
}

void CMyCorvaneDoc::ClearContents() {
    ClearModel(model_, &notify_);
    notify_.RebuildTree();
}

bool CMyCorvaneDoc::NewDocument() {
    ClearContents();
    pathName_.clear();
    modified_ = false;
    SetDocTitle(UntitledName);
    ResetHistory();
    return true;
}

bool CMyCorvaneDoc::SaveDocument(const QString& path) {
    // The old file stays untouched until the new one is complete and on disk.
    const QByteArray bytes = ProjectFileBytes(model_);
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
    history_.MarkSaved();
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
            TellWindow();
        }
        return false;
    }
    const bool empty = contents.empty();

    ClearContents();
    if (!empty && !ReadProjectInto(model_, std::move(contents), app_.TemplatesDir(),
                                   app_.Templates(), app_.MessageBoxes(), notify_)) {
        app_.MessageBoxes().Ask(UnexpectedFormatText, MainWindowTitle, MsgButtons::Ok,
                                MsgIcon::Warning);
        NewDocument();
        return false;
    }
    modified_ = false;
    pathName_ = absolute;
    SetDocTitle(NameOfPath(pathName_));
    app_.RecentFiles.Add(pathName_.toStdString());
    ResetHistory();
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
        return Save();
    }
    return true;
}

bool CMyCorvaneDoc::Save() {
    const QFileInfo info(pathName_);
    // A file that went away or became read-only is saved under a new name.
    if (pathName_.isEmpty() || !info.exists() || !info.isWritable()) {
        return DoSave(QString());
    }
    return DoSave(pathName_);
}

bool CMyCorvaneDoc::SaveAs() {
    return DoSave(QString());
}

bool CMyCorvaneDoc::DoSave(const QString& path) {
    // A project the file could not give back is not written at all, before
    // any file name is asked for; the document stays modified.
    const std::string refusal = ProjectSaveRefusal(model_);
    if (!refusal.empty()) {
        ShowFileError(QString::fromStdString(refusal));
        return false;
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
    TellWindow();
    return true;
}

void CMyCorvaneDoc::ShowFileError(const QString& text) {
    app_.MessageBoxes().Ask(text.toStdString(), MainWindowTitle, MsgButtons::Ok, MsgIcon::Warning);
}

UndoPoint CMyCorvaneDoc::CurrentUndoPoint() const {
    UndoPoint point;
    if (window_) {
        point.Tree = window_->TreeState();
    }
    point.Telva2 = app_.Module.Telva2;
    point.Document = pathName_.toStdString();
    return point;
}

void CMyCorvaneDoc::ResetHistory() {
    history_.Reset(model_, CurrentUndoPoint());
    TellWindow();
}

void CMyCorvaneDoc::BeginStep() {
    marksAtStepBegin_ = notify_.MarkCount();
    history_.Begin(CurrentUndoPoint());
}

void CMyCorvaneDoc::EndStep(const std::string& label, bool telva2) {
    UndoPoint after = CurrentUndoPoint();
    after.Telva2 = telva2;
    if (newDocumentStep_) {
        newDocumentStep_ = false;
        history_.RecordNewDocument(label, model_, after, !modified_);
    } else {
        history_.Record(label, model_, after, notify_.MarkCount() != marksAtStepBegin_);
    }
    TellWindow();
}

void CMyCorvaneDoc::BeginNewDocument() {
    // The step starts from the document as it stands now: a save asked for
    // since the command began may have given it a file.
    history_.Begin(CurrentUndoPoint());
    newDocumentStep_ = true;
    ClearContents();
    pathName_.clear();
    modified_ = false;
    SetDocTitle(UntitledName);
}

void CMyCorvaneDoc::Undo() {
    UndoPoint point = CurrentUndoPoint();
    if (history_.Undo(model_, point)) {
        ShowHistoryPoint(point);
    }
}

void CMyCorvaneDoc::Redo() {
    UndoPoint point = CurrentUndoPoint();
    if (history_.Redo(model_, point)) {
        ShowHistoryPoint(point);
    }
}

// The tree is built anew from the restored project and opened, selected and
// scrolled as it was; the modified mark says whether this is the saved state.
void CMyCorvaneDoc::ShowHistoryPoint(const UndoPoint& point) {
    app_.Module.Telva2 = point.Telva2;
    pathName_ = QString::fromStdString(point.Document);
    notify_.RebuildTree();
    if (window_) {
        window_->RestoreTreeState(point.Tree);
    }
    modified_ = !history_.IsAtSaved();
    RefreshTitle(); // the window hears of the title and the history at once
}
