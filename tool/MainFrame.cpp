#include "MainFrame.h"

#include "AboutDlg.h"
#include "AddRackDialog.h"
#include "AddressLookup.h"
#include "Addressing.h"
#include "AliasExport.h"
#include "AppContext.h"
#include "AtomicFile.h"
#include "BackupDialog.h"
#include "BlockMapView.h"
#include "BlockMapping.h"
#include "CAddRackDlg.h"
#include "CModCfgDlg.h"
#include "CModParmDlg.h"
#include "CTelvaAbRioCfgDlg.h"
#include "CTelvaIP.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "CorvaneDoc.h"
#include "DocTitle.h"
#include "ExpDialog.h"
#include "FindAddressDialog.h"
#include "HelpWindow.h"
#include "IoReport.h"
#include "ItemIds.h"
#include "LockKeyIndicators.h"
#include "MapDialog.h"
#include "ModCfgDialog.h"
#include "ModParmDialog.h"
#include "ModuleComparison.h"
#include "MonitorLaunch.h"
#include "OperationPrompter.h"
#include "Prompter.h"
#include "RackEditing.h"
#include "RecentFileList.h"
#include "TelvaAbRioCfgDialog.h"
#include "TelvaIpDialog.h"
#include "TemplateArchive.h"
#include "TemplateFiles.h"
#include "TemplatesLocation.h"
#include "TreeImages.h"
#include "UndoLabels.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>
#include <cstring>

namespace {
constexpr int CloseCheckIntervalMs = 250;

QString Qs(const char* text) {
    return QString::fromUtf8(text);
}
} // namespace

CMainFrame::CMainFrame(AppContext& app, CMyCorvaneDoc& doc)
    : app_(app), doc_(doc), connection_(ScannerModuleSetting) {
    setWindowIcon(ProgramIcon());
    CreateToolBar();
    CreateStatusBar();
    CreateMenus();
    view_ = new CIoView(doc_.Model(), *this, this);
    setCentralWidget(view_);
    doc_.Notify().AddListener(*view_);
    CreateBlockMap();
    doc_.SetWindow(this);
    setGeometry(RestoredWindowRect(app_.Settings));
    UpdateRecentFileMenu();
    UpdateUndoActions();
    UpdateSafeguardActions();

    // A connection the module closed is noticed between commands, never inside one.
    auto* closeCheck = new QTimer(this);
    closeCheck->setInterval(CloseCheckIntervalMs);
    connect(closeCheck, &QTimer::timeout, this, [this] {
        if (!busy_) {
            connection_.PollCloseNotification();
        }
    });
    closeCheck->start();
}

CMainFrame::~CMainFrame() {
    doc_.SetWindow(nullptr);
    doc_.Notify().RemoveListener(*view_);
    doc_.Notify().RemoveListener(*blockMapListener_);
    // The windows that outlive this part of the frame tell it nothing more:
    // the dock hides and the tree empties while the window is taken down.
    blockMapDock_->disconnect();
    view_->disconnect(blockMap_);
}

Prompter& CMainFrame::MessageBoxes() {
    return app_.MessageBoxes();
}

int CMainFrame::RunDialog(QDialog& dialog) {
    return app_.RunDialog(dialog);
}

// The popup commands act on the item last clicked; it must still exist.
bool CMainFrame::IsRackSelected() const {
    return ItemKind(selectedItemId_) == ItemKindRack &&
           IsRackConfigured(doc_.Model(), ItemRack(selectedItemId_));
}

bool CMainFrame::IsPartialRackSelected() const {
    return ItemKind(selectedItemId_) == ItemKindPartialRack &&
           ItemSegIndex(selectedItemId_) < SegCount &&
           (doc_.Model().Cfg.RackTbl[ItemSegIndex(selectedItemId_)] & SegPresent) != 0;
}

bool CMainFrame::IsSlotSelected() const {
    const unsigned bt = ItemBtIndex(selectedItemId_);
    return ItemKind(selectedItemId_) == ItemKindModule && bt < BtCount &&
           ((doc_.Model().RackGrpMask[BtRack(bt)] >> BtIoGroup(bt)) & 1) != 0;
}

QRect CMainFrame::RestoredRect() const {
    return normalGeometry().isValid() ? normalGeometry() : geometry();
}

void CMainFrame::UpdateCaption() {
    setWindowTitle(QString::fromStdString(FormatCaption(doc_.Title())));
}

void CMainFrame::DocumentStateChanged() {
    UpdateCaption();
    UpdateUndoActions();
    UpdateRecentFileMenu();
}

