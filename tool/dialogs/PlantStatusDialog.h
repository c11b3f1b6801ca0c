#pragma once
// Plant Status: every module of a plant file asked in the background, with
// a progress bar and Cancel, then listed (name, address, state as a colour
// and a word, number of differences). Save Report hands the page to the
// caller; a double click on a scanner chooses its project, which the caller
// opens once the dialog has closed. It changes no module and no document.

#include "Plant.h"
#include "PlantStatus.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Saves the report of a finished run; the dialog is the parent of whatever it asks.
using PlantReportSaver = std::function<void(QWidget* parent, const std::string& html)>;

class PlantStatusDialog : public QDialog {
    Q_OBJECT
  public:
    PlantStatusDialog(Plant plant, PlantStatusSettings settings, PlantReportSaver saver,
                      QWidget* parent = nullptr);
    ~PlantStatusDialog() override;

    // Starts the run on a thread of its own.
    void Start();
    bool Running() const { return running_; }
    const std::vector<PlantModuleStatus>& Statuses() const { return statuses_; }
    // The project a double click chose; "" when none.
    const std::string& ChosenProject() const { return chosen_; }

    QTreeWidget* List() const { return list_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* SaveButton() const { return save_; }
    QProgressBar* Progress() const { return progress_; }

  public slots:
    // While the run goes on: Cancel, and the window stays until the modules
    // under way are done.
    void reject() override;

  private:
    class Listener;

    void ModuleDone(std::size_t done);
    void Finished(std::vector<PlantModuleStatus> statuses);
    void ShowRow(std::size_t index);
    void Chosen(QTreeWidgetItem* item);

    Plant plant_;
    PlantStatusSettings settings_;
    PlantReportSaver saver_;
    std::string when_;
    std::vector<PlantModuleStatus> statuses_;
    std::string chosen_;
    bool running_ = false;
    bool started_ = false;
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<Listener> listener_;
    std::thread worker_;
    QLabel* summary_;
    QProgressBar* progress_;
    QTreeWidget* list_;
    QPushButton* cancel_;
    QPushButton* save_;
    QPushButton* close_;
};
