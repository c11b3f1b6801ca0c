/*
 * Builds the main window and routes every command. Toolbar, status bar and menus create one
 * QAction per command id through CommandAction, the tree becomes the central widget, the block map
 * goes into a hidden dock, and the command groups are made last. Each action calls OnCommand,
 * which refuses while a module operation is busy, gives Undo and Redo to edit_, and otherwise runs
 * DispatchCommand as one undo step, asking each group in turn until one takes the id.
 * DocumentStateChanged refreshes the caption, the undo texts and the recent files.
 */
#include "MainFrame.h"

#include "AppContext.h"
#include "BlockMapView.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "CommunicationCommands.h"
#include "ConfigureCommands.h"
#include "CorvaneDoc.h"
#include "DocTitle.h"
#include "EditCommands.h"
#include "FileCommands.h"
#include "HelpCommands.h"
#include "LockKeyIndicators.h"
#include "MapCommands.h"
#include "ModuleOperationRunner.h"
#include "RecentFileList.h"
#include "ReportCommands.h"
#include "ShellNotifications.h"
#include "ToolCommands.h"
#include "TreeImages.h"
#include "UndoLabels.h"
#include "ViewCommands.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {
// Command menu texts are read as UTF-8.
QString Qs(const char* text) {
    return QString::fromUtf8(text);
}
} // namespace

CMainFrame::CMainFrame(AppContext& app, CMyCorvaneDoc& doc)
    : app_(app), doc_(doc), context_{doc, app, *this, 0,
                                     [this](unsigned commandId) { return Action(commandId); }} {
    setWindowIcon(ProgramIcon());
    // The order matters: CreateMenus connects to toolBar_, CreateBlockMap needs view_ and the
    // Block Map action from the menus, and the command groups take the view, toolbar and dock.
    CreateToolBar();
    CreateStatusBar();
    CreateMenus();
    // The frame is the view's owner, so item selections and commands from the tree come back here.
    view_ = new CIoView(doc_.Model(), *this, this);
    setCentralWidget(view_);
    // The tree mirrors every model change from now until the destructor removes it.
    doc_.Notify().AddListener(*view_);
    CreateBlockMap();
    // Must follow view_, toolBar_ and blockMapDock_, which ReportCommands and ViewCommands take by
    // reference.
    CreateCommandGroups();
    doc_.SetWindow(this);
    setGeometry(RestoredWindowRect(app_.Settings));
    // Sets the caption, undo texts and recent file entries before the window first shows.
    DocumentStateChanged();
    // Uses communication_, which only CreateCommandGroups sets.
    communication_->ShowSafeguardSettings();
}

CMainFrame::~CMainFrame() {
    // Listeners are removed first so no model notification reaches the tree or the block map while
    // they are taken down.
    doc_.SetWindow(nullptr);
    doc_.Notify().RemoveListener(*view_);
    doc_.Notify().RemoveListener(*blockMapListener_);
    // The windows that outlive this part of the frame tell it nothing more:
    // the dock hides and the tree empties while the window is taken down.
    blockMapDock_->disconnect();
    view_->disconnect(blockMap_);
}

// DispatchCommand asks groups_ in this order and stops at the first that takes the id. edit_ stays
// out of the list because OnCommand asks it first, before any step starts.
void CMainFrame::CreateCommandGroups() {
    // The runner exists before the groups that take it by reference.
    operations_ = std::make_unique<ModuleOperationRunner>(doc_, app_, *this);
    edit_ = std::make_unique<EditCommands>(context_);
    auto communication = std::make_unique<CommunicationCommands>(context_, *operations_);
    // A raw pointer kept for the constructor's last call; groups_ owns the object.
    communication_ = communication.get();
    groups_.push_back(std::make_unique<FileCommands>(context_));
    groups_.push_back(std::make_unique<ConfigureCommands>(context_, *operations_));
    groups_.push_back(std::make_unique<MapCommands>(context_));
    groups_.push_back(std::move(communication));
    groups_.push_back(std::make_unique<ReportCommands>(context_, *view_));
    groups_.push_back(std::make_unique<ToolCommands>(context_));
    groups_.push_back(std::make_unique<ViewCommands>(context_, *toolBar_, *blockMapDock_));
    groups_.push_back(std::make_unique<HelpCommands>(context_));
}

// Falls back to geometry when normalGeometry is not valid.
QRect CMainFrame::RestoredRect() const {
    return normalGeometry().isValid() ? normalGeometry() : geometry();
}

void CMainFrame::UpdateCaption() {
    setWindowTitle(QString::fromStdString(FormatCaption(doc_.Title())));
}

// Every document state change passes through here, so the caption, undo texts and recent file menu
// never lag behind.
void CMainFrame::DocumentStateChanged() {
    UpdateCaption();
    UpdateUndoActions();
    UpdateRecentFileMenu();
}

// The view records expansion, current and top items; the selected id lives in the command context
// and is added here.
TreeViewState CMainFrame::TreeState() const {
    TreeViewState state = view_->ViewState();
    state.SelectedItemId = context_.SelectedItemId;
    return state;
}

// The selected id is put back first, then the view reopens and scrolls as recorded.
void CMainFrame::RestoreTreeState(const TreeViewState& state) {
    context_.SelectedItemId = state.SelectedItemId;
    view_->RestoreViewState(state);
}