TreeViewState CMainFrame::TreeState() const {
    TreeViewState state = view_->ViewState();
    state.SelectedItemId = selectedItemId_;
    return state;
}

void CMainFrame::RestoreTreeState(const TreeViewState& state) {
    selectedItemId_ = state.SelectedItemId;
    view_->RestoreViewState(state);
}

QAction* CMainFrame::CommandAction(unsigned commandId) {
    if (QAction* existing = Action(commandId)) {
        return existing;
    }
    const CommandText* command = FindCommand(commandId);
    QAction* action = new QAction(command ? Qs(command->MenuText) : QString(), this);
    action->setData(commandId);
    action->setStatusTip(QString::fromStdString(StatusTip(commandId)));
    action->setToolTip(QString::fromStdString(ToolTip(commandId)));
    action->setWhatsThis(QString::fromStdString(StatusTip(commandId)));
    connect(action, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
    actions_.insert(commandId, action);
    return action;
}

QAction* CMainFrame::AddCommand(QMenu* menu, unsigned commandId) {
    QAction* action = CommandAction(commandId);
    menu->addAction(action);
    return action;
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();

    fileMenu_ = bar->addMenu("&File");
    AddCommand(fileMenu_, Cmd::FileOpen)->setShortcut(QKeySequence("Ctrl+O"));
    AddCommand(fileMenu_, Cmd::FileNew)->setShortcut(QKeySequence("Ctrl+N"));
    AddCommand(fileMenu_, Cmd::FileSave)->setShortcut(QKeySequence("Ctrl+S"));
    AddCommand(fileMenu_, Cmd::FileSaveAs);
    fileMenu_->addSeparator();
    AddCommand(fileMenu_, Cmd::ArchiveTemplates);
    AddCommand(fileMenu_, Cmd::ArchiveCheck);
    fileMenu_->addSeparator();
    AddCommand(fileMenu_, Cmd::ExportReport);
    AddCommand(fileMenu_, Cmd::PrintReport)->setShortcut(QKeySequence("Ctrl+P"));
    AddCommand(fileMenu_, Cmd::PrintReportPdf);
    fileMenu_->addSeparator();
    AddCommand(fileMenu_, Cmd::AppExit);
    for (unsigned i = 0; i < Cmd::MruCount; ++i) {
        QAction* recent = AddCommand(fileMenu_, Cmd::FileMru1 + i);
        recentActions_.append(recent);
    }

    QMenu* edit = bar->addMenu("&Edit");
    AddCommand(edit, Cmd::EditUndo)->setShortcut(QKeySequence("Ctrl+Z"));
    AddCommand(edit, Cmd::EditRedo)
        ->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});

    QMenu* configure = bar->addMenu("&Configure");
    AddCommand(configure, Cmd::AutoConfigure);
    configure->addSeparator();
    AddCommand(configure, Cmd::UploadConfig);
    AddCommand(configure, Cmd::DownloadConfig);

    QMenu* map = bar->addMenu("Ma&p");
    AddCommand(map, Cmd::AutoMap);
    AddCommand(map, Cmd::RemapAll);
    AddCommand(map, Cmd::ClearAllMappings);
    map->addSeparator();
    AddCommand(map, Cmd::FindAddress)->setShortcut(QKeySequence("Ctrl+F"));

    QMenu* communication = bar->addMenu("Co&mmunication");
    AddCommand(communication, Cmd::SelectTelvaIp);
    communication->addSeparator();
    AddCommand(communication, Cmd::CompareWithModule);
    AddCommand(communication, Cmd::ScanAndCompare);
    communication->addSeparator();
    AddCommand(communication, Cmd::VerifyAfterDownload)->setCheckable(true);
    AddCommand(communication, Cmd::BackupBeforeOverwrite)->setCheckable(true);

    QMenu* monitor = bar->addMenu("Mo&nitor");
    AddCommand(monitor, Cmd::MonitorInputs);
    AddCommand(monitor, Cmd::MonitorOutputs);
    AddCommand(monitor, Cmd::MonitorDiag);

    QMenu* tools = bar->addMenu("&Tools");
    AddCommand(tools, Cmd::ExportAlias);

    QMenu* view = bar->addMenu("&View");
    QAction* showToolBar = AddCommand(view, Cmd::ViewToolbar);
    showToolBar->setCheckable(true);
    showToolBar->setChecked(true);
    connect(toolBar_, &QToolBar::visibilityChanged, showToolBar, &QAction::setChecked);
    QAction* showStatusBar = AddCommand(view, Cmd::ViewStatusBar);
    showStatusBar->setCheckable(true);
    showStatusBar->setChecked(true);
    // Off until the user asks for it: the window opens as it always has.
    AddCommand(view, Cmd::ViewBlockMap)->setCheckable(true);

    QMenu* help = bar->addMenu("&Help");
    AddCommand(help, Cmd::HelpTopics);
    help->addSeparator();
    AddCommand(help, Cmd::AppAbout);

    // Keys without a menu item of their own.
    QAction* f1 = CommandAction(Cmd::Help);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(f1);
    QAction* contextHelp = CommandAction(Cmd::ContextHelp);
    contextHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    addAction(contextHelp);
}

