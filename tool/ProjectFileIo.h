#pragma once
// The document's bridge to the project-file writer and reader.

#include <QByteArray>
#include <QString>
#include <string>

class CMainFrame;

// The project as the bytes of its file.
QByteArray ProjectFileBytes(CMainFrame& frame);

// The whole project file, read as ReadRegularFile reads it: a pipe, a device
// or a huge file picked as the project is refused instead of hanging the
// window. 0, or why not as an errno value or NotRegularFile.
int ReadProjectBytes(const QString& path, std::string& contents);

// Reads the file's bytes into the frame's project; the reader shows its own
// error box. False when the file was rejected.
bool ReadProjectInto(CMainFrame& frame, std::string contents);
