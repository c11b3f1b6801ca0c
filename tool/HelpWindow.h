#pragma once
// The user guide shipped inside the program, shown in a window of its own.

#include <QDialog>

inline constexpr const char* HelpWindowTitle = "Corvane Help";
inline constexpr const char* HelpGuideUrl = "qrc:/help/CorvaneGuide.html";

class QTextBrowser;

class CHelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit CHelpWindow(QWidget* parent = nullptr);
    QTextBrowser* Browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};
