#pragma once
// The file dialogs of the document, behind an interface so that tests answer
// them without a modal window.

#include <QString>

class QWidget;

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // Empty when the user cancelled.
    virtual QString OpenFileName(const QString& title, const QString& filter) = 0;
    virtual QString SaveFileName(const QString& title, const QString& filter,
                                 const QString& suggested, const QString& defaultSuffix) = 0;
    virtual QString ExistingFolder(const QString& title, const QString& current) = 0;
};

class QtFileDialogs : public FileDialogs {
  public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    QString OpenFileName(const QString& title, const QString& filter) override;
    QString SaveFileName(const QString& title, const QString& filter, const QString& suggested,
                         const QString& defaultSuffix) override;
    QString ExistingFolder(const QString& title, const QString& current) override;

  private:
    QWidget* parent_;
};
