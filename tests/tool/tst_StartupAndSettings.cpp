// Corvane's start-up state, its settings round trip and the window placement.

#include "AppSettings.h"
#include "CorvaneDoc.h"
#include "GuiTestSupport.h"
#include "IoView.h"
#include "MainFrame.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <utility>

// Registers AppSettings with the meta-type system so that QTest::addColumn<AppSettings> and QFETCH
// can carry it in a QVariant.
Q_DECLARE_METATYPE(AppSettings)

class StartupAndSettings : public QObject {
    Q_OBJECT
  private slots:
    void firstRunUsesTheDefaults();
    void everyMenuTitleShowsAtTheDefaultSize();
    void settingsRoundTrip();
    void storedExportFileIsKeptAsItIs();
    void windowOffEveryScreenFallsBackToTheDefault();
    // QtTest calls this first and then runs the slot of the same name once per row it adds.
    void savedRectangleIsBroughtOntoAScreen_data();
    void savedRectangleIsBroughtOntoAScreen();
    void hostileSavedRectangleGivesAWindowOnTheScreen();
    void maximizedWindowStoresItsRestoredRectangle();
    void settingsAreNotWrittenWhenStartUpNeverRan();
};

namespace {
// Opens a new QSettings on each call, after UseSettingsFolder(folder). An absent key gives an
// invalid QVariant, whose toInt() and toUInt() are 0.
QVariant Stored(const QString& folder, const QString& key) {
    UseSettingsFolder(folder);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Brenmoor", "TELVA-AB-RIO");
    return store.value(key);
}

// The value reaches storage no later than the QSettings destructor at the end of this function, so
// it is in place before any CorvaneUnderTest that the caller constructs next.
void Store(const QString& folder, const QString& key, const QVariant& value) {
    UseSettingsFolder(folder);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Brenmoor", "TELVA-AB-RIO");
    store.setValue(key, value);
}
} // namespace

void StartupAndSettings::firstRunUsesTheDefaults() {
    CorvaneUnderTest corvane;
    QCOMPARE(corvane.Caption(), QString("NoName - Untitled - Corvane"));
    // QRect(QPoint, QPoint) takes inclusive corners. This gives 503 - 20 + 1 = 484 by 449 - 20 + 1
    // = 430, which is the defaultWindow used in the data rows below.
    QCOMPARE(corvane.Frame().geometry(), QRect(QPoint(20, 20), QPoint(503, 449)));
    QCOMPARE(corvane.App().Module.TelvaIp, 0u);
    QVERIFY(corvane.App().Module.Telva2);
    // The export composes its default file when its dialog opens.
    QCOMPARE(corvane.App().Settings.ExportFile, QString());
    QVERIFY(!corvane.App().ExeDirectory.endsWith('/'));
    QCOMPARE(corvane.Frame().IdleLabel()->text(), QString("For Help, press F1"));
    QVERIFY(corvane.Frame().isVisible());
    QVERIFY(!corvane.Frame().isMaximized());
    QVERIFY(!corvane.Doc().IsModified());
    QVERIFY(corvane.Doc().PathName().isEmpty());

    // The tree starts with one top-level item, the root. It has no racks under it and is already
    // expanded.
    CIoView* view = corvane.Frame().View();
    QCOMPARE(view->topLevelItemCount(), 1);
    QCOMPARE(view->RootItem()->childCount(), 0);
    QVERIFY(view->RootItem()->isExpanded());
    QCOMPARE(corvane.Prompter.Fault(), std::string());
}

