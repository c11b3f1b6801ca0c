// The module commands of the main frame against telva-sim on loopback, each
// test on its own address (127.0.2.1 .. 127.0.2.20): the identity check and
// the title, download from the menu and from the root's popup, upload, the
// auto-configure with its save question and progress window, the monitor
// programs, the close check between commands, and a close during a command.

#include "Addressing.h"
#include "BlockMapping.h"
#include "CfgPacking.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "GuiTestSupport.h"
#include "IoView.h"
#include "ItemIds.h"
#include "MainFrame.h"
#include "ModuleOperationRunner.h"
#include "ProjectFileReader.h"
#include "RackEditing.h"
#include "SimRunner.h"
#include "support/ModelInvariants.h"

#include "ModuleProgressWindow.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstring>
#include <fstream>

namespace {
const char* const ExampleProject = TELVA_SOURCE_DIR "/examples/Press-Line-4.TelvaAbRioScan";

std::uint32_t TestAddress(unsigned last) {
    // Builds 127.0.2.last as a host-order integer, the form Module.TelvaIp holds; for example last
    // = 5 gives 0x7F000205.
    return (127u << 24) | (2u << 8) | last;
}
std::string TestAddressText(unsigned last) {
    return "127.0.2." + std::to_string(last);
}

// ScanPolls sets how many polls an auto-configure runs through; the tests read the same number
// back from LastPollShown (3 here, 4 where a test overrides it).
SimOptions Scanner(const char* name = "Line3") {
    SimOptions options;
    options.Name = name;
    options.ScanPolls = 3;
    return options;
}

std::vector<std::string> CommandsSeen(SimRunner& sim) {
    std::vector<std::string> commands;
    for (const std::string& line : sim.Lines()) {
        // Keeps only the first six characters of each line the simulator logged, the command code
        // such as "0x0101"; a shorter line is kept whole.
        commands.push_back(line.substr(0, 6));
    }
    return commands;
}

// Pumps the event loop in 20 ms slices with 10 ms sleeps until the condition holds or ms passes; a
// timeout is silent, so each caller checks the condition again with its own assertion.
void WaitFor(const std::function<bool()>& condition, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(10);
    }
}
} // namespace

class ModuleCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void selectAddressChecksTheModule();
    void downloadFromTheMenuAndFromTheRootPopup();
    void downloadOfAnUnmappedProjectStopsAfterTheCheck();
    void uploadReplacesTheProject();
    void autoConfigureAsksThenScansWithProgress();
    void autoConfigureCancelledAtTheSaveQuestion();
    void monitorsStartAfterTheCheck();
    void noMonitorStartsWhenTheCheckFails();
    void aMonitorThatDoesNotStartIsSaidInABox();
    void closedConnectionIsNoticedBetweenCommands();
    void noProgressShowsBehindAFailedScansMessage();
    void aCloseDuringAStalledRequestIsAskedAtOnce();

  private:
    // Each test gets a fresh instance from init and loses it in cleanup, so no frame, document or
    // prompter state carries over between tests.
    CorvaneUnderTest& C() { return *corvane_; }
    RioConfigModel& M() { return C().Doc().Model(); }
    void LoadExample();
    std::unique_ptr<CorvaneUnderTest> corvane_;
};

void ModuleCommandsTest::init() {
    corvane_ = std::make_unique<CorvaneUnderTest>();
}

void ModuleCommandsTest::cleanup() {
    // Runs after every test: an empty Fault means every box was expected by the script, and the
    // model, wait cursor and progress window must all be left consistent and gone.
    QCOMPARE(C().Prompter.Fault(), std::string());
    QCOMPARE(CheckModelInvariants(M()), std::string());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!C().Frame().Operations().Progress());
    // Several tests end with a modified document, so the flag is cleared before the instance is
    // destroyed.
    C().Doc().SetModifiedFlag(false);
    corvane_.reset();
}

void ModuleCommandsTest::LoadExample() {
    // Queues the path as the answer to the open dialog; the example project has four racks under
    // the root.
    C().Files.OpenAnswers << ExampleProject;
    C().Frame().OnCommand(Cmd::FileOpen);
    QCOMPARE(C().Frame().View()->RootItem()->childCount(), 4);
}