void CMainFrame::CreateToolBar() {
    toolBar_ = new QToolBar("Standard", this);
    toolBar_->setObjectName("ToolBar");
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setMovable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    QStyle* look = style();
    auto button = [this, look](unsigned id, QStyle::StandardPixmap pixmap) {
        QAction* action = CommandAction(id);
        action->setIcon(look->standardIcon(pixmap));
        toolBar_->addAction(action);
    };
    button(Cmd::FileSave, QStyle::SP_DialogSaveButton);
    toolBar_->addSeparator();
    button(Cmd::UploadConfig, QStyle::SP_ArrowUp);
    button(Cmd::DownloadConfig, QStyle::SP_ArrowDown);
    toolBar_->addSeparator();
    button(Cmd::AutoConfigure, QStyle::SP_BrowserReload);
    button(Cmd::AutoMap, QStyle::SP_FileDialogDetailedView);
    toolBar_->addSeparator();
    button(Cmd::MonitorInputs, QStyle::SP_MediaSeekBackward);
    button(Cmd::MonitorOutputs, QStyle::SP_MediaSeekForward);
    button(Cmd::MonitorDiag, QStyle::SP_ComputerIcon);
    toolBar_->addSeparator();
    button(Cmd::ContextHelp, QStyle::SP_TitleBarContextHelpButton);
    toolBar_->addSeparator();
    button(Cmd::EditUndo, QStyle::SP_ArrowBack);
    button(Cmd::EditRedo, QStyle::SP_ArrowForward);
}

void CMainFrame::CreateStatusBar() {
    idleLabel_ = new QLabel(IdleStatusText, this);
    statusBar()->addWidget(idleLabel_, 1);
    lockKeys_ = new LockKeyIndicators(statusBar());
}

// A dock below the tree, hidden until View > Block Map shows it. It follows
// the tree's current item, and a click on a bar makes that item current.
void CMainFrame::CreateBlockMap() {
    blockMap_ = new CBlockMapView(doc_.Model());
    auto* scroll = new QScrollArea;
    scroll->setWidget(blockMap_);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    blockMapDock_ = new QDockWidget("Block Map", this);
    blockMapDock_->setObjectName("BlockMapDock");
    blockMapDock_->setWidget(scroll);
    addDockWidget(Qt::BottomDockWidgetArea, blockMapDock_);
    blockMapDock_->hide();
    CBlockMapView* shown = blockMap_;
    blockMapListener_ = std::make_unique<AnyChangeListener>([shown] { shown->ModelChanged(); });
    doc_.Notify().AddListener(*blockMapListener_);

    QAction* toggle = Action(Cmd::ViewBlockMap);
    QDockWidget* dock = blockMapDock_;
    connect(dock, &QDockWidget::visibilityChanged, toggle,
            [dock, toggle] { toggle->setChecked(!dock->isHidden()); });
    CBlockMapView* map = blockMap_;
    connect(view_, &QTreeWidget::currentItemChanged, map,
            [map](QTreeWidgetItem* current) { map->SetHighlight(CIoView::ItemId(current)); });
    blockMap_->ItemClicked = [this](std::uint32_t itemId) { view_->MakeCurrent(itemId); };
}

