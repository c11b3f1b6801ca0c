/*
 * Builds the non-modal guide window: a text browser loaded with the built-in guide above a Close
 * button that closes it.
 */
#include "HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setWindowTitle(HelpWindowTitle);
    setModal(false);
    // Links are not handed to the desktop's browser.
    browser_->setOpenExternalLinks(false);
    browser_->setSource(QUrl(HelpGuideUrl));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(640, 560);
}
