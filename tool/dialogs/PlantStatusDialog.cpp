/*
 * Checks every module of a plant on a worker thread and lists the results, one row per module in
 * plant order. Start launches RunPlantStatus once. A Listener forwards per-module progress to the
 * dialog's thread and reports the cancel flag to the run. Finished is queued when the run returns;
 * it joins the thread and fills the rows. Cancel, Escape and the destructor all set cancelled_,
 * and Save and Close are enabled only after the run. Double-clicking a scanner row afterwards
 * stores its project in chosen_ and accepts.
 */
#include "PlantStatusDialog.h"

#include "AdapterDiagTime.h"
#include "DialogParts.h"
#include "ModuleConnection.h"
#include "PlantReport.h"
#include "PlantStatusText.h"

#include <QBrush>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { NameColumn, AddressColumn, StateColumn, DifferencesColumn, ColumnCount };

// The report's colours: green for equal and ok, amber for a difference,
// red for a fault and for a module not checked.
QColor StateColour(const PlantModuleStatus& status) {
    switch (status.State) {
    case PlantState::Equal:
    case PlantState::Healthy:
        return QColor(0x17, 0x63, 0x17);
    case PlantState::Different:
        return QColor(0x9a, 0x5a, 0x00);
    default:
        return QColor(0xb0, 0x00, 0x20);
    }
}

} // namespace

// Hears the run on its thread and passes what it hears to the dialog's
// thread; the dialog's Cancel is read from any job.
class PlantStatusDialog::Listener : public PlantProgress {
  public:
    explicit Listener(PlantStatusDialog* dialog) : dialog_(dialog) {}

    // Only the done count is used, since the bar's range is the module count. The call is queued
    // so that the bar changes on the dialog's thread, not the run's.
    void ModuleDone(std::size_t, std::size_t done, std::size_t) override {
        QPointer<PlantStatusDialog> dialog = dialog_;
        QMetaObject::invokeMethod(
            dialog_, [dialog, done] { dialog->ModuleDone(done); }, Qt::QueuedConnection);
    }
    // Read on the run's thread; the Cancel button, reject and the destructor set it.
    bool Cancelled() override { return dialog_->cancelled_; }

  private:
    PlantStatusDialog* dialog_;
};

