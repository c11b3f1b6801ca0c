#pragma once
// CMyCorvaneDoc: the one project - its model, undo history, path, title and
// modified flag - and its file: New, Open, Save and Save As. The model is
// created empty with the document and never replaced, only cleared and
// refilled. Every change of the project goes out as the change notifications
// (Notify), the document's own changes to its window; the windows read the
// rest from here.

#include "ShellNotifications.h"
#include "UndoHistory.h"

#include <QString>
#include <string>

class AppContext;
class DocumentWindow;

inline constexpr const char* ProjectFilter =
    "TELVA-AB-RIO Config Files(*.TelvaAbRioScan);;All Files (*)";
inline constexpr const char* ProjectSuffix = "TelvaAbRioScan";
inline constexpr const char* UnexpectedFormatText = "Unexpected file format.";

class CMyCorvaneDoc {
  public:
    explicit CMyCorvaneDoc(AppContext& app);
    ~CMyCorvaneDoc();
    CMyCorvaneDoc(const CMyCorvaneDoc&) = delete;
    CMyCorvaneDoc& operator=(const CMyCorvaneDoc&) = delete;

    RioConfigModel& Model() { return model_; }
    const RioConfigModel& Model() const { return model_; }
    // What the core calls when it changes the project: the document hears
    // it first, then every listener added here.
    ShellNotifications& Notify() { return notify_; }
    const UndoHistory& History() const { return history_; }

    // The window that shows the document; nullptr when there is none.
    void SetWindow(DocumentWindow* window) { window_ = window; }

    const QString& PathName() const { return pathName_; }
    const std::string& Title() const { return title_; }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }

    // Title rules applied to the given name; the window caption follows.
    void SetDocTitle(const std::string& name);
    // The project changed: modified, and " *" on the title once.
    void MarkModified();
    // The module name changed: title rebuilt from the path and the flag.
    void RefreshTitle();

    void ClearContents();
    bool NewDocument();
    // Writes the project atomically; shows the file error and returns false on failure.
    bool SaveDocument(const QString& path);
    // Reads a project file; false when nothing changed (file not opened) or
    // when the file was rejected (then the document is new and empty).
    bool OpenDocument(const QString& path);
    // As OpenDocument; a file of the recent list that cannot be read leaves the list.
    bool OpenFile(const QString& path, bool fromRecentList);

    // "Save changes to %1?": true when the caller may go on.
    bool SaveModified();
    // Under the document's path, or a name asked for when it has none, the
    // file went away or became read-only.
    bool Save();
    bool SaveAs();

    // A new or opened project: nothing to undo, and it counts as saved.
    void ResetHistory();
    // One undo step around an operation: the tree before, the project and
    // the tree after. telva2: the TELVA2 choice the step leaves behind.
    void BeginStep();
    void EndStep(const std::string& label, bool telva2);
    // Within a step: the project becomes a new, untitled one, empty and
    // unmodified, to be filled before the step ends. Undoing the step
    // brings back the project as it stands now, its file and saved state.
    void BeginNewDocument();
    // The project, the tree and TELVA2 as before the last step or after the
    // next undone one; the modified mark says whether this is the saved state.
    void Undo();
    void Redo();

  private:
    // Hears the change notifications for the document, before any window.
    class TitleKeeper : public NullNotifications {
      public:
        explicit TitleKeeper(CMyCorvaneDoc& doc) : doc_(doc) {}
        void MarkModified() override { doc_.MarkModified(); }
        void RefreshTitle() override { doc_.RefreshTitle(); }

      private:
        CMyCorvaneDoc& doc_;
    };

    bool DoSave(const QString& path); // empty path: ask for one
    void ShowFileError(const QString& text);
    UndoPoint CurrentUndoPoint() const;
    void ShowHistoryPoint(const UndoPoint& point);
    void TellWindow();

    AppContext& app_;
    RioConfigModel model_;
    ShellNotifications notify_;
    TitleKeeper titleKeeper_{*this};
    UndoHistory history_;
    unsigned marksAtStepBegin_ = 0;
    bool newDocumentStep_ = false;
    DocumentWindow* window_ = nullptr;
    QString pathName_;
    std::string title_;
    bool modified_ = false;
};
