/*
 * Shows a DifferencesView as a read-only tree. Fill starts a new top-level group item each time a
 * difference's Group differs from the one before it. Groups therefore appear in list order, and a
 * group whose entries are split by another group appears twice. Each row gives the item, what
 * differs, the project's value and the other side's value, with the side that lacks the entry left
 * blank. Save Report only calls the injected ReportSaver with the dialog as parent, and Close
 * rejects the dialog.
 */
#include "DifferencesDialog.h"

#include "DialogParts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { ItemColumn, WhatColumn, ProjectColumn, OtherColumn, ColumnCount };

QString Shown(const ModelDifference& difference, const std::string& value) {
    // An empty value of an added or removed entry shows blank. A changed field still shows it,
    // quoted if it is text, so '' marks a change to or from empty.
    if (value.empty() && difference.Kind != DifferenceKind::Changed) {
        return QString();
    }
    // Text values are quoted, so Main shows as 'Main'.
    return ProjectToQt(difference.IsText ? "'" + value + "'" : value);
}

QString What(const ModelDifference& difference, const DifferenceWords& words) {
    if (difference.Kind == DifferenceKind::Changed) {
        return ProjectToQt(difference.Field);
    }
    // Added and removed rows read as the side's word followed by the field name, or as the word
    // alone when the field is empty.
    std::string what(difference.Kind == DifferenceKind::Added ? words.Added : words.Removed);
    if (!difference.Field.empty()) {
        what += " " + difference.Field;
    }
    return ProjectToQt(what);
}

QTreeWidgetItem* Row(const ModelDifference& difference, const DifferenceWords& words) {
    auto* row = new QTreeWidgetItem;
    row->setText(ItemColumn, ProjectToQt(difference.Item));
    row->setText(WhatColumn, What(difference, words));
    // An added entry has no project side and a removed one has no other side, so that cell is left
    // unset.
    if (difference.Kind != DifferenceKind::Added) {
        row->setText(ProjectColumn, Shown(difference, difference.Old));
    }
    if (difference.Kind != DifferenceKind::Removed) {
        row->setText(OtherColumn, Shown(difference, difference.New));
    }
    return row;
}

void Fill(QTreeWidget* tree, const DifferencesView& view) {
    QTreeWidgetItem* group = nullptr;
    DifferenceGroup current{};
    for (const ModelDifference& difference : view.List) {
        // The null check opens the first group even when its Group equals the value-initialised
        // current.
        if (!group || difference.Group != current) {
            current = difference.Group;
            group = new QTreeWidgetItem(tree, QStringList{DifferenceGroupTitle(current)});
            group->setFirstColumnSpanned(true);
        }
        group->addChild(Row(difference, view.Words));
    }
    tree->expandAll();
    for (int column = 0; column < ColumnCount; ++column) {
        tree->resizeColumnToContents(column);
    }
}

} // namespace

DifferencesDialog::DifferencesDialog(const DifferencesView& view, ReportSaver saver,
                                     QWidget* parent)
    : QDialog(parent), saver_(std::move(saver)), tree_(new QTreeWidget) {
    setWindowTitle(ToQt(view.Title));
    auto* summary = new QLabel(ProjectToQt(view.Summary));
    summary->setObjectName("Summary");
    summary->setWordWrap(true);
    tree_->setObjectName("Differences");
    tree_->setColumnCount(ColumnCount);
    tree_->setHeaderLabels({"Item", "Difference", "Project", ToQt(view.OtherSide)});
    tree_->setRootIsDecorated(true);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Fill(tree_, view);

    auto* save = new QPushButton("Save &Report...");
    save->setObjectName("SaveReport");
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] {
        // An empty saver leaves the button doing nothing.
        if (saver_) {
            saver_(this);
        }
    });
    auto* close = new QPushButton("Close");
    close->setObjectName("Close");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    resize(720, 420);
}
