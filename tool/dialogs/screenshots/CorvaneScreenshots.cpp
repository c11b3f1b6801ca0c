// Renders Corvane's main window with a project open and a tree popup shown,
// every dialog, and the progress window of a download, to PNG files:
// corvane-screenshots <folder> <project>. Nothing waits for a user: every box
// is answered at once and every dialog is captured and cancelled. The
// download goes to telva-sim's server, run here on a loopback address.

#include "AddRackDialog.h"
#include "Addressing.h"
#include "BackupDialog.h"
#include "BlockMapView.h"
#include "CModCfgDlg.h"
#include "CModParmDlg.h"
#include "CommandIds.h"
#include "CorvaneApp.h"
#include "CorvaneDoc.h"
#include "DifferencesDialog.h"
#include "ExpDialog.h"
#include "FindAddressDialog.h"
#include "IoView.h"
#include "ItemIds.h"
#include "MainFrame.h"
#include "MapDialog.h"
#include "ModCfgDialog.h"
#include "ModParmDialog.h"
#include "ModelComparison.h"
#include "ModuleOperationRunner.h"
#include "ModuleProgressWindow.h"
#include "ProjectTemplateCheck.h"
#include "SimModule.h"
#include "SimOptions.h"
#include "SimServer.h"
#include "TelvaAbRioCfgDialog.h"
#include "TelvaIpDialog.h"
#include "TemplateCache.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <thread>

namespace {

// Answers every box at once and says on the console what it was.
class ConsolePrompter : public Prompter {
  public:
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon) override {
        std::fprintf(stderr, "box [%s] %s\n", caption.c_str(), text.c_str());
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgAnswer::No;
        case MsgButtons::OkCancel:
        case MsgButtons::RetryCancel:
            return MsgAnswer::Cancel;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Ignore;
        default:
            return MsgAnswer::Ok;
        }
    }
};

class Camera {
  public:
    explicit Camera(const QString& folder) : folder_(folder) {}

    void Save(const QPixmap& picture, const QString& name) {
        QString path = QDir(folder_).filePath(name + ".png");
        if (!picture.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures_;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    }

    // Shows the widget, lets it lay itself out and paint, captures it.
    void Take(QWidget& widget, const QString& name) {
        widget.show();
        QApplication::processEvents();
        Save(widget.grab(), name);
    }

    void Failed() { ++failures_; }
    int Failures() const { return failures_; }

  private:
    QString folder_;
    int failures_ = 0;
};

QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& prefix) {
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it) {
        if ((*it)->text(0).startsWith(prefix)) {
            return *it;
        }
    }
    return nullptr;
}

// Right-clicks the first tree item whose label starts with prefix and
// captures the window with the popup over it.
void TakePopup(Camera& camera, CMainFrame& frame, const QString& prefix, const QString& name) {
    CIoView* view = frame.View();
    QTreeWidgetItem* item = FindItem(view, prefix);
    if (item == nullptr) {
        std::fprintf(stderr, "no tree item '%s'\n", qPrintable(prefix));
        return;
    }
    view->scrollToItem(item);
    QApplication::processEvents();
    bool taken = false;
    auto popup = view->PopupMenu;
    view->PopupMenu = [&](QMenu& menu, const QPoint& globalPos) -> QAction* {
        menu.popup(globalPos);
        QApplication::processEvents();
        QPixmap picture = frame.grab();
        QPainter painter(&picture);
        painter.drawPixmap(frame.mapFromGlobal(globalPos), menu.grab());
        painter.end();
        camera.Save(picture, name);
        menu.close();
        taken = true;
        return nullptr;
    };
    // The view opens its popup only over an item's text; walk along the row.
    const QRect row = view->visualItemRect(item);
    for (int x = row.left() + 4; x < row.right() && !taken; x += 8) {
        QPoint at(x, row.center().y());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
    }
    if (!taken) {
        std::fprintf(stderr, "no popup for '%s'\n", qPrintable(prefix));
    }
    view->PopupMenu = popup;
}

unsigned FirstBtModule(const RioConfigModel& model) {
    for (unsigned i = 0; i < BtCount; ++i) {
        if (IsBtPresent(model, i) && model.Cfg.BtMod[i].CfgLen > 0) {
            return i;
        }
    }
    return 0;
}