void CMainFrame::UpdateRecentFileMenu() {
    const std::vector<std::string>& entries = app_.RecentFiles.Entries();
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_[i];
        const auto index = static_cast<std::size_t>(i);
        if (index < entries.size()) {
            QString name = QString::fromStdString(ShortenPath(entries[index]));
            name.replace("&", "&&");
            const QString number = i + 1 < 10 ? QString("&%1").arg(i + 1) : QString("1&0");
            action->setText(number + " " + name);
            action->setEnabled(true);
            action->setVisible(true);
        } else if (i == 0 && entries.empty()) {
            action->setText("Recent File");
            action->setEnabled(false);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (busy_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    if (!doc_.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::OnCommand(unsigned commandId) {
    if (commandId == Cmd::EditUndo) {
        doc_.Undo();
        return;
    }
    if (commandId == Cmd::EditRedo) {
        doc_.Redo();
        return;
    }
    RunAsStep(commandId, [this, commandId] { DispatchCommand(commandId); });
}

void CMainFrame::RunAsStep(unsigned commandId, const std::function<void()>& operation) {
    if (stepDepth_ > 0) {
        operation();
        return;
    }
    ++stepDepth_;
    const bool telva2 = app_.Module.Telva2;
    doc_.BeginStep();
    operation();
    // Only the properties dialog chooses TELVA2; a module check learns it
    // from the module, and undo does not unlearn it.
    doc_.EndStep(UndoStepLabel(commandId),
                 commandId == Cmd::ScannerProps ? app_.Module.Telva2 : telva2);
    --stepDepth_;
}

void CMainFrame::UpdateUndoActions() {
    QAction* undo = Action(Cmd::EditUndo);
    QAction* redo = Action(Cmd::EditRedo);
    if (!undo || !redo) {
        return;
    }
    const UndoHistory& history = doc_.History();
    const std::string undoLabel = history.UndoLabel();
    const std::string redoLabel = history.RedoLabel();
    undo->setText(QString::fromStdString(UndoMenuText(undoLabel)));
    undo->setToolTip(QString::fromStdString(UndoToolTip(undoLabel)));
    undo->setEnabled(history.CanUndo());
    redo->setText(QString::fromStdString(RedoMenuText(redoLabel)));
    redo->setToolTip(QString::fromStdString(RedoToolTip(redoLabel)));
    redo->setEnabled(history.CanRedo());
}

void CMainFrame::DispatchCommand(unsigned commandId) {
    connection_.PollCloseNotification();
    if (commandId >= Cmd::FileMru1 && commandId < Cmd::FileMru1 + Cmd::MruCount) {
        OpenRecentFile(commandId - Cmd::FileMru1);
        return;
    }
    switch (commandId) {
    case Cmd::FileNew:
        if (doc_.SaveModified()) {
            doc_.NewDocument();
        }
        break;
    case Cmd::FileOpen:
        OpenFile();
        break;
    case Cmd::FileSave:
        doc_.Save();
        break;
    case Cmd::FileSaveAs:
        doc_.SaveAs();
        break;
    case Cmd::AppExit:
        close();
        break;
    case Cmd::ArchiveTemplates:
        ArchiveTemplates(doc_.Model(), ProjectPath(), app_.TemplatesDir(), MessageBoxes());
        break;
    case Cmd::ArchiveCheck:
        CheckTemplateArchive(doc_.Model(), ProjectPath(), app_.TemplatesDir(), MessageBoxes());
        break;
    case Cmd::AutoConfigure:
        RunModuleOperation(&::AutoConfigure);
        break;
    case Cmd::UploadConfig:
        RunModuleOperation(&UploadConfiguration);
        break;
    case Cmd::DownloadConfig:
        RunModuleOperation(&DownloadConfiguration);
        break;
    case Cmd::ReadRevInfo:
        break;
    case Cmd::AutoMap:
        AutoMapCommand(doc_.Model(), MessageBoxes(), doc_.Notify());
        break;
    case Cmd::RemapAll:
        RemapAll(doc_.Model(), MessageBoxes(), doc_.Notify());
        break;
    case Cmd::ClearAllMappings:
        ClearAllMappingsCommand(doc_.Model(), MessageBoxes(), doc_.Notify());
        break;
    case Cmd::SelectTelvaIp:
        SelectModuleAddress();
        break;
    case Cmd::CompareWithModule:
        CompareWithModule();
        break;
    case Cmd::ScanAndCompare:
        ScanAndCompare();
        break;
    case Cmd::VerifyAfterDownload:
        ToggleVerifyAfterDownload();
        break;
    case Cmd::BackupBeforeOverwrite:
        EditBackupSettings();
        break;
    case Cmd::MonitorInputs:
    case Cmd::MonitorOutputs:
    case Cmd::MonitorDiag:
    case Cmd::MonitorBtModule:
        LaunchMonitor(commandId);
        break;
    case Cmd::ExportAlias:
        ExportAliases();
        break;
    case Cmd::ViewToolbar:
        toolBar_->setVisible(!toolBar_->isVisible());
        Action(Cmd::ViewToolbar)->setChecked(toolBar_->isVisible());
        break;
    case Cmd::ViewBlockMap:
        blockMapDock_->setVisible(blockMapDock_->isHidden());
        Action(Cmd::ViewBlockMap)->setChecked(!blockMapDock_->isHidden());
        break;
    case Cmd::ExportReport:
        ExportReport();
        break;
    case Cmd::PrintReport:
        PrintReport();
        break;
    case Cmd::PrintReportPdf:
        PrintReportToPdf();
        break;
    case Cmd::FindAddress:
        FindAddress();
        break;
    case Cmd::ViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        Action(Cmd::ViewStatusBar)->setChecked(statusBar()->isVisible());
        break;
    case Cmd::HelpTopics:
    case Cmd::Help:
        ShowHelpTopics();
        break;
    case Cmd::ContextHelp:
        QWhatsThis::enterWhatsThisMode();
        break;
    case Cmd::AppAbout:
        ShowAbout();
        break;
    case Cmd::ScannerProps:
        EditScannerProperties();
        break;
    case Cmd::AddRack:
        AddRackFromRoot();
        break;
    case Cmd::AddPartialRack:
        AddPartialRack();
        break;
    case Cmd::DeleteRack:
        if (IsRackSelected()) {
            DeleteRack(doc_.Model(), ItemRack(selectedItemId_), MessageBoxes(), doc_.Notify());
        }
        break;
    case Cmd::MapRackManually:
        MapRackManually();
        break;
    case Cmd::ClearRackMap:
        if (IsRackSelected()) {
            ClearRackMap(doc_.Model(), ItemRack(selectedItemId_), MessageBoxes(), doc_.Notify());
        }
        break;
    case Cmd::ResizePartialRack:
        ResizePartialRack();
        break;
    case Cmd::DeletePartialRack:
        if (IsPartialRackSelected()) {
            DeletePartialRackCommand(doc_.Model(), ItemSegIndex(selectedItemId_), MessageBoxes(),
                                     doc_.Notify());
        }
        break;
    case Cmd::ModuleProps:
        if (IsSlotSelected()) {
            EditModuleProperties();
        }
        break;
    case Cmd::MapBtManually:
        MapBtModManually();
        break;
    case Cmd::ClearBtMap:
        if (IsSlotSelected()) {
            ClearBtModMap(doc_.Model(), ItemBtIndex(selectedItemId_), MessageBoxes(),
                          doc_.Notify());
        }
        break;
    case Cmd::DeleteBtModule:
        if (IsSlotSelected()) {
            DeleteBtModule(doc_.Model(), ItemBtIndex(selectedItemId_), MessageBoxes(),
                           doc_.Notify());
        }
        break;
    default:
        break;
    }
}

void CMainFrame::OpenFile() {
    const QString path = app_.Files().OpenFileName("Open", ProjectFilter);
    if (!path.isEmpty()) {
        doc_.OpenFile(path, false);
    }
}

void CMainFrame::OpenRecentFile(unsigned index) {
    const std::vector<std::string>& entries = app_.RecentFiles.Entries();
    if (index < entries.size()) {
        doc_.OpenFile(QString::fromStdString(entries[index]), true);
    }
}

void CMainFrame::SelectModuleAddress() {
    TelvaIpDialog dialog(CTelvaIP{app_.Module.TelvaIp}, MessageBoxes(), this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    app_.Module.TelvaIp = dialog.Values().Address;
    // The check shows its own failure; either way the connection closes.
    RunModuleOperation([](ModuleOperationContext& context) {
        IpCheck(context);
        context.Connection.Disconnect();
    });
}

void CMainFrame::EditScannerProperties() {
    TelvaAbRioCfgDialog dialog(ScannerPropertiesFromModel(doc_.Model(), app_.Module.Telva2),
                               MessageBoxes(), this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplyScannerProperties(doc_.Model(), app_.Module.Telva2, dialog.Values(), doc_.Notify());
}

void CMainFrame::AddRackFromRoot() {
    AddRackDialog dialog(AddRackDlgForRoot(), MessageBoxes(), this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplyAddRackDlg(doc_.Model(), dialog.Values(), MessageBoxes(), doc_.Notify());
}

void CMainFrame::AddPartialRack() {
    if (!IsRackSelected()) {
        return;
    }
    AddRackDialog dialog(AddRackDlgForRack(doc_.Model(), ItemRack(selectedItemId_)), MessageBoxes(),
                         this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplyAddRackDlg(doc_.Model(), dialog.Values(), MessageBoxes(), doc_.Notify());
}

void CMainFrame::ResizePartialRack() {
    if (!IsPartialRackSelected()) {
        return;
    }
    const unsigned segIndex = ItemSegIndex(selectedItemId_);
    AddRackDialog dialog(ResizeRackDlgFor(doc_.Model(), segIndex), MessageBoxes(), this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    ApplyResizeRackDlg(doc_.Model(), segIndex, dialog.Values(), MessageBoxes(), doc_.Notify());
}

MapDialogRunner CMainFrame::MapRunner() {
    return [this](CMapDlg& values) {
        MapDialog dialog(doc_.Model(), values, this);
        if (RunDialog(dialog) != QDialog::Accepted) {
            return false;
        }
        values = dialog.Values();
        return true;
    };
}

void CMainFrame::MapRackManually() {
    if (!IsRackSelected()) {
        return;
    }
    ::MapRackManually(doc_.Model(), ItemRack(selectedItemId_), MapRunner(), doc_.Notify());
}

void CMainFrame::MapBtModManually() {
    if (!IsSlotSelected() || !IsBtPresent(doc_.Model(), ItemBtIndex(selectedItemId_))) {
        return;
    }
    ::MapBtModManually(doc_.Model(), ItemBtIndex(selectedItemId_), MapRunner(), doc_.Notify());
}

ModuleOperationContext CMainFrame::OperationContext(Prompter& prompter) {
    const AppSettings& settings = app_.Settings;
    app_.Module.VerifyDownload = settings.VerifyAfterDownload;
    app_.Module.BackupFolder = settings.BackupBeforeOverwrite
                                   ? QFile::encodeName(settings.BackupFolder).toStdString()
                                   : std::string();
    return ModuleOperationContext{
        doc_.Model(), connection_,           app_.Module,         prompter,   doc_.Notify(),
        hooks_,       app_.TemplateBuffer(), app_.TemplatesDir(), heardDrops_};
}

void CMainFrame::RunModuleOperation(void (*operation)(ModuleOperationContext&)) {
    busy_ = true;
    OperationPrompter prompter(MessageBoxes());
    ModuleOperationContext context = OperationContext(prompter);
    operation(context);
    hooks_.Finish();
    EndBusy();
}

// The check's failure has been shown by the check itself.
bool CMainFrame::IpCheckThenDisconnect() {
    busy_ = true;
    OperationPrompter prompter(MessageBoxes());
    ModuleOperationContext context = OperationContext(prompter);
    const bool passed = IpCheck(context);
    if (passed) {
        connection_.Disconnect();
    }
    hooks_.Finish();
    EndBusy();
    return passed;
}

// A close asked for during the operation is made once the whole command has
// returned, with the usual question about unsaved changes.
void CMainFrame::EndBusy() {
    busy_ = false;
    if (closeRequested_) {
        closeRequested_ = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void CMainFrame::LaunchMonitor(unsigned commandId) {
    if (commandId == Cmd::MonitorBtModule && ItemKind(selectedItemId_) != ItemKindModule) {
        return;
    }
    if (!IpCheckThenDisconnect()) {
        return;
    }
    const MonitorCommandLine commandLine =
        MonitorCommand(commandId, app_.Module.TelvaIp, selectedItemId_);
    // The monitors are looked up in the program's folder first, and they
    // start there; the folder stays the current one afterwards.
    QDir::setCurrent(app_.ExeDirectory);
    app_.Programs().Start(commandLine);
}

namespace {

std::string Differences(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " difference" : " differences");
}

} // namespace

void CMainFrame::CompareWithModule() {
    busy_ = true;
    OperationPrompter prompter(MessageBoxes());
    ModuleOperationContext context = OperationContext(prompter);
    auto moduleSide = std::make_unique<RioConfigModel>();
    DifferencesView view{"Compare with Module", "", {}, ModuleWords, "Module"};
    const bool compared = ::CompareWithModule(context, *moduleSide, view.List);
    hooks_.Finish();
    EndBusy();
    if (!compared) {
        return;
    }
    const std::string address = DottedAddress(app_.Module.TelvaIp);
    view.Summary = view.List.empty()
                       ? "The module at " + address + " holds the project's configuration."
                       : Differences(view.List.size()) +
                             " between the project and the configuration in the module at " +
                             address + ":";
    ShowDifferences(view);
}

void CMainFrame::ScanAndCompare() {
    busy_ = true;
    OperationPrompter prompter(MessageBoxes());
    ModuleOperationContext context = OperationContext(prompter);
    auto heard = std::make_unique<RioConfigModel>();
    DifferencesView view{"Scan and Compare", "", {}, ModuleWords, "Heard"};
    const bool scanned = ::ScanAndCompare(context, *heard, view.List);
    hooks_.Finish();
    EndBusy();
    if (!scanned) {
        return;
    }
    const std::string address = DottedAddress(app_.Module.TelvaIp);
    view.Summary = view.List.empty()
                       ? "The module at " + address + " hears the project's racks."
                       : Differences(view.List.size()) +
                             " between the project's racks and the network the module at " +
                             address + " hears:";
    ShowDifferences(view);
}

void CMainFrame::ShowDifferences(const DifferencesView& view) {
    DifferencesDialog dialog(
        view, [this, &view](QWidget* parent) { SaveDifferencesReport(parent, view); }, this);
    RunDialog(dialog);
}

// A report named .json holds the list as JSON; any other the summary and the lines.
void CMainFrame::SaveDifferencesReport(QWidget* parent, const DifferencesView& view) {
    (void)parent;
    const QString path = app_.Files().SaveFileName(
        "Save Report", "Text Files (*.txt);;JSON Files (*.json);;All Files (*)", "Differences.txt",
        "txt");
    if (path.isEmpty()) {
        return;
    }
    const std::string bytes = path.endsWith(".json", Qt::CaseInsensitive)
                                  ? DifferencesJson(view.List, view.Words)
                                  : view.Summary + "\n" + DifferencesText(view.List, view.Words);
    const std::string error = WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    if (!error.empty()) {
        MessageBoxes().Ask(error, "Save Report", MsgButtons::Ok, MsgIcon::Stop);
    }
}

void CMainFrame::ToggleVerifyAfterDownload() {
    app_.Settings.VerifyAfterDownload = !app_.Settings.VerifyAfterDownload;
    UpdateSafeguardActions();
}

void CMainFrame::EditBackupSettings() {
    AppSettings& settings = app_.Settings;
    CBackupDlg values{settings.BackupBeforeOverwrite, settings.BackupFolder.toStdString()};
    FileDialogs& files = app_.Files();
    BackupDialog dialog(
        values, MessageBoxes(),
        [&files](QWidget*, const QString& current) {
            return files.ExistingFolder(BackupDlgTitle, current);
        },
        this);
    if (RunDialog(dialog) == QDialog::Accepted) {
        settings.BackupBeforeOverwrite = dialog.Values().Enabled;
        settings.BackupFolder = QString::fromStdString(dialog.Values().Folder);
    }
    UpdateSafeguardActions();
}

// The menu's ticks follow the settings, whatever the click did to them.
void CMainFrame::UpdateSafeguardActions() {
    if (QAction* verify = Action(Cmd::VerifyAfterDownload)) {
        verify->setChecked(app_.Settings.VerifyAfterDownload);
    }
    if (QAction* backup = Action(Cmd::BackupBeforeOverwrite)) {
        backup->setChecked(app_.Settings.BackupBeforeOverwrite);
    }
}

std::string CMainFrame::ProjectPath() const {
    return QFile::encodeName(doc_.PathName()).toStdString();
}

void CMainFrame::EditModuleProperties() {
    const unsigned btIndex = ItemBtIndex(selectedItemId_);
    ::EditModuleProperties(doc_.Model(), btIndex, app_.TemplatesDir(), app_.TemplateBuffer(),
                           MessageBoxes(), doc_.Notify(), [this](CModCfgDlg& values) {
                               ModCfgDialog dialog(values, app_.TemplateBuffer(), MessageBoxes(),
                                                   nullptr, this);
                               dialog.SetEditorRunner(ParmEditorFor(&dialog));
                               if (RunDialog(dialog) != QDialog::Accepted) {
                                   return false;
                               }
                               values = dialog.Values();
                               return true;
                           });
}

ParmEditorRunner CMainFrame::ParmEditorFor(QWidget* parent) {
    return [this, parent](const BtModTemplate& tpl, unsigned btIndex,
                          std::uint16_t(&words)[CfgWordsPerModule]) {
        CModParmDlg values;
        OpenModParmDlg(values, tpl, btIndex, words);
        ModParmDialog editor(tpl, values, MessageBoxes(), parent);
        if (RunDialog(editor) != QDialog::Accepted) {
            return false;
        }
        std::memcpy(words, editor.Values().Words, sizeof words);
        return true;
    };
}

void CMainFrame::ExportAliases() {
    AliasExportState state{app_.Settings.ExportFile.toStdString(), app_.Module.ModuleDisplayName,
                           app_.Module.Telva2};
    // The "..." button's save dialog goes through the replaceable file dialogs.
    FileDialogs& files = app_.Files();
    ExportFileChooser chooser = [&files](QWidget*, const QString& current) {
        return files.SaveFileName(QString(), ExpFileFilter, current, ExpFileDefaultExtension);
    };
    ExportAliasFile(
        doc_.Model(), state, app_.TemplatesDir(), app_.TemplateBuffer(),
        [this, &chooser](CExpDlg& values) {
            ExpDialog dialog(values, MessageBoxes(), this, chooser);
            if (RunDialog(dialog) != QDialog::Accepted) {
                return false;
            }
            values = dialog.Values();
            return true;
        },
        MessageBoxes());
    app_.Settings.ExportFile = QString::fromStdString(state.ExportFile);
}

// As the alias export dialog starts: prefix "RIO_", the module's name as tag.
AliasNaming CMainFrame::ReportNaming() const {
    return AliasNaming{"RIO_", app_.Module.ModuleDisplayName};
}

std::string CMainFrame::ReportHtml() {
    return IoReportHtml(BuildIoReport(doc_.Model(), ReportNaming(), app_.TemplatesDir(),
                                      app_.TemplateBuffer(), MessageBoxes()));
}

namespace {
// The report's file beside the project, named after it.
QString ReportFileFor(const QString& projectPath, const char* extension) {
    if (projectPath.isEmpty()) {
        return QString("IoReport.") + extension;
    }
    const QFileInfo project(projectPath);
    return project.dir().filePath(project.completeBaseName() + "-IoReport." + extension);
}

// A wide table reads best across the page.
void LayOutReportPage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
}
} // namespace

void CMainFrame::ExportReport() {
    const QString path = app_.Files().SaveFileName(
        "Export Report", "I/O Report (*.html *.htm);;I/O Report for spreadsheets (*.csv)",
        ReportFileFor(doc_.PathName(), "html"), "html");
    if (path.isEmpty()) {
        return;
    }
    const std::string file = QFile::encodeName(path).toStdString();
    ReportFormat format = ReportFormat::Html;
    ReportFormatOfFile(file, format); // any other name gets the page
    ExportIoReport(doc_.Model(), file, format, ReportNaming(), app_.TemplatesDir(),
                   app_.TemplateBuffer(), MessageBoxes());
}

void CMainFrame::PrintReport() {
    QPrinter printer(QPrinter::HighResolution);
    LayOutReportPage(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print Report");
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    QTextDocument page;
    page.setHtml(QString::fromStdString(ReportHtml()));
    page.print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        MessageBoxes().Ask("Unable to print the I/O report", "Print Report", MsgButtons::Ok,
                           MsgIcon::Stop);
    }
}

// Drawn into memory first and then written as the project is, so that a
// file that cannot be written is said and an older one is left whole.
void CMainFrame::PrintReportToPdf() {
    const QString path = app_.Files().SaveFileName("Print Report to PDF", "PDF Files (*.pdf)",
                                                   ReportFileFor(doc_.PathName(), "pdf"), "pdf");
    if (path.isEmpty()) {
        return;
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle("I/O Report");
        writer.setCreator("Corvane");
        LayOutReportPage(writer);
        QTextDocument page;
        page.setHtml(QString::fromStdString(ReportHtml()));
        page.print(&writer);
    }
    const std::string error = WriteFileAtomically(
        QFile::encodeName(path).toStdString(),
        std::string_view(pdf.data().constData(), static_cast<std::size_t>(pdf.data().size())));
    if (!error.empty()) {
        MessageBoxes().Ask(error, "Print Report to PDF", MsgButtons::Ok, MsgIcon::Stop);
    }
}

// Names what holds the word, and makes its item the tree's current one.
void CMainFrame::FindAddress() {
    FindAddressDialog dialog(findAddress_, MessageBoxes(), this);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    findAddress_ = dialog.Values();
    const WordDescription found =
        DescribeWord(doc_.Model(), findAddress_.Read, ReportNaming(), app_.TemplatesDir(),
                     app_.TemplateBuffer(), MessageBoxes());
    if (found.Owner.Use == WordUse::Owned) {
        view_->MakeCurrent(ItemIdOf(found.Owner.Range));
    }
    std::string text = found.Text;
    text.pop_back(); // the box needs no line end after its last line
    MessageBoxes().Ask(text, FindAddressDlgTitle, MsgButtons::Ok, MsgIcon::Information);
}

void CMainFrame::ShowAbout() {
    CAboutDlg about(this);
    app_.RunDialog(about);
}

void CMainFrame::ShowHelpTopics() {
    if (!helpWindow_) {
        helpWindow_ = new CHelpWindow(this);
    }
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}