// At the default font every title of the menu bar shows, Help last, none
// in the overflow: the default width is what the menu bar asks for.
void StartupAndSettings::everyMenuTitleShowsAtTheDefaultSize() {
    CorvaneUnderTest corvane;
    CMainFrame& frame = corvane.Frame();
    // Until the frame is exposed, the menu bar's layout and actionGeometry may not be final.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QMenuBar* bar = frame.menuBar();
    QCOMPARE(bar->width(), frame.width());
    QStringList shown;
    for (QAction* title : bar->actions()) {
        // A title counts as shown only when its whole geometry lies inside the bar. Titles moved
        // into the overflow extension fail this test.
        if (bar->rect().contains(bar->actionGeometry(title))) {
            shown << title->text();
        }
    }
    QCOMPARE(shown, (QStringList{"&File", "&Edit", "&Configure", "Ma&p", "Co&mmunication",
                                 "Mo&nitor", "&Tools", "&View", "&Help"}));
    // The width check guards the layout on fonts other than the one the title list was checked
    // with.
    QVERIFY2(bar->sizeHint().width() <= frame.width(),
             qPrintable(QString("the menu bar asks for %1").arg(bar->sizeHint().width())));
}

void StartupAndSettings::settingsRoundTrip() {
    // The inner block matters: the stored keys are read only after the first CorvaneUnderTest has
    // been destroyed at its closing brace.
    QTemporaryDir folder;
    {
        CorvaneUnderTest corvane(folder.path());
        // (10 << 24) | 7 = 167772160 + 7 = 167772167. This checks that an unsigned value above
        // 2^24 round-trips through toUInt().
        corvane.App().Module.TelvaIp = (10u << 24) | 7u;
        corvane.App().Settings.FilePath = "/some/where";
        corvane.App().Settings.ExportFile = "/exports/plant.csv";
        corvane.Frame().setGeometry(QRect(100, 120, 500, 400));
    }
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMinX").toInt(), 100);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMinY").toInt(), 120);
    // The edges are stored with an exclusive right and bottom. The rectangle (100, 120, 500, 400)
    // gives WinMaxX = 100 + 500 = 600 and WinMaxY = 120 + 400 = 520, not QRect::right() = 599.
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMaxX").toInt(), 600);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMaxY").toInt(), 520);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/TelvaIp").toUInt(), (10u << 24) | 7u);
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/FilePath").toString(), QString("/some/where"));
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/ExportFile").toString(),
             QString("/exports/plant.csv"));

    // A second instance on the same folder must rebuild exactly the geometry that the first one
    // stored.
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
    // The edges 30000..30500 by 30000..30400 lie on no screen, so start-up uses the 484 by 430
    // window at (20, 20).
    Store(folder.path(), "Corvane/Settings/WinMinX", 30000);
    Store(folder.path(), "Corvane/Settings/WinMinY", 30000);
    Store(folder.path(), "Corvane/Settings/WinMaxX", 30500);
    Store(folder.path(), "Corvane/Settings/WinMaxY", 30400);
    CorvaneUnderTest corvane(folder.path());
    QCOMPARE(corvane.Frame().geometry(), QRect(20, 20, 484, 430));
}

namespace {
// Only the four edges are set, and every other field keeps its AppSettings default. Width is right
// minus left, for example 600 - 100 = 500.
AppSettings SavedEdges(int left, int top, int right, int bottom) {
    AppSettings settings;
    settings.WinMinX = left;
    settings.WinMinY = top;
    settings.WinMaxX = right;
    settings.WinMaxY = bottom;
    return settings;
}
} // namespace