void ModuleCommandsTest::selectAddressChecksTheModule() {
    SimRunner sim(TestAddressText(1), Scanner("Line3"));
    // Fills the address dialog's four fields Field0..Field3 with 127, 0, 2, 1; if any field is
    // missing the dialog is rejected and the address stays unchanged, which the TelvaIp compare
    // then catches.
    C().DialogAnswer = [](QDialog& dialog) {
        const char* parts[] = {"127", "0", "2", "1"};
        for (int i = 0; i < 4; ++i) {
            auto* field = dialog.findChild<QLineEdit*>(QString("Field%1").arg(i));
            if (!field) {
                return int(QDialog::Rejected);
            }
            field->setText(parts[i]);
        }
        // A direct accept sets the dialog's result to Accepted synchronously, so the value
        // returned is the one the command sees.
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        return dialog.result();
    };
    C().Frame().OnCommand(Cmd::SelectTelvaIp);
    QCOMPARE(C().App().Module.TelvaIp, TestAddress(1));
    // Choosing an address sends only the check command, and the connection is closed again
    // afterwards (address 0).
    QCOMPARE(CommandsSeen(sim), std::vector<std::string>{"0x0101"});
    QCOMPARE(C().Frame().Operations().Connection().ConnectedAddress(), 0u);
    QCOMPARE(C().App().Module.ModuleDisplayName, std::string("Line3"));
    QVERIFY(C().App().Module.Telva2);
    // The empty project takes the module's name; the title shows it.
    QCOMPARE(QString(M().Cfg.TelvaName), QString("Line3"));
    QCOMPARE(C().Frame().View()->RootItem()->text(0),
             QString("RIO Config - [Line3] -  57k Baud - Required Connections: 0"));
    QVERIFY(C().Caption().startsWith("Line3 - Untitled"));
}

void ModuleCommandsTest::downloadFromTheMenuAndFromTheRootPopup() {
    SimRunner sim(TestAddressText(2), Scanner());
    LoadExample();
    C().App().Module.TelvaIp = TestAddress(2);
    C().Frame().Action(Cmd::DownloadConfig)->trigger();
    QVERIFY(C().Prompter.Boxes.empty());
    // The simulator's stored image must equal the model's whole RioCfg byte for byte, so the
    // download writes every byte of the configuration and not just the tables.
    QCOMPARE(std::memcmp(sim.Module().Image.data(), &M().Cfg, sizeof(RioCfg)), 0);
    const std::vector<std::string> seen = CommandsSeen(sim);
    // A download starts with the check (0x0101) and sends at least five commands, the last being
    // 0x0125.
    QVERIFY(seen.size() >= 5);
    QCOMPARE(seen.front(), std::string("0x0101"));
    QCOMPARE(seen.back(), std::string("0x0125"));
    QCOMPARE(C().Frame().Operations().Connection().ConnectedAddress(), 0u);
    // After a download the caption starts with the module's display name instead of being empty.
    QCOMPARE(C().Caption(), QString("Line3 - Press-Line-4.TelvaAbRioScan - Corvane"));

    // The root's popup item runs the same command.
    sim.ClearLines();
    CIoView* view = C().Frame().View();
    // Replaces showing the popup: it returns the item whose data is DownloadConfig, or null so
    // that nothing runs.
    view->PopupMenu = [](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->data().toUInt() == Cmd::DownloadConfig) {
                return action;
            }
        }
        return nullptr;
    };
    // The view is shown and exposed so the root label's rectangle and its global position come
    // from laid-out geometry.
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(&C().Frame()));
    const QPoint label = view->LabelRect(view->RootItem()).center();
    // sendEvent delivers the context menu synchronously, so the command has finished before the
    // compare below.
    QContextMenuEvent event(QContextMenuEvent::Mouse, label, view->viewport()->mapToGlobal(label));
    QApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(CommandsSeen(sim), seen);
}

void ModuleCommandsTest::downloadOfAnUnmappedProjectStopsAfterTheCheck() {
    SimRunner sim(TestAddressText(3), Scanner());
    // The added rack has no mapping, which the download's check of scheduled addresses rejects.
    QCOMPARE(AddRack(M(), 1, 0, 3, C().Doc().Notify()), std::string());
    C().App().Module.TelvaIp = TestAddress(3);
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(Cmd::DownloadConfig);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Check Scheduled Addresses"));
    // Only the identity check reached the module; the scheduled-address box (answered Ok) stopped
    // the download before any write.
    QCOMPARE(CommandsSeen(sim), std::vector<std::string>{"0x0101"});
}

