#include "ProjectFileIo.h"

#include "CorvaneApp.h"
#include "MainFrame.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "RegularFile.h"
#include "TemplateFiles.h"

#include <QFile>
#include <sstream>

QByteArray ProjectFileBytes(CMainFrame& frame) {
    std::ostringstream out(std::ios::binary);
    WriteProjectFile(frame.Model(), out);
    const std::string text = out.str();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

int ReadProjectBytes(const QString& path, std::string& contents) {
    return ReadRegularFile(QFile::encodeName(path).toStdString(), ProjectFileMaxBytes, contents);
}

bool ReadProjectInto(CMainFrame& frame, std::string contents) {
    std::istringstream in(std::move(contents));
    return ReadProjectFile(frame.Model(), in, frame.TemplatesDir(), frame.TemplateBuffer(),
                           frame.MessageBoxes(), frame.Notify());
}
