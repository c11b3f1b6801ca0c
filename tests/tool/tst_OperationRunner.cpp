// Module operations on a worker thread, against telva-sim on loopback
// (127.0.28.1 .. 127.0.28.99): the window lives on while the module works
// and takes no other command; the operation works on a copy and its result
// becomes the project as one undo step; it sends what the operation sends
// by itself; Cancel stops it at the next request, never between Start Edits
// and End Rio Edits, and leaves project and module as they were; a close
// asks whether to cancel.

#include "Addressing.h"
#include "BlockMapping.h"
#include "CfgPacking.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "GuiTestSupport.h"
#include "IoView.h"
#include "ItemIds.h"
#include "MainFrame.h"
#include "ModuleComparison.h"
#include "ModuleOperationRunner.h"
#include "ModuleProgressWindow.h"
#include "OperationCancel.h"
#include "ProjectFileReader.h"
#include "RackEditing.h"
#include "SimRunner.h"
#include "TemplateCache.h"
#include "support/ModelInvariants.h"
#include "support/ModelStateCompare.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const char* const ExampleProject = TELVA_SOURCE_DIR "/examples/Press-Line-4.TelvaAbRioScan";

std::uint32_t TestAddress(unsigned last) {
    return (127u << 24) | (28u << 8) | last;
}
std::string TestAddressText(unsigned last) {
    return "127.0.28." + std::to_string(last);
}

SimOptions Scanner(std::vector<std::string> faults = {}, unsigned scanPolls = 3) {
    SimOptions options;
    options.Name = "Line3";
    options.ScanPolls = scanPolls;
    options.Faults = std::move(faults);
    return options;
}

std::unique_ptr<RioConfigModel> ReadExample() {
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    std::ifstream in(ExampleProject, std::ios::binary);
    ProjectReadError error;
    if (!ParseProjectStream(*model, in, error)) {
        return nullptr;
    }
    return model;
}

// The module holds the example's image, as a download leaves it, and hears
// two racks of its own.
void GiveTheModuleTheExample(SimRunner& sim) {
    auto image = ReadExample();
    QVERIFY(image);
    QCOMPARE(PackCfgData(*image), std::string());
    std::memcpy(sim.Module().Image.data(), &image->Cfg, sizeof(RioCfg));
    StampImage(sim.Module().Image);
    sim.Module().NetworkRackTbl[SegIndex(2, 0)] = SegPresent | 3;
    sim.Module().NetworkRackTbl[SegIndex(5, 0)] = SegPresent | 1;
    sim.Module().NetworkBaud = 1;
}

std::size_t Count(const std::vector<std::string>& lines, const char* code) {
    std::size_t count = 0;
    for (const std::string& line : lines) {
        count += line.rfind(code, 0) == 0 ? 1 : 0;
    }
    return count;
}

bool Sent(const std::vector<std::string>& lines, const char* code) {
    return Count(lines, code) > 0;
}

// Index of the first line after End Rio Edits; lines.size() when none.
std::size_t AfterEndRioEdits(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("0x0125", 0) == 0) {
            return i + 1;
        }
    }
    return lines.size();
}

std::size_t ReadsAfterEndRioEdits(const std::vector<std::string>& lines) {
    const std::vector<std::string> after(lines.begin() + AfterEndRioEdits(lines), lines.end());
    return Count(after, "0x0126");
}

// A port whose connects are never answered: it listens with no room for a
// waiting connection, and one connection fills that room, so the system
// drops every further connect request and a connect waits out its budget.
class SilentPort {
  public:
    explicit SilentPort(const std::string& address) {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(ModulePort);
        inet_pton(AF_INET, address.c_str(), &where.sin_addr);
        const int on = 1;
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const auto* name = reinterpret_cast<const sockaddr*>(&where);
        Ready = bind(listener_, name, sizeof where) == 0 && listen(listener_, 0) == 0;
        filler_ = socket(AF_INET, SOCK_STREAM, 0);
        Ready = Ready && connect(filler_, name, sizeof where) == 0;
    }
    ~SilentPort() {
        close(filler_);
        close(listener_);
    }
    bool Ready = false;

  private:
    int listener_ = -1;
    int filler_ = -1;
};

