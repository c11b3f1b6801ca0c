#pragma once
// Pieces every dialog shares: the OK and Cancel buttons at the top right,
// combo boxes filled from texts, and label texts.

#include <QLabel>
#include <QString>
#include <string>

class QComboBox;
class QDialog;
class QGridLayout;
class QPushButton;
class QWidget;

QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// Project text (the module's name, alias texts) is ISO 8859-1, a character
// per byte. False when the field holds a character ISO 8859-1 does not
// have; the caller refuses the field with NotProjectTextMessage.
QString ProjectToQt(const std::string& text);
bool ProjectFromQt(const QString& text, std::string& projectText);

// A label for a control, right-aligned and linked to it.
QLabel* MakeLabel(const char* text, QWidget* buddy);

// OK (default) and Cancel in a column in the given grid column; OK runs the
// dialog's accept(), Cancel its reject().
QPushButton* AddOkCancel(QDialog* dialog, QGridLayout* grid, int column);
QPushButton* OkButton(QDialog* dialog);

// Sets the size a dialog designed in dialog units would have with the
// platform's default font.
void SetDialogUnitsSize(QDialog* dialog, int widthDu, int heightDu);
// Dialog units to pixels for the widget's font.
int DialogUnitsX(const QWidget* widget, int du);
int DialogUnitsY(const QWidget* widget, int du);
