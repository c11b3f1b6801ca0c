/*
 * Shows a working copy of the module properties and lets the CModCfgDlg rules change it. Each user
 * action either writes one field of the copy at once, or runs a rule for type, mode or Configure.
 * After a rule, Show rewrites every control from the copy and sets which ones are enabled. OK runs
 * ModCfgAccept on a further copy and hands that copy back only when the rule agrees.
 */
#include "ModCfgDialog.h"

#include "DialogParts.h"
#include "ModParmDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QComboBox* MakeLengthList(const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    // Item i shows the number i, from 0 to ModuleLengthMax, so a list's index is the length
    // itself.
    for (unsigned length = 0; length <= ModuleLengthMax; ++length) {
        list->addItem(QString::number(length));
    }
    return list;
}

QLineEdit* MakeTimeEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for six digits plus 12 pixels.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("000000") + 12);
    return edit;
}

void SetText(QLineEdit* edit, const std::string& text) {
    QString value = ToQt(text);
    // Writing only a changed text keeps the cursor where the user left it, since setText moves it
    // to the end.
    if (edit->text() != value) {
        edit->setText(value);
    }
}
} // namespace

ModCfgDialog::ModCfgDialog(const CModCfgDlg& values, TemplateCache& templates, Prompter& prompter,
                           ParmEditorRunner runEditor, QWidget* parent)
    : QDialog(parent), values_(values), working_(values), templates_(templates),
      prompter_(prompter), runEditor_(std::move(runEditor)), type_(new QComboBox),
      configure_(new QPushButton("&Configure")), modes_(new QButtonGroup(this)),
      btrTme_(MakeTimeEdit("BtrTme")), btwTme_(MakeTimeEdit("BtwTme")),
      btrLen_(MakeLengthList("BtrLen")), btwLen_(MakeLengthList("BtwLen")),
      cfgLen_(MakeLengthList("CfgLen")) {
    setWindowTitle(ToQt(ModCfgDlgTitle(values.BtIndex)));
    type_->setObjectName("ModuleType");
    for (const std::string& type : working_.Types) {
        type_->addItem(ToQt(type));
    }
    configure_->setObjectName("Configure");
    // Without auto-default, a focused Configure does not become the button Enter presses.
    configure_->setAutoDefault(false);

    auto* modeBox = new QGroupBox;
    auto* modeColumn = new QVBoxLayout(modeBox);
    const char* names[] = {"Auto", "SemiAuto", "Manual"};
    // Each radio value doubles as its id in the group, its text index and its name index, so
    // idClicked hands back the mode value itself.
    for (int radio = RadioAuto; radio <= RadioManual; ++radio) {
        auto* button = new QRadioButton(ModeRadioTexts[radio]);
        button->setObjectName(names[radio]);
        modes_->addButton(button, radio);
        modeColumn->addWidget(button);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("Module Type :", type_), 0, 0);
    grid->addWidget(type_, 0, 1, 1, 2);
    grid->addWidget(configure_, 0, 3);
    grid->addWidget(modeBox, 1, 0, 4, 1);
    grid->addWidget(MakeLabel("BTR Update Time :", btrTme_), 1, 1);
    grid->addWidget(btrTme_, 1, 2);
    grid->addWidget(new QLabel("ms"), 1, 3);
    grid->addWidget(MakeLabel("BTW Update Time :", btwTme_), 2, 1);
    grid->addWidget(btwTme_, 2, 2);
    grid->addWidget(new QLabel("ms"), 2, 3);
    grid->addWidget(MakeLabel("BTR/Map Length :", btrLen_), 3, 1);
    grid->addWidget(btrLen_, 3, 2);
    grid->addWidget(MakeLabel("BTW/Map Length :", btwLen_), 4, 1);
    grid->addWidget(btwLen_, 4, 2);
    grid->addWidget(MakeLabel("CFG Length :", cfgLen_), 5, 1);
    grid->addWidget(cfgLen_, 5, 2);
    AddOkCancel(this, grid, 4);

    connect(type_, &QComboBox::activated, this, [this](int index) {
        // The edits are read first so that the time texts are in the copy before the type rule
        // runs and Show rewrites the controls.
        ReadEdits();
        ModCfgChooseType(working_, index, templates_, prompter_);
        Show();
    });
    connect(modes_, &QButtonGroup::idClicked, this, [this](int radio) {
        ModCfgChooseMode(working_, radio);
        Show();
    });
    connect(configure_, &QPushButton::clicked, this, [this] {
        ModCfgConfigure(working_, templates_, prompter_, runEditor_);
        Show();
    });
    // Lengths and times are stored as they are chosen or typed. textEdited fires only for typing,
    // not for SetText, so Show never loops back here.
    connect(btrLen_, &QComboBox::activated, this, [this](int index) { working_.BtrLen = index; });
    connect(btwLen_, &QComboBox::activated, this, [this](int index) { working_.BtwLen = index; });
    connect(btrTme_, &QLineEdit::textEdited, this,
            [this](const QString& text) { working_.BtrTme = FromQt(text); });
    connect(btwTme_, &QLineEdit::textEdited, this,
            [this](const QString& text) { working_.BtwTme = FromQt(text); });
    Show();
}