void ModuleCommandsTest::uploadReplacesTheProject() {
    // The module holds the example's image.
    auto image = std::make_unique<RioConfigModel>();
    // The image is built from the example file itself, packed as a download would pack it;
    // PackCfgData returns an empty string on success.
    ClearModel(*image, nullptr);
    {
        std::ifstream in(ExampleProject, std::ios::binary);
        ProjectReadError error;
        QVERIFY(ParseProjectStream(*image, in, error));
    }
    QCOMPARE(PackCfgData(*image), std::string()); // as a download leaves it
    SimRunner sim(TestAddressText(4), Scanner("Press"));
    // Puts the packed Cfg bytes into the simulator as the module's stored configuration before it
    // is stamped.
    std::memcpy(sim.Module().Image.data(), &image->Cfg, sizeof(RioCfg));
    StampImage(sim.Module().Image);

    C().App().Module.TelvaIp = TestAddress(4);
    C().Frame().Action(Cmd::UploadConfig)->trigger();
    QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
    // Only the first SegCount bytes of RackTbl are compared, together with the whole BtMapTbl.
    QCOMPARE(std::memcmp(M().Cfg.RackTbl, image->Cfg.RackTbl, SegCount), 0);
    QCOMPARE(std::memcmp(M().Cfg.BtMapTbl, image->Cfg.BtMapTbl, sizeof image->Cfg.BtMapTbl), 0);
    CIoView* view = C().Frame().View();
    QCOMPARE(view->RootItem()->childCount(), 4);
    QVERIFY(view->RootItem()->isExpanded());
    QVERIFY(!view->RackItem(0)->isExpanded());
    QCOMPARE(view->RootItem()->text(0),
             QString("RIO Config - [Press Line 4] - 115k Baud - Required Connections: 0"));
    QVERIFY(C().Doc().IsModified());
    // The uploaded project is untitled and modified, so closing it would ask to save.
    QCOMPARE(C().Caption(), QString("Press - Untitled * - Corvane"));
    QCOMPARE(C().Frame().Operations().Connection().ConnectedAddress(), 0u);
}

void ModuleCommandsTest::autoConfigureAsksThenScansWithProgress() {
    SimRunner sim(TestAddressText(5), Scanner());
    // The network reports segments at rack 2 (two of them) and rack 9, so the scan should yield
    // two racks, rack 2 with two children.
    sim.Module().NetworkRackTbl[SegIndex(2, 0)] = SegPresent | 1;
    sim.Module().NetworkRackTbl[SegIndex(2, 2)] = SegPresent | 3;
    sim.Module().NetworkRackTbl[SegIndex(9, 0)] = SegPresent | 3;
    sim.Module().NetworkBaud = 2;
    // A local rack 30 makes the document modified, so the command first asks to save; it must be
    // gone after the scan.
    QCOMPARE(AddRack(M(), 30, 0, 0, C().Doc().Notify()), std::string());
    C().App().Module.TelvaIp = TestAddress(5);

    // No means continue without saving, which is why the path stays empty below.
    C().Prompter.Script({MsgAnswer::No});
    C().Frame().Action(Cmd::AutoConfigure)->trigger();
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text, std::string("Save changes to NoName - Untitled *?"));
    // The progress window showed all three polls that Scanner configures.
    QCOMPARE(C().Frame().Operations().LastPollShown(), 3u);

    CIoView* view = C().Frame().View();
    QCOMPARE(view->RootItem()->childCount(), 2);
    QCOMPARE(view->RackItem(2)->childCount(), 2);
    QVERIFY(!view->RackItem(30));
    QCOMPARE(view->RackItem(9)->text(0), QString("Rack 11 - I0.Data[ 10] - O0.Data[ 10]"));
    // The module's network baud code is carried into the model, and the scanned configuration is
    // downloaded, since the simulator's image equals the model.
    QCOMPARE(M().Cfg.BaudCode, 2);
    QCOMPARE(CheckAllMapped(M()), std::string());
    QCOMPARE(std::memcmp(sim.Module().Image.data(), &M().Cfg, sizeof(RioCfg)), 0);
    QVERIFY(C().Doc().IsModified());
    QVERIFY(C().Doc().PathName().isEmpty());
    QCOMPARE(C().Caption(), QString("Line3 - Untitled * - Corvane"));
}

void ModuleCommandsTest::autoConfigureCancelledAtTheSaveQuestion() {
    SimRunner sim(TestAddressText(6), Scanner());
    QCOMPARE(AddRack(M(), 30, 0, 0, C().Doc().Notify()), std::string());
    // Puts rack 30 in the tree so the test can see that a cancel leaves the view untouched.
    C().Doc().Notify().InsertPartialRackItem(SegIndex(30, 0));
    C().App().Module.TelvaIp = TestAddress(6);
    C().Prompter.Script({MsgAnswer::Cancel});
    C().Frame().OnCommand(Cmd::AutoConfigure);
    // Cancel ends the command before any request: nothing logged, rack 30 still shown and no poll
    // shown.
    QVERIFY(sim.Lines().empty());
    QVERIFY(C().Frame().View()->RackItem(30));
    QCOMPARE(C().Frame().Operations().LastPollShown(), 0u);
}

