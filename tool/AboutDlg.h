#pragma once
// The About box: program icon, name and version, and a short notice.

#include <QDialog>

inline constexpr const char* AboutTitle = "About Corvane";
inline constexpr const char* AboutProductText = "TELVA-AB-RIO Remote I/O Scanner Config Tool   Ver";
// The project's version, set once in the top CMakeLists.txt.
inline constexpr const char* AboutVersion = TELVA_VERSION;

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
