/*
 * Builds the main window: actions shared by the menus and the toolbar, a status bar with a log
 * indicator, and the two diagnostic panes in a vertical splitter. The monitor member is given the
 * connection, clock, prompter and this window. The window passes each reading on to the panes,
 * refreshes its log controls in LogStateChanged and closes itself in CloseMainWindow. An idle
 * timer calls the monitor's OnIdle; the constructor sets it up, StartPolling alone starts it once
 * the panes have their labels, and closeEvent stops it.
 */
#include "CMainFrame.h"

#include "CAboutDlg.h"
#include "CBtView.h"
#include "CGlobView.h"
#include "HelpWindow.h"
#include "LockKeyIndicators.h"
#include "TessickIcon.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

namespace {

// Shown after the module name in the window title.
const char* const AppTitle = "TELVA-RIO-VOZI Varrick";
// Tessick's guide, built into the program (tessick.qrc).
const char* const HelpWindowTitle = "Tessick Help";
// Read from the program's Qt resources rather than from disk.
const char* const HelpGuideUrl = "qrc:/help/TessickGuide.html";

// A log that exists is continued, not replaced, so the dialog does not ask
// about overwriting it.
QString AskForLogFile(QWidget* parent) {
    QFileDialog dialog(parent, QObject::tr("Log to CSV"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QObject::tr("CSV files (*.csv)"), QObject::tr("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // DiagLog.csv is offered first; a name typed without a suffix gets .csv.
    dialog.selectFile(QStringLiteral("DiagLog.csv"));
    // Cancelling or choosing no file gives an empty string, which LogToCsv takes as nothing to do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

CMainFrame::CMainFrame(Prompter& prompter, MonitorClock& clock, const WindowRect& restored)
    : connection_(AdapterModuleSetting), monitor_(connection_, clock, prompter, *this),
      chooseLogFile_(AskForLogFile) {
    setWindowIcon(TessickIcon());
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    setGeometry(ToQRect(restored));

    splitter_ = new QSplitter(Qt::Vertical, this);
    globView_ = new CGlobView(splitter_);
    btView_ = new CBtView(splitter_);
    globView_->setWhatsThis(tr("Rack status table and global diagnostic counters of the adapter."));
    btView_->setWhatsThis(tr("Block-transfer activity of each rack, I/O group and slot."));
    splitter_->addWidget(globView_);
    splitter_->addWidget(btView_);
    splitter_->setChildrenCollapsible(false);
    globView_->resize(550, 310);
    btView_->resize(550, 180);
    // 310 and 180 pixels: the upper pane gets the larger share.
    splitter_->setSizes({310, 180});
    setCentralWidget(splitter_);
    globView_->setFocus();

    // Only set up here; StartPolling starts the timer and closeEvent stops it.
    idleTimer_.setInterval(IdleIntervalMs);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { monitor_.OnIdle(); });
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateActions() {
    logAction_ = new QAction(tr("&Log to CSV..."), this);
    logAction_->setStatusTip(tr("Write each reading that changes anything to a CSV file"));
    connect(logAction_, &QAction::triggered, this, &CMainFrame::LogToCsv);

    stopLogAction_ = new QAction(tr("&Stop Logging"), this);
    stopLogAction_->setStatusTip(tr("Stop writing the CSV log"));
    // Off until a log is open; LogStateChanged sets both log actions again.
    stopLogAction_->setEnabled(false);
    connect(stopLogAction_, &QAction::triggered, this, [this] { monitor_.StopLog(); });

    // Closing the window ends the program, its settings written as at any close.
    exitAction_ = new QAction(tr("E&xit"), this);
    exitAction_->setStatusTip(tr("Quit the application"));
    exitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // close() goes through closeEvent, so Exit and the title-bar close take the same path.
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);

    clearAction_ = new QAction(style()->standardIcon(QStyle::SP_DialogResetButton),
                               tr("&Clear Diagnostics"), this);
    clearAction_->setStatusTip(tr("Clear Diagnostic Counters"));
    clearAction_->setToolTip(tr("Clear Diag Counters"));
    clearAction_->setWhatsThis(tr("Clears the adapter's diagnostic counters."));
    connect(clearAction_, &QAction::triggered, this, [this] { monitor_.ClearDiagnostics(); });

    toolBarAction_ = new QAction(tr("&Toolbar"), this);
    toolBarAction_->setCheckable(true);
    toolBarAction_->setChecked(true);
    toolBarAction_->setStatusTip(tr("Show or hide the toolbar"));

    statusBarAction_ = new QAction(tr("&Status Bar"), this);
    statusBarAction_->setCheckable(true);
    statusBarAction_->setChecked(true);
    statusBarAction_->setStatusTip(tr("Show or hide the status bar"));
    // Both View actions start checked, matching the toolbar and status bar, which start visible.
    connect(statusBarAction_, &QAction::toggled, this,
            [this](bool on) { statusBar()->setVisible(on); });

    helpTopicsAction_ = new QAction(tr("&Help Topics"), this);
    helpTopicsAction_->setStatusTip(tr("List Help topics"));
    connect(helpTopicsAction_, &QAction::triggered, this, &CMainFrame::ShowHelpTopics);

    aboutAction_ = new QAction(TessickIcon(), tr("&About Tessick..."), this);
    aboutAction_->setStatusTip(tr("Display program information, version number and copyright"));
    aboutAction_->setToolTip(tr("About"));
    connect(aboutAction_, &QAction::triggered, this, &CMainFrame::ShowAbout);
}

void CMainFrame::CreateMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(logAction_);
    file->addAction(stopLogAction_);
    file->addSeparator();
    file->addAction(exitAction_);
    QMenu* actions = menuBar()->addMenu(tr("&Actions"));
    actions->addAction(clearAction_);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(toolBarAction_);
    view->addAction(statusBarAction_);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(helpTopicsAction_);
    help->addAction(aboutAction_);
}

void CMainFrame::CreateToolBar() {
    toolBar_ = addToolBar(tr("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setMovable(false);
    toolBar_->addAction(clearAction_);
    toolBar_->addSeparator();
    // A What's This button: clicking it and then a pane or an action shows the text set with
    // setWhatsThis.
    toolBar_->addAction(QWhatsThis::createAction(this));
    toolBar_->addAction(aboutAction_);
    connect(toolBarAction_, &QAction::toggled, toolBar_, &QToolBar::setVisible);
}

void CMainFrame::CreateStatusBar() {
    logStatus_ = new QLabel(statusBar());
    // A permanent widget sits at the right and is not covered by status tips; it stays hidden
    // until a log is open.
    statusBar()->addPermanentWidget(logStatus_);
    logStatus_->hide();
    lockKeys_ = new LockKeyIndicators(statusBar());
    statusBar()->showMessage(tr("Ready"));
}

void CMainFrame::StartPolling(const std::string& moduleName) {
    setWindowTitle(
        QString::fromLatin1(moduleName.data(), static_cast<qsizetype>(moduleName.size())) +
        QStringLiteral(" - ") + QString::fromLatin1(AppTitle));
    // Labels and grid sizes are put before show, and the timer is started last, so no reading
    // reaches a pane before its layout.
    globView_->DrawStaticText();
    btView_->DrawStaticText();
    show();
    globView_->setFocus();
    idleTimer_.start();
}

WindowRect CMainFrame::RestoredRect() const {
    // When the window is maximized, minimized or full screen, normalGeometry gives the size to
    // return to, not the screen-filling one.
    return ToWindowRect(isMaximized() || isMinimized() || isFullScreen() ? normalGeometry()
                                                                         : geometry());
}

void CMainFrame::ShowGlobalDiag(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) {
    globView_->ShowGlobalDiag(cur, prev);
}

void CMainFrame::ShowBtActivity(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) {
    btView_->ShowBtActivity(cur, prev);
}

void CMainFrame::CloseMainWindow() {
    close();
}

void CMainFrame::LogToCsv() {
    QString path = chooseLogFile_(this);
    if (!path.isEmpty()) {
        StartLogging(path);
    }
}

bool CMainFrame::StartLogging(const QString& path) {
    // encodeName turns the path into the local file-system encoding; the monitor's result is
    // returned, and LogToCsv does not look at it.
    return monitor_.StartLog(QFile::encodeName(path).toStdString());
}

void CMainFrame::LogStateChanged() {
    const DiagLogFile& log = monitor_.Log();
    // Exactly one of the two log actions is enabled at any time.
    logAction_->setEnabled(!log.IsOpen());
    stopLogAction_->setEnabled(log.IsOpen());
    if (!log.IsOpen()) {
        logStatus_->hide();
        logStatus_->clear();
        return;
    }
    const QString path = QFile::decodeName(QByteArray::fromStdString(log.Path()));
    const unsigned long rows = log.Rows();
    // Example: a log named DiagLog.csv holding 1 row shows Logging to DiagLog.csv: 1 row, with the
    // full path as tooltip.
    logStatus_->setText(tr("Logging to %1: %2 %3")
                            .arg(QFileInfo(path).fileName())
                            .arg(rows)
                            .arg(rows == 1 ? tr("row") : tr("rows")));
    logStatus_->setToolTip(path);
    logStatus_->show();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Stopped first, so OnIdle is not called again while the window goes away.
    idleTimer_.stop();
    QMainWindow::closeEvent(event);
}

void CMainFrame::ShowAbout() {
    CAboutDlg about(this);
    // Modal; the dialog is destroyed when exec returns.
    about.exec();
}

void CMainFrame::ShowHelpTopics() {
    // Made on first use and kept, parented to the window; later calls show and raise the same one.
    if (!helpWindow_) {
        helpWindow_ = new CHelpWindow(tr(HelpWindowTitle), QUrl(HelpGuideUrl), this);
    }
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}
