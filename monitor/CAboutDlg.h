#pragma once
// The About box: program icon, name and version, and an OK button.

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* NameLabel() const { return name_; }
    QLabel* VersionLabel() const { return version_; }

  private:
    QLabel* name_;
    QLabel* version_;
};
