/*
 * Connects the document to the project file writer and reader. The writer's text becomes a
 * QByteArray, the file is read through ReadRegularFile with the ProjectFileMaxBytes limit, and the
 * bytes are parsed through an in-memory stream.
 */
#include "ProjectFileIo.h"

#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "RegularFile.h"
#include "TemplateFiles.h"

#include <QFile>
#include <sstream>

QByteArray ProjectFileBytes(const RioConfigModel& model) {
    const std::string text = ProjectFileText(model);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

int ReadProjectBytes(const QString& path, std::string& contents) {
    // encodeName turns the path into the file system's local 8-bit form that ReadRegularFile
    // takes.
    return ReadRegularFile(QFile::encodeName(path).toStdString(), ProjectFileMaxBytes, contents);
}

bool ReadProjectInto(RioConfigModel& model, std::string contents, const std::string& templatesDir,
                     TemplateCache& templates, Prompter& prompter, ChangeNotifications& notify) {
    std::istringstream in(std::move(contents));
    return ReadProjectFile(model, in, templatesDir, templates, prompter, notify);
}