// The window with the block map open below the tree, a module selected so
// that its bars stand out, and the map on its own.
void TakeBlockMap(Camera& camera, CMainFrame& frame) {
    const QSize size = frame.size();
    frame.resize(1100, 1000);
    frame.OnCommand(Cmd::ViewBlockMap);
    frame.resizeDocks({frame.BlockMapDock()}, {620}, Qt::Vertical);
    QApplication::processEvents();
    frame.View()->MakeCurrent(MakeItemId(ItemKindModule, BtIndex(1, 0, 0)));
    QApplication::processEvents();
    frame.BlockMap()->Refresh();
    QApplication::processEvents();
    camera.Take(frame, "main-window-block-map");
    camera.Save(frame.BlockMap()->grab(), "block-map");
    frame.OnCommand(Cmd::ViewBlockMap);
    frame.resize(size);
    QApplication::processEvents();
}

// Where the download of the progress window's picture goes: an address of
// this machine only, with the module's port free on it.
constexpr const char* ModuleAddress = "127.0.28.250";
constexpr std::uint32_t ModuleAddressValue = (127u << 24) | (28u << 8) | 250u;

// The window as a download shows it: telva-sim's server answers the identity
// check late, and the window with its progress window over it is captured
// while the check waits, Cancel on.
void TakeDownloadProgress(Camera& camera, CMyCorvaneApp& corvane) {
    SimOptions options;
    options.Name = "Press Line 4";
    options.Faults = {"delay@0x0101=1500"};
    auto module = std::make_unique<SimModule>();
    std::string error = BuildSimModule(options, *module);
    SimServer server(*module, nullptr);
    if (error.empty()) {
        error = server.Listen(ModuleAddress, options.Port);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "no download progress: %s\n", error.c_str());
        camera.Failed();
        return;
    }
    std::thread serving([&server] { server.Run(); });

    CMainFrame& frame = *corvane.Frame();
    const std::uint32_t address = corvane.Module.TelvaIp;
    corvane.Module.TelvaIp = ModuleAddressValue;
    bool taken = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        ModuleProgressWindow* progress = frame.Operations().Progress();
        if (taken || progress == nullptr || !progress->isVisible()) {
            return;
        }
        taken = true;
        QApplication::processEvents();
        QPixmap picture = frame.grab();
        QPainter painter(&picture);
        painter.drawPixmap(frame.mapFromGlobal(progress->frameGeometry().topLeft()),
                           progress->grab());
        painter.end();
        camera.Save(picture, "main-window-download-progress");
        camera.Save(progress->grab(), "dialog-download-progress");
    });
    watch.start(20);
    frame.OnCommand(Cmd::DownloadConfig);
    watch.stop();
    corvane.Module.TelvaIp = address;
    server.Stop();
    serving.join();
    if (!taken) {
        std::fprintf(stderr, "no progress window shown during the download\n");
        camera.Failed();
    }
}