// Says OK to every box, as a run without a window would.
class OkPrompter : public Prompter {
  public:
    MsgAnswer Ask(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
        return MsgAnswer::Ok;
    }
};

using CoreOperation = std::function<void(ModuleOperationContext&)>;

// The operation run straight through the core on this thread, as every
// module operation ran before it had a thread of its own.
void RunStraight(const RioConfigModel& project, ModuleAppState app, const CoreOperation& run) {
    auto model = std::make_unique<RioConfigModel>(project);
    ModuleConnection connection(ScannerModuleSetting);
    OkPrompter ok;
    NullNotifications quiet;
    ModuleOperationHooks hooks;
    TemplateCache templates{TemplateFreshness::EveryLookup};
    std::uint8_t heard[HeardDropConfigBytes] = {};
    ModuleOperationContext context{
        *model, connection, app, ok, quiet, hooks, templates, TELVA_SOURCE_DIR "/Templates", heard};
    run(context);
}
} // namespace

Q_DECLARE_METATYPE(CoreOperation)

class OperationRunnerTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void theWindowPaintsAndTakesNoCommandWhileTheModuleWorks();
    void theScanShowsItsPollCountWithABusyBar();
    void eachOperationSendsWhatItSendsByItself_data();
    void eachOperationSendsWhatItSendsByItself();
    void theOperationWorksOnACopyThatBecomesTheProjectAsOneStep();
    void cancelStopsAtTheNextRequestAndChangesNothing_data();
    void cancelStopsAtTheNextRequestAndChangesNothing();
    void cancelWaitsForEndRioEditsDuringADownload();
    void anAutoConfigureCancelledDuringItsVerifyKeepsTheScannedProject();
    void aCancelledCheckTakesTheIdentityAsAFailedOne();
    void aCloseDuringAnOperationAsks_data();
    void aCloseDuringAnOperationAsks();

  private:
    CorvaneUnderTest& C() { return *corvane_; }
    CMainFrame& F() { return C().Frame(); }
    RioConfigModel& M() { return C().Doc().Model(); }
    ModuleOperationRunner& Runner() { return F().Operations(); }
    void OpenExample();
    // Does action once, on the window's thread, as soon as condition holds
    // (looked at every few milliseconds while the window's events run).
    void When(std::function<bool()> condition, std::function<void()> action);
    // The progress window is shown: the user can see it and its Cancel.
    bool ProgressShown() { return Runner().Progress() && Runner().Progress()->isVisible(); }
    void ClickCancel();
    std::unique_ptr<CorvaneUnderTest> corvane_;
};

void OperationRunnerTest::init() {
    corvane_ = std::make_unique<CorvaneUnderTest>();
}

void OperationRunnerTest::cleanup() {
    QCOMPARE(C().Prompter.Fault(), std::string());
    QCOMPARE(CheckModelInvariants(M()), std::string());
    QVERIFY(!Runner().Busy());
    QVERIFY(!Runner().Progress());
    QCOMPARE(F().cursor().shape(), Qt::ArrowCursor);
    C().Doc().SetModifiedFlag(false);
    corvane_.reset();
}

void OperationRunnerTest::OpenExample() {
    C().Files.OpenAnswers << ExampleProject;
    F().OnCommand(Cmd::FileOpen);
    QCOMPARE(F().View()->RootItem()->childCount(), 4);
}

void OperationRunnerTest::When(std::function<bool()> condition, std::function<void()> action) {
    auto* timer = new QTimer(&F());
    timer->setInterval(5);
    connect(timer, &QTimer::timeout, timer, [timer, condition, action] {
        if (condition()) {
            timer->stop();
            timer->deleteLater();
            action();
        }
    });
    timer->start();
}