PlantStatusDialog::PlantStatusDialog(Plant plant, PlantStatusSettings settings,
                                     PlantReportSaver saver, QWidget* parent)
    : QDialog(parent), plant_(std::move(plant)), settings_(std::move(settings)),
      saver_(std::move(saver)), listener_(std::make_unique<Listener>(this)), summary_(new QLabel),
      progress_(new QProgressBar), list_(new QTreeWidget), cancel_(new QPushButton("Cancel")),
      save_(new QPushButton("Save &Report...")), close_(new QPushButton("Close")) {
    setWindowTitle("Plant Status");
    summary_->setObjectName("Summary");
    summary_->setWordWrap(true);
    summary_->setText(ToQt("Checking " + std::to_string(plant_.Modules.size()) + " modules of " +
                           plant_.Path + "..."));
    progress_->setObjectName("Progress");
    progress_->setRange(0, static_cast<int>(plant_.Modules.size()));
    progress_->setValue(0);
    list_->setObjectName("Modules");
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({"Name", "Address", "State", "Differences"});
    list_->setRootIsDecorated(false);
    // Row i stands for Modules[i]; ShowRow and Chosen rely on that order.
    for (const PlantModule& module : plant_.Modules) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(NameColumn, ToQt(module.Name));
        row->setText(AddressColumn, ToQt(DottedAddress(module.Address)));
    }
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Chosen(item); });

    cancel_->setObjectName("Cancel");
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Cancel only raises the flag the run reads through Cancelled; the rows still fill when
        // Finished arrives.
        cancelled_ = true;
        cancel_->setEnabled(false);
    });
    save_->setObjectName("SaveReport");
    save_->setAutoDefault(false);
    save_->setEnabled(false);
    connect(save_, &QPushButton::clicked, this, [this] {
        if (saver_) {
            saver_(this, PlantReportHtml(plant_, statuses_, when_));
        }
    });
    close_->setObjectName("Close");
    close_->setEnabled(false);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(progress_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

PlantStatusDialog::~PlantStatusDialog() {
    // The flag is raised so that the run may end early. The join keeps the thread from outliving
    // the plant, settings and listener it uses.
    cancelled_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void PlantStatusDialog::Start() {
    // A second call would assign to a joinable std::thread, which terminates the program, so only
    // the first call starts a run.
    if (started_) {
        return;
    }
    started_ = true;
    running_ = true;
    // The time stamp is taken at the start and goes into the saved report.
    when_ = FormatDiagTime(DiagTimeNow()).Text;
    QPointer<PlantStatusDialog> dialog = this;
    worker_ = std::thread([this, dialog] {
        std::vector<PlantModuleStatus> statuses = RunPlantStatus(plant_, settings_, *listener_);
        QMetaObject::invokeMethod(
            this,
            [dialog, statuses = std::move(statuses)]() mutable {
                dialog->Finished(std::move(statuses));
            },
            Qt::QueuedConnection);
    });
}

void PlantStatusDialog::reject() {
    // While the run goes on, Escape or closing the window acts as Cancel instead of closing.
    if (running_) {
        cancelled_ = true;
        cancel_->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void PlantStatusDialog::ModuleDone(std::size_t done) {
    progress_->setValue(static_cast<int>(done));
}

void PlantStatusDialog::Finished(std::vector<PlantModuleStatus> statuses) {
    // Posting this call was the worker's last step, so the join waits at most for its lambda to
    // return.
    worker_.join();
    running_ = false;
    statuses_ = std::move(statuses);
    for (std::size_t i = 0; i < statuses_.size(); ++i) {
        ShowRow(i);
    }
    for (int column = 0; column < ColumnCount; ++column) {
        list_->resizeColumnToContents(column);
    }
    // The bar is filled even when a cancelled run stopped short.
    progress_->setValue(progress_->maximum());
    summary_->setText(ToQt(PlantSummaryText(plant_, statuses_)));
    cancel_->setEnabled(false);
    save_->setEnabled(true);
    close_->setEnabled(true);
    // Close becomes the default, so Enter now closes the dialog.
    close_->setDefault(true);
}

void PlantStatusDialog::ShowRow(std::size_t index) {
    const PlantModuleStatus& status = statuses_[index];
    QTreeWidgetItem* row = list_->topLevelItem(static_cast<int>(index));
    row->setText(StateColumn, ToQt(PlantStateWord(status)));
    row->setForeground(StateColumn, QBrush(StateColour(status)));
    const bool compared =
        status.State == PlantState::Equal || status.State == PlantState::Different;
    // A count is shown only for states that were compared; other states leave the cell blank.
    row->setText(DifferencesColumn, compared ? QString::number(status.Differences.size()) : "");
    row->setTextAlignment(DifferencesColumn, Qt::AlignRight | Qt::AlignVCenter);
    const std::string detail = PlantDetailText(status);
    // The detail is set on every column, so hovering anywhere on the row shows it.
    for (int column = 0; column < ColumnCount; ++column) {
        row->setToolTip(column, ProjectToQt(detail));
    }
}

void PlantStatusDialog::Chosen(QTreeWidgetItem* item) {
    const int index = list_->indexOfTopLevelItem(item);
    // Ignored while running, and for an item that is not a top-level row.
    if (running_ || index < 0) {
        return;
    }
    const PlantModule& module = plant_.Modules[static_cast<std::size_t>(index)];
    if (module.Kind != PlantKind::Scanner) {
        return;
    }
    // Only scanner rows choose. The project is stored before accept so that it is there when exec
    // returns.
    chosen_ = module.Project;
    accept();
}