void ModuleCommandsTest::monitorsStartAfterTheCheck() {
    SimRunner sim(TestAddressText(7), Scanner());
    LoadExample();
    C().App().Module.TelvaIp = TestAddress(7);
    C().Frame().Action(Cmd::MonitorInputs)->trigger();
    C().Frame().Action(Cmd::MonitorOutputs)->trigger();
    C().Frame().Action(Cmd::MonitorDiag)->trigger();
    // Selects a module item so MonitorBtModule has a target, whose argument reaches the program as
    // "0010".
    C().Frame().SetSelectedItemId(MakeItemId(ItemKindModule, BtIndex(1, 0, 0)));
    C().Frame().OnCommand(Cmd::MonitorBtModule);
    // The rack's popup starts the same program as the menu, without the rack.
    C().Frame().SetSelectedItemId(MakeItemId(ItemKindRack, 2));
    C().Frame().OnCommand(Cmd::MonitorInputs);

    const std::string address = TestAddressText(7);
    const std::vector<MonitorCommandLine>& started = C().Programs.Started;
    // Five starts for five commands, each preceded by its own check, which the five "0x0101"
    // entries below confirm.
    QCOMPARE(started.size(), 5u);
    QCOMPARE(started[0].Program, std::string("Pellam.exe"));
    QCOMPARE(started[0].Args, std::vector<std::string>{address});
    QCOMPARE(started[1].Args, (std::vector<std::string>{address, "OUT"}));
    QCOMPARE(started[2].Program, std::string("Quorrel.exe"));
    QCOMPARE(started[3].Program, std::string("Fendris.exe"));
    QCOMPARE(started[3].Args, (std::vector<std::string>{address, "0010"}));
    QCOMPARE(started[4].Program, started[0].Program);
    QCOMPARE(started[4].Args, started[0].Args);
    // Every program is started with the executable's directory as its current directory.
    for (const std::string& dir : C().Programs.CurrentDirs) {
        QCOMPARE(QString::fromStdString(dir), QDir(C().App().ExeDirectory).absolutePath());
    }
    QCOMPARE(CommandsSeen(sim), std::vector<std::string>(5, "0x0101"));
    QCOMPARE(C().Frame().Operations().Connection().ConnectedAddress(), 0u);
}

void ModuleCommandsTest::noMonitorStartsWhenTheCheckFails() {
    // Nothing listens at this address: every connect attempt is refused.
    C().App().Module.TelvaIp = TestAddress(8);
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(Cmd::MonitorDiag);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("TELVA-IP Check"));
    QCOMPARE(C().Prompter.Boxes[0].Icon, MsgIcon::Stop);
    QVERIFY(C().Programs.Started.empty());
    // No identity: the title's module part is empty.
    QCOMPARE(C().Caption(), QString(" - Untitled - Corvane"));
    QVERIFY(!C().App().Module.Telva2);
}

void ModuleCommandsTest::aMonitorThatDoesNotStartIsSaidInABox() {
    SimRunner sim(TestAddressText(7), Scanner());
    C().App().Module.TelvaIp = TestAddress(7);
    // Setting Failure makes the start report this text; the attempt is still recorded in Started.
    C().Programs.Failure = "Unable to Find Monitor Program 'Quorrel.exe'";
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(Cmd::MonitorDiag);
    QCOMPARE(C().Programs.Started.size(), 1u);
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text, C().Programs.Failure);
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Start Monitor"));
    QCOMPARE(C().Prompter.Boxes[0].Icon, MsgIcon::Stop);
}

void ModuleCommandsTest::closedConnectionIsNoticedBetweenCommands() {
    SimOptions adapter = Scanner("Vozi");
    // An adapter-type simulator fails the type check; the close-after fault then drops the
    // connection on the module side.
    adapter.Type = "adapter";
    adapter.Faults = {"close-after=1"};
    SimRunner sim(TestAddressText(9), adapter);
    C().App().Module.TelvaIp = TestAddress(9);
    C().Prompter.Script({MsgAnswer::Ok});
    C().Frame().OnCommand(Cmd::MonitorDiag);
    QCOMPARE(C().Prompter.Boxes[0].Text,
             std::string("ERROR: TELVA-AB-RIO-VOZI Module Found (Expected TELVA-AB-RIO-SCAN)"));
    QVERIFY(C().Programs.Started.empty());
    // A failed check leaves the connection as it was; the module then closes it,
    // and the event loop notices.
    QCOMPARE(C().Frame().Operations().Connection().ConnectedAddress(), TestAddress(9));
    // Waits up to two seconds for the event loop to see the module's close; the compare after it
    // fails if it never does.
    WaitFor([this] { return C().Frame().Operations().Connection().ConnectedAddress() == 0; });
    QCOMPARE(C().Frame().Operations().Connection().ConnectedAddress(), 0u);
    // The display name is kept even though the module type was wrong.
    QCOMPARE(C().Caption(), QString("Vozi - Untitled - Corvane"));
}

