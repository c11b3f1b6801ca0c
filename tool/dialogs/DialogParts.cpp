/*
 * Helpers shared by the dialogs: conversions between std::string and QString, label making, the
 * OK/Cancel column and sizing in dialog units. Plain text is taken as UTF-8. Project text passes
 * through ProjectTextToUtf8 and ProjectTextFromUtf8. AddOkCancel names its buttons "OK" and
 * "Cancel", and that name is how OkButton finds OK again.
 */
#include "DialogParts.h"

#include "ProjectText.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString ToQt(const std::string& text) {
    return QString::fromStdString(text);
}

std::string FromQt(const QString& text) {
    return text.toStdString();
}

QString ProjectToQt(const std::string& text) {
    return QString::fromStdString(ProjectTextToUtf8(text));
}

bool ProjectFromQt(const QString& text, std::string& projectText) {
    return ProjectTextFromUtf8(text.toStdString(), projectText);
}

QLabel* MakeLabel(const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

QPushButton* AddOkCancel(QDialog* dialog, QGridLayout* grid, int column) {
    auto* ok = new QPushButton(QObject::tr("OK"));
    ok->setObjectName("OK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QObject::tr("Cancel"));
    cancel->setObjectName("Cancel");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* column_ = new QVBoxLayout;
    column_->addWidget(ok);
    column_->addWidget(cancel);
    column_->addStretch();
    // The column spans every row the grid already has, or one row if it is empty, so a dialog's
    // other widgets must be added before this call to lie beside it; the stretch keeps the buttons
    // at the top.
    grid->addLayout(column_, 0, column, grid->rowCount() > 0 ? grid->rowCount() : 1, 1);
    return ok;
}

QPushButton* OkButton(QDialog* dialog) {
    return dialog->findChild<QPushButton*>("OK");
}

// A dialog unit is a quarter of the average character width across and an
// eighth of the character height down.
int DialogUnitsX(const QWidget* widget, int du) {
    // For example, 210 units with an average character width of 7 pixels give 210 * 7 / 4 = 367
    // pixels, since the integer division rounds down.
    return du * QFontMetrics(widget->font()).averageCharWidth() / 4;
}

int DialogUnitsY(const QWidget* widget, int du) {
    // For example, 54 units with a 16-pixel font height give 54 * 16 / 8 = 108 pixels.
    return du * QFontMetrics(widget->font()).height() / 8;
}

void SetDialogUnitsSize(QDialog* dialog, int widthDu, int heightDu) {
    dialog->resize(DialogUnitsX(dialog, widthDu), DialogUnitsY(dialog, heightDu));
}
