#pragma once
// A program's user guide, shipped inside the program, shown in a window of
// its own beside the main window (not modal).

#include <QDialog>
#include <QString>
#include <QUrl>

class QTextBrowser;

class CHelpWindow : public QDialog {
    Q_OBJECT
  public:
    // guide: the page, a resource such as qrc:/help/CorvaneGuide.html.
    CHelpWindow(const QString& title, const QUrl& guide, QWidget* parent = nullptr);
    QTextBrowser* Browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};