void OperationRunnerTest::ClickCancel() {
    QVERIFY(ProgressShown());
    QPushButton* cancel = Runner().Progress()->CancelButton();
    QVERIFY(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
}

// The module takes 1.5 s to answer who it is. Meanwhile the window's
// timers run, the progress window names the step, and no command, key or
// click reaches the project (127.0.28.1).
void OperationRunnerTest::theWindowPaintsAndTakesNoCommandWhileTheModuleWorks() {
    SimRunner sim(TestAddressText(1), Scanner({"delay@0x0101=1500"}));
    OpenExample();
    F().show();
    QVERIFY(QTest::qWaitForWindowExposed(&F()));
    C().App().Module.TelvaIp = TestAddress(1);
    const std::size_t steps = C().Doc().History().UndoCount();

    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
    ticker.start(50);
    QString title;
    QString step;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    bool busyBar = false;
    When([this] { return ProgressShown(); },
         [&] {
             title = Runner().Progress()->windowTitle();
             step = Runner().Progress()->Step();
             busyBar = Runner().Progress()->Bar()->maximum() == 0;
             cursor = F().cursor().shape();
             // A command, a key and a click tried by the user meanwhile.
             F().Action(Cmd::AutoMap)->trigger();
             F().OnCommand(Cmd::EditUndo);
             CIoView* view = F().View();
             QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
             const QPoint root = view->LabelRect(view->RootItem()).center();
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, root);
         });
    F().OnCommand(Cmd::DownloadConfig);
    ticker.stop();

    QVERIFY2(ticks >= 10, qPrintable(QString("%1 timer ticks during the download").arg(ticks)));
    QCOMPARE(title, QString("Download Configuration"));
    QCOMPARE(step, QString("TELVA-IP Check"));
    QVERIFY(busyBar);
    QCOMPARE(cursor, Qt::WaitCursor);
    QVERIFY2(C().DialogsRun.empty(), "the double click opened no dialog");
    QCOMPARE(C().Doc().History().UndoCount(), steps);
    QVERIFY(C().Prompter.Boxes.empty());
    QCOMPARE(sim.Lines().back().substr(0, 6), std::string("0x0125"));
}

// The auto-scan's progress counts its polls with a busy bar; it is no
// fraction of the 200-poll limit (127.0.28.2).
void OperationRunnerTest::theScanShowsItsPollCountWithABusyBar() {
    SimRunner sim(TestAddressText(2), Scanner({}, 6));
    C().App().Module.TelvaIp = TestAddress(2);
    QStringList seen;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &watch, [&] {
        ModuleProgressWindow* progress = Runner().Progress();
        if (!progress || !progress->isVisible()) {
            return;
        }
        const QString shown = progress->Step() + " | " + progress->Detail() + " | " +
                              QString::number(progress->Bar()->maximum());
        if (seen.isEmpty() || seen.back() != shown) {
            seen << shown;
        }
    });
    watch.start(5);
    F().OnCommand(Cmd::ScanAndCompare);
    watch.stop();
    QCOMPARE(Runner().LastPollShown(), 6u);
    QVERIFY2(seen.contains("Read Heard Rio Drop Config | Poll 5 | 0"), qPrintable(seen.join("\n")));
    for (const QString& shown : seen) {
        QVERIFY2(!shown.contains(" of "), qPrintable(shown));
    }
    QCOMPARE(C().DialogsRun, std::vector<std::string>{"Scan and Compare"});
}

void OperationRunnerTest::eachOperationSendsWhatItSendsByItself_data() {
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<CoreOperation>("straight");
    QTest::addColumn<unsigned>("address");
    QTest::newRow("identity check") << unsigned(Cmd::MonitorDiag) << CoreOperation([](auto& c) {
        if (IpCheck(c)) {
            c.Connection.Disconnect();
        }
    }) << 10u;
    QTest::newRow("download with backup and verify")
        << unsigned(Cmd::DownloadConfig) << CoreOperation(&DownloadConfiguration) << 11u;
    QTest::newRow("upload") << unsigned(Cmd::UploadConfig) << CoreOperation(&UploadConfiguration)
                            << 12u;
    QTest::newRow("auto-configure")
        << unsigned(Cmd::AutoConfigure) << CoreOperation(&AutoConfigure) << 13u;
    QTest::newRow("compare") << unsigned(Cmd::CompareWithModule) << CoreOperation([](auto& c) {
        auto side = std::make_unique<RioConfigModel>();
        ModelDifferences differences;
        CompareWithModule(c, *side, differences);
    }) << 14u;
    QTest::newRow("scan") << unsigned(Cmd::ScanAndCompare) << CoreOperation([](auto& c) {
        auto side = std::make_unique<RioConfigModel>();
        ModelDifferences differences;
        ScanAndCompare(c, *side, differences);
    }) << 15u;
}

