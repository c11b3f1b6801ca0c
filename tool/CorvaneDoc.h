#pragma once
// CMyCorvaneDoc: the file side of the one project - path, title, modified
// flag - and the New, Open, Save and Save As commands. The project itself
// lives in the main frame.

#include <QString>
#include <string>

class CMainFrame;
class CMyCorvaneApp;

inline constexpr const char* ProjectFilter =
    "TELVA-AB-RIO Config Files(*.TelvaAbRioScan);;All Files (*)";
inline constexpr const char* ProjectSuffix = "TelvaAbRioScan";
inline constexpr const char* UnexpectedFormatText = "Unexpected file format.";

class CMyCorvaneDoc {
  public:
    explicit CMyCorvaneDoc(CMyCorvaneApp& app);

    void SetFrame(CMainFrame* frame) { frame_ = frame; }
    CMainFrame* Frame() const { return frame_; }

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

    // "Save changes to %1?": true when the caller may go on.
    bool SaveModified();

    void OnFileNew();
    void OnFileOpen();
    void OnFileOpenRecent(unsigned index);
    bool OnFileSave();
    bool OnFileSaveAs();

  private:
    bool DoSave(const QString& path); // empty path: ask for one
    bool OpenFile(const QString& path, bool fromRecentList);
    void ShowFileError(const QString& text);

    CMyCorvaneApp& app_;
    CMainFrame* frame_ = nullptr;
    QString pathName_;
    std::string title_;
    bool modified_ = false;
};