// The scan's progress window is gone before the failure's box opens, and
// none stays behind (127.0.12.20, .21).
void ModuleCommandsTest::noProgressShowsBehindAFailedScansMessage() {
    // Each case pairs a simulator fault with the text of the box its failed scan should show.
    struct Case {
        unsigned Last;
        const char* Fault;
        const char* Text;
    } cases[] = {
        {20, "scan-fail", "TELVA-AB Error Executing AutoScan"},
        {21, "status@0x0123=0x0500", "TELVA Busy"},
    };
    for (const Case& c : cases) {
        SimOptions options = Scanner();
        options.ScanPolls = 4;
        options.Faults = {c.Fault};
        SimRunner sim("127.0.12." + std::to_string(c.Last), options);
        // These cases use 127.0.12.x, so the address is built inline rather than with TestAddress.
        C().App().Module.TelvaIp = (127u << 24) | (12u << 8) | c.Last;
        // Clears the previous case's boxes so each case counts only its own single box.
        C().Prompter.Reset();
        C().Prompter.Script({MsgAnswer::Ok});
        std::vector<bool> progressShown;
        // Records, at the moment each box is asked, whether a visible progress window exists.
        C().Prompter.OnAsk = [&](const Box&) {
            ModuleProgressWindow* progress = C().Frame().Operations().Progress();
            progressShown.push_back(progress && progress->isVisible());
        };
        C().Frame().OnCommand(Cmd::AutoConfigure);
        C().Prompter.OnAsk = nullptr;
        QCOMPARE(C().Prompter.Boxes.size(), 1u);
        QCOMPARE(C().Prompter.Boxes[0].Text, std::string(c.Text));
        // All four polls were shown before the failure ended the scan.
        QCOMPARE(C().Frame().Operations().LastPollShown(), 4u);
        QCOMPARE(progressShown, std::vector<bool>{false});
        QVERIFY(!C().Frame().Operations().Progress());
        // Without this a modified document would add a save question to the next case's
        // auto-configure.
        C().Doc().SetModifiedFlag(false);
    }
}

// A close asked for while the module keeps a request unanswered is asked
// about at once, not when the request has timed out; Yes cancels the check,
// whose failure then shows no box, and the window closes (127.0.12.23).
void ModuleCommandsTest::aCloseDuringAStalledRequestIsAskedAtOnce() {
    SimOptions options = Scanner();
    // The simulator leaves the check request unanswered, so OnCommand blocks inside the check.
    options.Faults = {"stall@0x0101"};
    SimRunner sim("127.0.12.23", options);
    C().App().Module.TelvaIp = (127u << 24) | (12u << 8) | 23u;
    C().Frame().show();
    QVERIFY(QTest::qWaitForWindowExposed(&C().Frame()));

    CMainFrame* frame = &C().Frame();
    // Asks the window to close 300 ms into the blocked check; the frame as context drops the timer
    // if the frame is destroyed first.
    QTimer::singleShot(300, frame, [frame] { frame->windowHandle()->close(); });
    // Yes to the close question cancels the check, so its timeout box never appears.
    C().Prompter.Script({MsgAnswer::Yes});
    C().Frame().OnCommand(Cmd::MonitorDiag);
    // The question came before the check's timeout, whose box the cancel then kept away.
    QCOMPARE(C().Prompter.Boxes.size(), 1u);
    QCOMPARE(C().Prompter.Boxes[0].Text, std::string(CloseDuringOperationText));
    QCOMPARE(C().Prompter.Boxes[0].Caption, std::string("Corvane"));
    QCOMPARE(C().Prompter.Boxes[0].Buttons, MsgButtons::YesNo);
    // Only the stalled check was sent, and no monitor program was started.
    QCOMPARE(CommandsSeen(sim), std::vector<std::string>{"0x0101"});
    QVERIFY(C().Programs.Started.empty());
    // The close runs after the command returns, so the test waits for the frame to hide.
    WaitFor([this] { return !C().Frame().isVisible(); });
    QVERIFY(!C().Frame().isVisible());
}

// QTEST_MAIN creates the QApplication and runs each private slot between init and cleanup.
QTEST_MAIN(ModuleCommandsTest)
#include "tst_ModuleCommands.moc"