// Run from the window and straight through the core, an operation sends
// the same requests in the same order (127.0.28.10 .. 15).
void OperationRunnerTest::eachOperationSendsWhatItSendsByItself() {
    QFETCH(unsigned, command);
    QFETCH(CoreOperation, straight);
    QFETCH(unsigned, address);
    SimRunner sim(TestAddressText(address), Scanner());
    GiveTheModuleTheExample(sim);
    const std::vector<std::uint8_t> image = sim.Module().Image;
    QTemporaryDir backups;
    OpenExample();
    C().App().Module.TelvaIp = TestAddress(address);
    C().App().Settings.VerifyAfterDownload = true;
    C().App().Settings.BackupBeforeOverwrite = true;
    C().App().Settings.BackupFolder = backups.path();
    ModuleAppState app = C().App().Module;
    app.VerifyDownload = true;
    app.BackupFolder = backups.path().toStdString();
    const auto project = std::make_unique<RioConfigModel>(M());

    F().OnCommand(command);
    const std::vector<std::string> fromTheWindow = sim.Lines();
    sim.ClearLines();
    sim.Module().Image = image;
    RunStraight(*project, app, straight);

    QVERIFY(!fromTheWindow.empty());
    QCOMPARE(fromTheWindow, sim.Lines());
    QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
}

// An upload whose module holds a BT module without a template: at the
// template's box the worker has the module's configuration, the document
// still its own project and tree, and no progress shows behind the box.
// Once the upload has ended the configuration is the project, one step
// that undo takes back (127.0.28.20).
void OperationRunnerTest::theOperationWorksOnACopyThatBecomesTheProjectAsOneStep() {
    SimRunner sim(TestAddressText(20), Scanner());
    GiveTheModuleTheExample(sim);
    {
        auto image = ReadExample();
        std::strcpy(image->Cfg.BtMod[BtIndex(0, 4, 0)].Type, "GONE-TPL");
        QCOMPARE(PackCfgData(*image), std::string());
        std::memcpy(sim.Module().Image.data(), &image->Cfg, sizeof(RioCfg));
        StampImage(sim.Module().Image);
    }
    QCOMPARE(AddRack(M(), 030, 0, 3, C().Doc().Notify()), std::string());
    C().Doc().Notify().InsertPartialRackItem(SegIndex(030, 0));
    C().Doc().ResetHistory();
    const auto before = std::make_unique<RioConfigModel>(M());
    C().App().Module.TelvaIp = TestAddress(20);

    std::string atTheBox;
    C().Prompter.Script({MsgAnswer::Ignore});
    C().Prompter.OnAsk = [&](const Box& box) {
        atTheBox = box.Caption + " | " + ModelStateDifference(M(), *before) + " | " +
                   std::to_string(F().View()->RootItem()->childCount()) + " | " +
                   (ProgressShown() ? "progress shown" : "no progress") + " | " +
                   (Runner().Busy() ? "busy" : "idle");
    };
    F().OnCommand(Cmd::UploadConfig);
    C().Prompter.OnAsk = nullptr;
    QCOMPARE(QString::fromStdString(atTheBox),
             QString("BT Module Template |  | 1 | no progress | busy"));

    QCOMPARE(F().View()->RootItem()->childCount(), 4);
    QCOMPARE(QString(M().Cfg.BtMod[BtIndex(0, 4, 0)].Type), QString("GONE-TPL"));
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"Upload Configuration\""));
    F().OnCommand(Cmd::EditUndo);
    QCOMPARE(ModelStateDifference(M(), *before), std::string());
    QCOMPARE(F().View()->RootItem()->childCount(), 1);
}

