/*
 * Builds the About box: the icon at its top left, name and version labels side by side, and an OK
 * button that accepts the dialog. Every widget and layout is parented to the dialog, which deletes
 * them with itself.
 */
#include "CAboutDlg.h"

#include "TessickIcon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Tessick"));
    auto* icon = new QLabel(this);
    icon->setPixmap(TessickIcon().pixmap(32, 32));
    name_ = new QLabel(QStringLiteral("TELVA-AB-RIO-VOZI Diagnostic Counter Monitor Utility Ver"),
                       this);
    // TESSICK_VERSION has to be a string literal defined at build time.
    version_ = new QLabel(QStringLiteral(TESSICK_VERSION), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QHBoxLayout;
    texts->addWidget(name_);
    texts->addWidget(version_);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
