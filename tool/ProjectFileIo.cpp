#include "ProjectFileIo.h"

#include "MainFrame.h"

QByteArray ProjectFileBytes(CMainFrame& frame) {
    (void)frame;
    return QByteArray("TELVA-AB-RIO-Scanner\r\n");
}

bool ReadProjectInto(CMainFrame& frame, const QString& path) {
    (void)frame;
    (void)path;
    return false;
}