void OperationRunnerTest::cancelStopsAtTheNextRequestAndChangesNothing_data() {
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<unsigned>("scanPolls");
    QTest::addColumn<QString>("cancelAfter"); // the command seen twice before Cancel
    QTest::addColumn<unsigned>("address");
    QTest::newRow("download, at its check")
        << unsigned(Cmd::DownloadConfig) << "Download Configuration"
        << QStringList{"delay@0x0101=400"} << 3u << "" << 30u;
    QTest::newRow("download, at its backup")
        << unsigned(Cmd::DownloadConfig) << "Download Configuration"
        << QStringList{"delay@0x0126=100"} << 3u << "0x0126" << 31u;
    QTest::newRow("upload") << unsigned(Cmd::UploadConfig) << "Upload Configuration"
                            << QStringList{"delay@0x0126=100"} << 3u << "0x0126" << 32u;
    QTest::newRow("scan and compare") << unsigned(Cmd::ScanAndCompare) << "Scan and Compare"
                                      << QStringList{} << 200u << "0x0122" << 33u;
    QTest::newRow("auto-configure, at its scan") << unsigned(Cmd::AutoConfigure) << "AutoConfigure"
                                                 << QStringList{} << 200u << "0x0122" << 34u;
    QTest::newRow("compare") << unsigned(Cmd::CompareWithModule) << "Compare with Module"
                             << QStringList{"delay@0x0126=100"} << 3u << "0x0126" << 35u;
}

// Cancel from the progress window while the module works: the request
// under way is answered, none follows, the connection closes, and the
// project, its undo history and the module stay as they were; a box says
// so (127.0.28.30 .. 35).
void OperationRunnerTest::cancelStopsAtTheNextRequestAndChangesNothing() {
    QFETCH(unsigned, command);
    QFETCH(QString, caption);
    QFETCH(QStringList, faults);
    QFETCH(unsigned, scanPolls);
    QFETCH(QString, cancelAfter);
    QFETCH(unsigned, address);
    std::vector<std::string> faultTexts;
    for (const QString& fault : faults) {
        faultTexts.push_back(fault.toStdString());
    }
    SimRunner sim(TestAddressText(address), Scanner(faultTexts, scanPolls));
    GiveTheModuleTheExample(sim);
    const std::vector<std::uint8_t> image = sim.Module().Image;
    QTemporaryDir backups;
    OpenExample();
    C().App().Settings.BackupBeforeOverwrite = true;
    C().App().Settings.BackupFolder = backups.path();
    C().App().Module.TelvaIp = TestAddress(address);
    const auto before = std::make_unique<RioConfigModel>(M());
    const std::size_t steps = C().Doc().History().UndoCount();

    std::size_t seenAtCancel = 0;
    const std::string code = cancelAfter.toStdString();
    When([&] { return ProgressShown() && (code.empty() || Count(sim.Lines(), code.c_str()) >= 2); },
         [&] {
             seenAtCancel = sim.Lines().size();
             ClickCancel();
         });
    C().Prompter.Script({MsgAnswer::Ok});
    F().OnCommand(command);

    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text, std::string("The operation was cancelled."));
    QCOMPARE(C().Prompter.Boxes[0].Caption, caption.toStdString());
    QCOMPARE(C().Prompter.Boxes[0].Buttons, MsgButtons::Ok);
    QVERIFY(Runner().Cancelled());
    const std::vector<std::string> lines = sim.Lines();
    // The request under way when Cancel came is answered; nothing after it.
    QVERIFY2(seenAtCancel > 0 && lines.size() <= seenAtCancel + 1,
             qPrintable(
                 QString("%1 requests at Cancel, %2 in all").arg(seenAtCancel).arg(lines.size())));
    QVERIFY(!Sent(lines, "0x0123"));
    QVERIFY(sim.Module().Image == image);
    QCOMPARE(ModelStateDifference(M(), *before), std::string());
    QCOMPARE(C().Doc().History().UndoCount(), steps);
    QVERIFY(!C().Doc().IsModified());
    // The check's findings are taken: the module's name is in the title.
    QCOMPARE(C().Caption(), QString("Line3 - Press-Line-4.TelvaAbRioScan - Corvane"));
    QVERIFY(C().DialogsRun.empty());
    QCOMPARE(QDir(backups.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(Runner().Connection().ConnectedAddress(), 0u);

    // The module is as ready as before: a download goes through.
    C().Prompter.Reset();
    C().App().Settings.BackupBeforeOverwrite = false;
    sim.ClearLines();
    F().OnCommand(Cmd::DownloadConfig);
    QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
    QCOMPARE(sim.Lines().back().substr(0, 6), std::string("0x0125"));
}

// From Start Edits to End Rio Edits the Cancel button is off, and a cancel
// asked for then (as a close does) waits for End Rio Edits: the module is
// never left cleared and editing. The verify after it is what it stops
// (127.0.28.40).
void OperationRunnerTest::cancelWaitsForEndRioEditsDuringADownload() {
    SimRunner sim(TestAddressText(40), Scanner({"delay@0x0127=150"}));
    OpenExample();
    C().App().Settings.VerifyAfterDownload = true;
    C().App().Module.TelvaIp = TestAddress(40);
    bool buttonOn = true;
    When([&] { return ProgressShown() && Count(sim.Lines(), "0x0127") >= 2; },
         [&] {
             buttonOn = Runner().Progress()->CancelButton()->isEnabled();
             Runner().Cancel();
         });
    C().Prompter.Script({MsgAnswer::Ok});
    F().OnCommand(Cmd::DownloadConfig);

    QVERIFY(!buttonOn);
    const std::vector<std::string> lines = sim.Lines();
    QCOMPARE(Count(lines, "0x0125"), 1u);
    std::size_t end = 0;
    while (lines[end].rfind("0x0125", 0) != 0) {
        ++end;
    }
    // Every chunk went, then End Rio Edits, and no read of the verify.
    QCOMPARE(lines.size(), end + 1);
    QCOMPARE(std::memcmp(sim.Module().Image.data(), &M().Cfg, sizeof(RioCfg)), 0);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text, std::string("The operation was cancelled."));
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Download Configuration"));
}