void TakeDialogs(Camera& camera, CMyCorvaneApp& corvane, Prompter& prompter) {
    CMainFrame& frame = *corvane.Frame();
    RioConfigModel& model = corvane.Doc()->Model();
    TemplateCache& templates = corvane.Templates();

    AddRackDialog addRack(CAddRackDlg{4, 0, 1, true}, prompter, &frame);
    camera.Take(addRack, "dialog-add-rack");
    AddRackDialog resize(ResizeRackDlgFor(model, SegIndex(2, 0)), prompter, &frame);
    camera.Take(resize, "dialog-resize-partial-rack");

    TelvaAbRioCfgDialog scanner(ScannerPropertiesFromModel(model, true), prompter, &frame);
    camera.Take(scanner, "dialog-scanner-properties");

    TelvaIpDialog ip(CTelvaIP{0xC0A80A14}, prompter, &frame);
    camera.Take(ip, "dialog-ip-address");

    const MapEntry& rackMap = model.Cfg.RackMapTbl[1];
    CMapDlg rack{"Map Rack 01 Manually", RackWords,      RackWords,     rackMap.InpBlk,
                 rackMap.InpOfs,         rackMap.OutBlk, rackMap.OutOfs};
    // As the command does: the rack's own words are offered while the dialog is open.
    FreeRange(model, Dir::Input, RackWords, rackMap.InpBlk, rackMap.InpOfs);
    FreeRange(model, Dir::Output, RackWords, rackMap.OutBlk, rackMap.OutOfs);
    {
        MapDialog map(model, rack, &frame);
        camera.Take(map, "dialog-map-rack");
    }
    MarkRange(model, Dir::Input, RackWords, rackMap.InpBlk, rackMap.InpOfs);
    MarkRange(model, Dir::Output, RackWords, rackMap.OutBlk, rackMap.OutOfs);

    const unsigned btIndex = FirstBtModule(model);
    CModCfgDlg modCfg;
    OpenModCfgDlg(modCfg, model, btIndex, corvane.TemplatesDir(), templates, prompter);
    ModCfgDialog properties(modCfg, templates, prompter, MakeParmEditorRunner(&frame, prompter),
                            &frame);
    camera.Take(properties, "dialog-module-properties");

    const TemplateLookup found =
        templates.Find(corvane.TemplatesDir(), ModuleTypeName(model, btIndex));
    if (found.Template) {
        CModParmDlg parms;
        OpenModParmDlg(parms, *found.Template, btIndex, model.CfgDataTbl[btIndex]);
        ModParmDialog editor(*found.Template, parms, prompter, &frame);
        camera.Take(editor, "dialog-module-parameters");
    }

    ExpDialog exportDialog(MakeExpDlg("/home/plant/TelvaAbRioAlias.csv", "Press Line 4"), prompter,
                           &frame);
    camera.Take(exportDialog, "dialog-export-aliases");

    FindAddressDialog find(CFindAddressDlg{"I0.Data[60]", {}}, prompter, &frame);
    camera.Take(find, "dialog-find-address");

    // The module holds the project with another baud, one rack moved and
    // one configuration word changed.
    auto moduleSide = std::make_unique<RioConfigModel>(model);
    moduleSide->Cfg.BaudCode = 2;
    moduleSide->Cfg.RackMapTbl[1].InpOfs += 100;
    moduleSide->CfgDataTbl[btIndex][0] ^= 0x0101;
    DifferencesView view{"Compare with Module", "", {}, ModuleWords, "Module"};
    view.List = CompareModels(model, *moduleSide, corvane.TemplatesDir(), templates);
    view.Summary = std::to_string(view.List.size()) +
                   " differences between the project and the configuration in the module at "
                   "192.168.10.20:";
    DifferencesDialog differences(view, nullptr, &frame);
    camera.Take(differences, "dialog-compare-with-module");

    BackupDialog backup(CBackupDlg{true, "/home/plant/backups"}, prompter, nullptr, &frame);
    camera.Take(backup, "dialog-backup-before-overwrite");
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Corvane");
    QApplication::setOrganizationName("corvane-screenshots");
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvane-screenshots <folder> <project file>\n");
        return 2;
    }
    QDir().mkpath(argv[1]);
    Camera camera(argv[1]);
    ConsolePrompter prompter;

    ShellServices services;
    services.MessageBoxes = &prompter;
    services.RunDialog = [&](QDialog& dialog) {
        QString name = dialog.objectName();
        if (name.isEmpty()) {
            name = dialog.metaObject()->className();
        }
        camera.Take(dialog, "dialog-" + name);
        return static_cast<int>(QDialog::Rejected);
    };
    CMyCorvaneApp corvane(services);
    if (!corvane.StartUp()) {
        return 1;
    }
    CMainFrame& frame = *corvane.Frame();
    frame.resize(760, 640);
    if (!corvane.Doc()->OpenDocument(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    frame.View()->expandAll();
    QApplication::processEvents();
    camera.Take(frame, "main-window");
    TakePopup(camera, frame, "Rack 01 -", "main-window-rack-popup");
    TakePopup(camera, frame, "R00_G2_S0", "main-window-bt-module-popup");
    TakeBlockMap(camera, frame);
    TakeDownloadProgress(camera, corvane);

    TakeDialogs(camera, corvane, prompter);

    // The About box, through its command.
    frame.OnCommand(Cmd::AppAbout);
    return camera.Failures() == 0 ? 0 : 1;
}
