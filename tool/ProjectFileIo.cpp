#include "ProjectFileIo.h"

#include "CorvaneApp.h"
#include "MainFrame.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "TemplateFiles.h"

#include <QFile>
#include <fstream>
#include <sstream>

QByteArray ProjectFileBytes(CMainFrame& frame) {
    std::ostringstream out(std::ios::binary);
    WriteProjectFile(frame.Model(), out);
    const std::string text = out.str();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool ReadProjectInto(CMainFrame& frame, const QString& path) {
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!in) {
        return false;
    }
    return ReadProjectFile(frame.Model(), in, frame.TemplatesDir(), frame.TemplateBuffer(),
                           frame.MessageBoxes(), frame.Notify());
}