// Cancelled during its verify, an auto-configure has put the scanned project
// into the module already: that project becomes the project, one step from
// the one before, so the project and the module agree (127.0.28.42).
void OperationRunnerTest::anAutoConfigureCancelledDuringItsVerifyKeepsTheScannedProject() {
    SimRunner sim(TestAddressText(42), Scanner({"delay@0x0126=100"}));
    sim.Module().NetworkRackTbl[SegIndex(2, 0)] = SegPresent | 3;
    sim.Module().NetworkBaud = 1;
    OpenExample();
    C().App().Settings.VerifyAfterDownload = true;
    C().App().Module.TelvaIp = TestAddress(42);
    When([&] { return ProgressShown() && ReadsAfterEndRioEdits(sim.Lines()) >= 2; },
         [&] { ClickCancel(); });
    C().Prompter.Script({MsgAnswer::Ok});
    F().OnCommand(Cmd::AutoConfigure);

    QVERIFY(Runner().Cancelled());
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("AutoConfigure"));
    QCOMPARE(std::memcmp(sim.Module().Image.data(), &M().Cfg, sizeof(RioCfg)), 0);
    QCOMPARE(F().View()->RootItem()->childCount(), 1);
    QCOMPARE(C().Caption(), QString("Line3 - Untitled * - Corvane"));
    QCOMPARE(F().Action(Cmd::EditUndo)->text(), QString("&Undo \"AutoConfigure\""));
    F().OnCommand(Cmd::EditUndo);
    QCOMPARE(F().View()->RootItem()->childCount(), 4);
    QCOMPARE(C().Doc().PathName(), QString(ExampleProject));
}

// A check cancelled during its connect ends as a failed check: no module
// name in the title, TELVA2 off, nothing started (127.0.28.50, a port that
// never answers a connect).
void OperationRunnerTest::aCancelledCheckTakesTheIdentityAsAFailedOne() {
    SilentPort silent(TestAddressText(50));
    QVERIFY(silent.Ready);
    C().App().Module.TelvaIp = TestAddress(50);
    C().App().Module.ModuleDisplayName = "Earlier";
    C().App().Module.Telva2 = true;
    QElapsedTimer clock;
    When([this] { return ProgressShown(); },
         [&] {
             clock.start();
             ClickCancel();
         });
    C().Prompter.Script({MsgAnswer::Ok});
    F().OnCommand(Cmd::MonitorDiag);
    QVERIFY2(clock.elapsed() < 4000, "the connect stops before its 5 s are spent");
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("TELVA-IP Check"));
    QCOMPARE(C().Prompter.Boxes[0].Text, std::string("The operation was cancelled."));
    QVERIFY(C().Programs.Started.empty());
    QCOMPARE(C().App().Module.ModuleDisplayName, std::string());
    QVERIFY(!C().App().Module.Telva2);
    QCOMPARE(C().Caption(), QString(" - Untitled - Corvane"));
}

