// Corvane's start-up state, its settings round trip and the window placement.

#include "CorvaneDoc.h"
#include "GuiTestSupport.h"
#include "IoView.h"
#include "MainFrame.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class StartupAndSettings : public QObject {
    Q_OBJECT
  private slots:
    void firstRunUsesTheDefaults();
    void settingsRoundTrip();
    void storedExportFileIsKeptAsItIs();
    void windowOffEveryScreenFallsBackToTheDefault();
    void maximizedWindowStoresItsRestoredRectangle();
    void settingsAreNotWrittenWhenStartUpNeverRan();
};

namespace {
QVariant Stored(const QString& folder, const QString& key) {
    UseSettingsFolder(folder);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Brenmoor", "TELVA-AB-RIO");
    return store.value(key);
}

void Store(const QString& folder, const QString& key, const QVariant& value) {
    UseSettingsFolder(folder);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Brenmoor", "TELVA-AB-RIO");
    store.setValue(key, value);
}
} // namespace

void StartupAndSettings::firstRunUsesTheDefaults() {
    CorvaneUnderTest corvane;
    QCOMPARE(corvane.Caption(), QString("NoName - Untitled - Corvane"));
    QCOMPARE(corvane.Frame().geometry(), QRect(QPoint(20, 20), QPoint(479, 449)));
    QCOMPARE(corvane.App().Module.TelvaIp, 0u);
    QVERIFY(corvane.App().Module.Telva2);
    QCOMPARE(corvane.App().Settings.ExportFile,
             corvane.App().ExeDirectory + "/TelvaAbRioAlias.csv");
    QVERIFY(!corvane.App().ExeDirectory.endsWith('/'));
    QCOMPARE(corvane.Frame().IdleLabel()->text(), QString("For Help, press F1"));
    QVERIFY(corvane.Frame().isVisible());
    QVERIFY(!corvane.Frame().isMaximized());
    QVERIFY(!corvane.Doc().IsModified());
    QVERIFY(corvane.Doc().PathName().isEmpty());

    CIoView* view = corvane.Frame().View();
    QCOMPARE(view->topLevelItemCount(), 1);
    QCOMPARE(view->RootItem()->childCount(), 0);
    QVERIFY(view->RootItem()->isExpanded());
    QCOMPARE(corvane.Prompter.Fault(), std::string());
}

void StartupAndSettings::settingsRoundTrip() {
    QTemporaryDir folder;
    {
        CorvaneUnderTest corvane(folder.path());
        corvane.App().Module.TelvaIp = (10u << 24) | 7u;
        corvane.App().Settings.FilePath = "/some/where";
        corvane.App().Settings.ExportFile = "/exports/plant.csv";
        corvane.Frame().setGeometry(QRect(100, 120, 500, 400));
    }
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMinX").toInt(), 100);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMinY").toInt(), 120);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMaxX").toInt(), 600);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMaxY").toInt(), 520);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/TelvaIp").toUInt(), (10u << 24) | 7u);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/FilePath").toString(), QString("/some/where"));
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/ExportFile").toString(),
             QString("/exports/plant.csv"));

    CorvaneUnderTest again(folder.path());
    QCOMPARE(again.App().Module.TelvaIp, (10u << 24) | 7u);
    QCOMPARE(again.App().Settings.FilePath, QString("/some/where"));
    QCOMPARE(again.Frame().geometry(), QRect(100, 120, 500, 400));
    QCOMPARE(again.Caption(), QString("NoName - Untitled - Corvane"));
}

void StartupAndSettings::storedExportFileIsKeptAsItIs() {
    QTemporaryDir folder;
    Store(folder.path(), "Corvane/Settings/ExportFile", "/elsewhere/alias.csv");
    CorvaneUnderTest corvane(folder.path());
    QCOMPARE(corvane.App().Settings.ExportFile, QString("/elsewhere/alias.csv"));
}

void StartupAndSettings::windowOffEveryScreenFallsBackToTheDefault() {
    QTemporaryDir folder;
    Store(folder.path(), "Corvane/Settings/WinMinX", 30000);
    Store(folder.path(), "Corvane/Settings/WinMinY", 30000);
    Store(folder.path(), "Corvane/Settings/WinMaxX", 30500);
    Store(folder.path(), "Corvane/Settings/WinMaxY", 30400);
    CorvaneUnderTest corvane(folder.path());
    QCOMPARE(corvane.Frame().geometry(), QRect(20, 20, 460, 430));

    QCOMPARE(CMainFrame::PlacementFor(QRect(QPoint(300, 200), QPoint(100, 100))),
             QRect(20, 20, 460, 430));
    QCOMPARE(CMainFrame::PlacementFor(QRect(-200, 30, 400, 300)), QRect(-200, 30, 400, 300));
}

void StartupAndSettings::maximizedWindowStoresItsRestoredRectangle() {
    QTemporaryDir folder;
    {
        CorvaneUnderTest corvane(folder.path());
        corvane.Frame().setGeometry(QRect(40, 50, 300, 200));
        corvane.Frame().showMaximized();
        QCoreApplication::processEvents();
    }
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMinX").toInt(), 40);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMaxX").toInt(), 340);
    CorvaneUnderTest again(folder.path());
    QVERIFY(!again.Frame().isMaximized());
    QCOMPARE(again.Frame().geometry(), QRect(40, 50, 300, 200));
}

void StartupAndSettings::settingsAreNotWrittenWhenStartUpNeverRan() {
    QTemporaryDir folder;
    Store(folder.path(), "Corvane/Settings/TelvaIp", 1234u);
    { CorvaneUnderTest idle(folder.path(), false); }
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/TelvaIp").toUInt(), 1234u);
}

QTEST_MAIN(StartupAndSettings)
#include "tst_StartupAndSettings.moc"