// Two screens side by side, the first with a panel along its bottom.
void StartupAndSettings::savedRectangleIsBroughtOntoAScreen_data() {
    // With these, right minus left in "whole int range" exceeds the int range. The rows using them
    // exercise that overflow.
    const int Min = std::numeric_limits<int>::min();
    const int Max = std::numeric_limits<int>::max();
    QTest::addColumn<AppSettings>("saved");
    QTest::addColumn<QRect>("window");
    // The first screen's available area is 1040 high, because the panel takes its bottom.
    const QRect first(0, 0, 1920, 1040);
    const QRect defaultWindow(20, 20, 484, 430);
    QTest::newRow("fits") << SavedEdges(100, 120, 600, 520) << QRect(100, 120, 500, 400);
    QTest::newRow("the defaults") << AppSettings() << defaultWindow;
    // The edges -200..200 give width 400. The rectangle shifts right to x = 0 and keeps its size.
    QTest::newRow("partly off the left")
        << SavedEdges(-200, 30, 200, 330) << QRect(0, 30, 400, 300);
    // The height is 1200 - 900 = 300. It is lifted so the bottom meets 1040, giving top 1040 - 300
    // = 740.
    QTest::newRow("under the panel")
        << SavedEdges(100, 900, 500, 1200) << QRect(100, 740, 400, 300);
    QTest::newRow("40000 square") << SavedEdges(0, 0, 40000, 40000) << first;
    QTest::newRow("1e9 square") << SavedEdges(20, 20, 1000000000, 1000000000) << first;
    QTest::newRow("whole int range") << SavedEdges(Min, Min, Max, Max) << first;
    QTest::newRow("inverted int range") << SavedEdges(Max, Max, Min, Min) << defaultWindow;
    QTest::newRow("far off to the left") << SavedEdges(Min, 20, Min + 400, 320) << defaultWindow;
    QTest::newRow("far off below") << SavedEdges(20, Max - 300, 420, Max) << defaultWindow;
    // A width of 115 - 100 = 15 is refused, and the default window is used.
    QTest::newRow("too narrow") << SavedEdges(100, 100, 115, 400) << defaultWindow;
    // Of the 600 px width (1800..2400), 480 px lie on the second screen and 120 px on the first.
    // The window moves wholly onto the second screen, at x = 1920.
    QTest::newRow("mostly on the second")
        << SavedEdges(1800, 100, 2400, 500) << QRect(1920, 100, 600, 400);
    // A height of 1600 exceeds the second screen's 1024, so it is cut to 1024 and starts at top 0.
    QTest::newRow("taller than the second")
        << SavedEdges(2000, -100, 2500, 1500) << QRect(2000, 0, 500, 1024);
}

void StartupAndSettings::savedRectangleIsBroughtOntoAScreen() {
    QFETCH(AppSettings, saved);
    QFETCH(QRect, window);
    // A fixed screen list keeps the expected rectangles independent of the machine running the
    // test.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    QCOMPARE(RestoredWindowRect(saved, screens), window);
}

// Written to the settings file by anyone: the window at start-up must fit
// the screen, not take gigabytes of backing store or overflow.
void StartupAndSettings::hostileSavedRectangleGivesAWindowOnTheScreen() {
    // Unlike the data-driven test, this one goes through real start-up and the real primary
    // screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::pair<int, int> cases[] = {
        {0, 40000},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    };
    for (const auto& [low, high] : cases) {
        QTemporaryDir folder;
        Store(folder.path(), "Corvane/Settings/WinMinX", low);
        Store(folder.path(), "Corvane/Settings/WinMinY", low);
        Store(folder.path(), "Corvane/Settings/WinMaxX", high);
        Store(folder.path(), "Corvane/Settings/WinMaxY", high);
        CorvaneUnderTest corvane(folder.path());
        // The platform may still shift it by its frame; the size is ours.
        QCOMPARE(corvane.Frame().geometry().size(), area.size());
        QVERIFY(area.contains(corvane.Frame().geometry().topLeft()));
    }
}

void StartupAndSettings::maximizedWindowStoresItsRestoredRectangle() {
    QTemporaryDir folder;
    {
        CorvaneUnderTest corvane(folder.path());
        corvane.Frame().setGeometry(QRect(40, 50, 300, 200));
        corvane.Frame().showMaximized();
        // Processing events lets the maximize take effect before the instance is destroyed and
        // writes its settings.
        QCoreApplication::processEvents();
    }
    QCOMPARE(Stored(folder.path(), "Corvane/Settings/WinMinX").toInt(), 40);
    // 40 + 300 = 340 is the restored rectangle's right edge, not the maximized one's.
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

// The moc include supplies the metadata for the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(StartupAndSettings)
#include "tst_StartupAndSettings.moc"