void OperationRunnerTest::aCloseDuringAnOperationAsks_data() {
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<unsigned>("address");
    unsigned address = 60;
    for (unsigned command : {unsigned(Cmd::AutoConfigure), unsigned(Cmd::ScanAndCompare)}) {
        for (bool unsaved : {false, true}) {
            for (bool yes : {false, true}) {
                QTest::addRow("%s, %s, %s",
                              command == Cmd::AutoConfigure ? "auto-configure" : "scan",
                              unsaved ? "unsaved" : "saved", yes ? "Yes" : "No")
                    << command << unsaved << yes << address++;
            }
        }
    }
}

// The window's close button during a scan asks whether to cancel the
// operation. No: the operation runs on to its end and the window stays.
// Yes: the scan stops at its next poll, then the usual save question, and
// the window closes (127.0.28.60 .. 67).
void OperationRunnerTest::aCloseDuringAnOperationAsks() {
    QFETCH(unsigned, command);
    QFETCH(bool, unsaved);
    QFETCH(bool, yes);
    QFETCH(unsigned, address);
    SimRunner sim(TestAddressText(address), Scanner({}, 30));
    GiveTheModuleTheExample(sim);
    OpenExample();
    if (unsaved) {
        F().SetSelectedItemId(MakeItemId(ItemKindRack, 1));
        C().Prompter.Script({MsgAnswer::Yes});
        F().OnCommand(Cmd::DeleteRack);
        C().Prompter.Boxes.clear();
    }
    const auto before = std::make_unique<RioConfigModel>(M());
    C().App().Module.TelvaIp = TestAddress(address);
    F().show();
    QVERIFY(QTest::qWaitForWindowExposed(&F()));

    When([&] { return Count(sim.Lines(), "0x0122") >= 3; },
         [this] { F().windowHandle()->close(); });
    std::size_t pollsAtQuestion = 0;
    C().Prompter.OnAsk = [&](const Box& box) {
        if (box.Text == CloseDuringOperationText) {
            pollsAtQuestion = Count(sim.Lines(), "0x0122");
        }
    };
    if (command == Cmd::AutoConfigure && unsaved) {
        C().Prompter.Script({MsgAnswer::No}); // the save question before the scan
    }
    C().Prompter.Script({yes ? MsgAnswer::Yes : MsgAnswer::No});
    if (yes && unsaved) {
        C().Prompter.Script({MsgAnswer::No}); // the save question before closing
    }
    F().OnCommand(command);
    if (yes) {
        // The close is made from the event loop once the command has returned.
        QTRY_VERIFY(!F().isVisible());
    }
    C().Prompter.OnAsk = nullptr;

    QStringList boxes;
    for (const Box& box : C().Prompter.Boxes) {
        boxes << QString::fromStdString(box.Caption + ": " + box.Text);
    }
    QStringList expected;
    if (command == Cmd::AutoConfigure && unsaved) {
        expected << "Corvane: Save changes to Press-Line-4.TelvaAbRioScan?";
    }
    expected << "Corvane: A module operation is running. Cancel it and close Corvane?";
    if (yes && unsaved) {
        expected << "Corvane: Save changes to Press-Line-4.TelvaAbRioScan?";
    }
    QCOMPARE(boxes, expected);
    // The question came while the scan polled on.
    QVERIFY(pollsAtQuestion >= 3 && pollsAtQuestion < 30);
    const std::vector<std::string> lines = sim.Lines();
    if (yes) {
        QVERIFY(Count(lines, "0x0122") < 30);
        QVERIFY(!Sent(lines, "0x0123"));
        QCOMPARE(ModelStateDifference(M(), *before), std::string());
    } else {
        QVERIFY(F().isVisible());
        QCOMPARE(Count(lines, "0x0122"), 30u);
        QCOMPARE(Sent(lines, "0x0125"), command == Cmd::AutoConfigure);
    }
}

QTEST_MAIN(OperationRunnerTest)
#include "tst_OperationRunner.moc"
