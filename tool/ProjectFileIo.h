#pragma once
// The document's bridge to the project-file writer and reader.

#include <QByteArray>
#include <QString>

class CMainFrame;

// The project as the bytes of its file.
QByteArray ProjectFileBytes(CMainFrame& frame);

// Reads the file into the frame's project; the reader shows its own error
// box. False when the file was rejected.
bool ReadProjectInto(CMainFrame& frame, const QString& path);
