#pragma once
// The document's bridge to the project-file writer and reader.

#include <QByteArray>
#include <QString>
#include <string>

class TemplateCache;
class ChangeNotifications;
class Prompter;
struct RioConfigModel;

// The project as the bytes of its file.
QByteArray ProjectFileBytes(const RioConfigModel& model);

// The whole project file, read as ReadRegularFile reads it: a pipe, a device
// or a huge file picked as the project is refused instead of hanging the
// window. 0, or why not as an errno value or NotRegularFile.
int ReadProjectBytes(const QString& path, std::string& contents);

// Reads the file's bytes into the project, each BT module's template from
// templatesDir; the reader shows its own error box. False when the file was
// rejected.
bool ReadProjectInto(RioConfigModel& model, std::string contents, const std::string& templatesDir,
                     TemplateCache& templates, Prompter& prompter, ChangeNotifications& notify);
