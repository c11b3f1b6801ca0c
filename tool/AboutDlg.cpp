/*
 * Builds the About box on a three-column grid: the program icon spans the first two rows on the
 * left, the name and version share the top row, the notice fills the row beneath them, and one OK
 * button along the bottom closes the dialog by accepting it.
 */
#include "AboutDlg.h"

#include "TreeImages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(AboutTitle);
    auto* icon = new QLabel(this);
    icon->setPixmap(DrawProgramIcon(32));
    icon->setObjectName("icon");
    auto* product = new QLabel(AboutProductText, this);
    product->setObjectName("product");
    auto* version = new QLabel(AboutVersion, this);
    version->setObjectName("version");
    auto* notice = new QLabel("Configures the TELVA network module as Remote I/O scanner.\n"
                              "Brenmoor - all rights reserved.",
                              this);
    notice->setObjectName("notice");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Only accepted is connected; Escape still rejects through QDialog's own handling.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(product, 0, 1);
    layout->addWidget(version, 0, 2);
    layout->addWidget(notice, 1, 1, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 3);
    setLayout(layout);
}