void ModCfgDialog::ReadEdits() {
    working_.BtrTme = FromQt(btrTme_->text());
    working_.BtwTme = FromQt(btwTme_->text());
}

void ModCfgDialog::Show() {
    type_->setCurrentIndex(working_.TypeIndex);
    QAbstractButton* mode = modes_->button(working_.ModeRadio);
    if (mode != nullptr) {
        mode->setChecked(true);
    } else {
        // A mode the radios cannot show: none of them is set.
        modes_->setExclusive(false);
        for (QAbstractButton* button : modes_->buttons()) {
            button->setChecked(false);
        }
        modes_->setExclusive(true);
    }
    SetText(btrTme_, working_.BtrTme);
    SetText(btwTme_, working_.BtwTme);
    btrLen_->setCurrentIndex(working_.BtrLen);
    btwLen_->setCurrentIndex(working_.BtwLen);
    cfgLen_->setCurrentIndex(working_.CfgLen);

    // Enabling is derived afresh from the copy each time, so a type or mode change can enable or
    // disable any control.
    ModCfgEnabling enabling = ModCfgEnablingFor(working_);
    for (QAbstractButton* button : modes_->buttons()) {
        button->setEnabled(enabling.Radios);
    }
    btrTme_->setEnabled(enabling.UpdateTimes);
    btwTme_->setEnabled(enabling.UpdateTimes);
    btrLen_->setEnabled(enabling.Lengths);
    btwLen_->setEnabled(enabling.Lengths);
    cfgLen_->setEnabled(enabling.CfgLength);
    configure_->setEnabled(enabling.Configure);
}

void ModCfgDialog::accept() {
    ReadEdits();
    // The rule works on a copy; if it refuses, the dialog stays open with working_ as it was.
    CModCfgDlg chosen = working_;
    if (!ModCfgAccept(chosen, prompter_)) {
        return;
    }
    values_ = chosen;
    QDialog::accept();
}

bool RunModCfgDialog(QWidget* parent, CModCfgDlg& values, TemplateCache& templates,
                     Prompter& prompter) {
    // The editor runner needs the dialog as its parent, so it can only be set after construction.
    ModCfgDialog dialog(values, templates, prompter, nullptr, parent);
    dialog.SetEditorRunner(MakeParmEditorRunner(&dialog, prompter));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values = dialog.Values();
    return true;
}

ModCfgDialogRunner MakeModCfgDialogRunner(QWidget* parent, TemplateCache& templates,
                                          Prompter& prompter) {
    // templates and prompter are held by reference and must outlive the runner.
    return [parent, &templates, &prompter](CModCfgDlg& values) {
        return RunModCfgDialog(parent, values, templates, prompter);
    };
}
