/*
 * Builds the non-modal help window: a text browser showing the guide page above a Close button,
 * opening at 640 by 560 pixels.
 */
#include "HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(const QString& title, const QUrl& guide, QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle(title);
    setModal(false);
    // Links are not handed to the desktop's web browser.
    browser_->setOpenExternalLinks(false);
    browser_->setSource(guide);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(640, 560);
}