// One action per command id: a second call returns the cached one, so menu, toolbar and shortcut
// share its enabled and checked state. An id with no table entry gets empty text. What's This
// reuses the status tip.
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
    // Every trigger, whether menu, toolbar or shortcut, goes through OnCommand and so through its
    // busy check.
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
    // Cmd::MruCount actions with consecutive ids starting at FileMru1 go after Exit;
    // UpdateRecentFileMenu sets their texts and shows or hides them.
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
    // Checkable options; their state stays on the shared action.
    AddCommand(communication, Cmd::VerifyAfterDownload)->setCheckable(true);
    AddCommand(communication, Cmd::BackupBeforeOverwrite)->setCheckable(true);

    QMenu* monitor = bar->addMenu("Mo&nitor");
    AddCommand(monitor, Cmd::MonitorInputs);
    AddCommand(monitor, Cmd::MonitorOutputs);
    AddCommand(monitor, Cmd::MonitorDiag);

    QMenu* tools = bar->addMenu("&Tools");
    AddCommand(tools, Cmd::ExportAlias);
    AddCommand(tools, Cmd::PlantStatus);

    QMenu* view = bar->addMenu("&View");
    QAction* showToolBar = AddCommand(view, Cmd::ViewToolbar);
    showToolBar->setCheckable(true);
    showToolBar->setChecked(true);
    // Keeps the menu check in step when the toolbar is closed or shown by other means.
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
    // Added to the window, not to a menu, so the key works anywhere in it.
    addAction(f1);
    QAction* contextHelp = CommandAction(Cmd::ContextHelp);
    contextHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    addAction(contextHelp);
}

// Runs before CreateMenus, so these actions are made here and the menus reuse them; shortcuts set
// there apply to the toolbar buttons too.
void CMainFrame::CreateToolBar() {
    toolBar_ = new QToolBar("Standard", this);
    toolBar_->setObjectName("ToolBar");
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setMovable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    QStyle* look = style();
    // Takes its icons from the current style's standard icons.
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
    // Stretch factor 1 gives the idle label the bar's spare width.
    statusBar()->addWidget(idleLabel_, 1);
    lockKeys_ = new LockKeyIndicators(statusBar());
}

// A dock below the tree, hidden until View > Block Map shows it. It follows
// the tree's current item, and a click on a bar makes that item current.
void CMainFrame::CreateBlockMap() {
    // The view has no parent here; the scroll area and the dock take it over through setWidget.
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
    // The listener captures the map pointer, so any model change reaches the map until the
    // destructor removes the listener.
    blockMapListener_ = std::make_unique<AnyChangeListener>([shown] { shown->ModelChanged(); });
    doc_.Notify().AddListener(*blockMapListener_);

    QAction* toggle = Action(Cmd::ViewBlockMap);
    QDockWidget* dock = blockMapDock_;
    // The check follows the dock's hidden state, so closing the dock by its title bar unchecks
    // View > Block Map.
    connect(dock, &QDockWidget::visibilityChanged, toggle,
            [dock, toggle] { toggle->setChecked(!dock->isHidden()); });
    CBlockMapView* map = blockMap_;
    // The map highlights the tree's current item, with 0 when none is current.
    connect(view_, &QTreeWidget::currentItemChanged, map,
            [map](QTreeWidgetItem* current) { map->SetHighlight(CIoView::ItemId(current)); });
    // A click on a bar makes that item current in the tree, and the tree's currentItemChanged then
    // moves the highlight.
    blockMap_->ItemClicked = [this](std::uint32_t itemId) { view_->MakeCurrent(itemId); };
}

// Fills the recent file actions from the app's list and hides the spare ones.
void CMainFrame::UpdateRecentFileMenu() {
    const std::vector<std::string>& entries = app_.RecentFiles.Entries();
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_[i];
        const auto index = static_cast<std::size_t>(i);
        if (index < entries.size()) {
            QString name = QString::fromStdString(ShortenPath(entries[index]));
            // Doubling '&' keeps a file name from making a mnemonic.
            name.replace("&", "&&");
            // Entry 1 shows as "&1 name"; entry 10 shows as "1&0", with the mnemonic on the 0.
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
    // A running operation keeps the window open; the runner is asked to close instead.
    if (operations_->Busy()) {
        event->ignore();
        operations_->AskToClose();
        return;
    }
    // False from SaveModified keeps the window open.
    if (!doc_.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::OnCommand(unsigned commandId) {
    // One command at a time: while a module operation runs, the project is
    // the operation's until its result is in.
    if (operations_->Busy()) {
        return;
    }
    // Undo and Redo are no steps of their own.
    if (edit_->Run(commandId)) {
        return;
    }
    // The dispatch runs inside edit_'s step, tagged with the command id.
    RunAsStep(commandId, [this, commandId] { DispatchCommand(commandId); });
}

void CMainFrame::RunAsStep(unsigned commandId, const std::function<void()>& operation) {
    edit_->RunAsStep(commandId, operation);
}

// Groups are asked in the order CreateCommandGroups added them; an id no group takes does nothing.
void CMainFrame::DispatchCommand(unsigned commandId) {
    operations_->PollCloseNotification();
    for (const std::unique_ptr<CommandGroup>& group : groups_) {
        if (group->Run(commandId)) {
            return;
        }
    }
}

void CMainFrame::UpdateUndoActions() {
    QAction* undo = Action(Cmd::EditUndo);
    QAction* redo = Action(Cmd::EditRedo);
    // Does nothing until CreateMenus has made both actions.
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
