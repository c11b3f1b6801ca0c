#pragma once
// The list of differences of a comparison, as a tree grouped as the list
// is ordered (Module, Racks, BT Modules, Mappings), each difference a row
// of item, what differs, the project's side and the other side; with Save
// Report and Close. It shows; it changes nothing.

#include "DifferenceReport.h"

#include <QDialog>
#include <functional>
#include <string>

class QTreeWidget;

// What the dialog shows: its title, the line above the tree, the list, the
// words for what only one side has, and the name of the other side's column.
struct DifferencesView {
    std::string Title;
    std::string Summary;
    ModelDifferences List;
    DifferenceWords Words = ChangeWords;
    std::string OtherSide; // "Module", "Heard"
};

// Saves the report; the dialog is the parent of whatever it asks.
using ReportSaver = std::function<void(QWidget* parent)>;

class DifferencesDialog : public QDialog {
    Q_OBJECT
  public:
    DifferencesDialog(const DifferencesView& view, ReportSaver saver, QWidget* parent = nullptr);
    QTreeWidget* Tree() const { return tree_; }

  private:
    ReportSaver saver_;
    QTreeWidget* tree_;
};
