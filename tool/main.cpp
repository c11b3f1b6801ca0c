// Corvane: the TELVA-AB-RIO scanner configuration tool.

#include "CorvaneApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Corvane");
    QApplication::setOrganizationName(OrganisationName);
    // The command line is not read: Corvane always starts with an empty, unnamed project.
    CMyCorvaneApp corvane;
    if (!corvane.StartUp()) {
        return 1;
    }
    return application.exec();
}
