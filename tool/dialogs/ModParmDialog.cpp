#include "ModParmDialog.h"

#include "DialogParts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

namespace {
QRect ToRect(const ParmRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

QRect DialogUnitsRect(const QWidget* widget, const ParmRect& du) {
    int left = DialogUnitsX(widget, du.Left);
    int top = DialogUnitsY(widget, du.Top);
    return QRect(left, top, DialogUnitsX(widget, du.Right) - left,
                 DialogUnitsY(widget, du.Bottom) - top);
}

QLabel* MakeLine(QWidget* parent, const char* text, const ParmRect& rect) {
    auto* line = new QLabel(QString::fromLatin1(text), parent);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setGeometry(ToRect(rect));
    return line;
}

QWidget* MakeControl(QWidget* parent, const BtModParm& parm, const ParmControl& control) {
    if (parm.Kind == ParmKindSelect) {
        auto* list = new QComboBox(parent);
        for (unsigned i = 0; i < parm.SelCount && i < TplMaxChoices; ++i) {
            list->addItem(QString::fromLatin1(parm.Choices[i].Text));
        }
        list->setCurrentIndex(control.Choice);
        // The closed list stands in the value's place; its drop-down opens below.
        list->setGeometry(ToRect(ParmValueRect(parm)));
        list->setMaxVisibleItems((ParmListDropRect(parm).Bottom - ParmValueRect(parm).Bottom) /
                                 ParmRowHeight);
        return list;
    }
    auto* edit = new QLineEdit(ToQt(control.Text), parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMaxLength(ParmEditMaxChars);
    edit->setGeometry(ToRect(ParmValueRect(parm)));
    return edit;
}
} // namespace

ModParmDialog::ModParmDialog(const BtModTemplate& tpl, const CModParmDlg& values,
                             Prompter& prompter, QWidget* parent)
    : QDialog(parent), tpl_(tpl), values_(values), prompter_(prompter) {
    setWindowTitle(ToQt(ParmDialogTitle(tpl, values.BtIndex)));
    MakeLine(this, tpl.Desc, ParmDescLine)->setObjectName("Desc");
    MakeLine(this, tpl.Note, ParmNoteLine)->setObjectName("Note");

    for (unsigned i = 0; i < tpl.ParmCount && i < values.Controls.size(); ++i) {
        const BtModParm& parm = tpl.Parms[i];
        auto* label = new QLabel(QString::fromLatin1(parm.Desc), this);
        label->setObjectName(QString("ParmLabel%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(ToRect(ParmLabelRect(parm)));
        QWidget* control = MakeControl(this, parm, values.Controls[i]);
        control->setObjectName(QString("Parm%1").arg(i));
        label->setBuddy(control);
        controls_.push_back(control);
    }

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    ok->setGeometry(DialogUnitsRect(this, ParmOkButtonDu));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("Cancel");
    cancel->setGeometry(DialogUnitsRect(this, ParmCancelButtonDu));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(DialogUnitsX(this, ParmDialogWidthDu), ParmDialogHeight(tpl));
}

void ModParmDialog::accept() {
    CModParmDlg chosen = values_;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (auto* list = qobject_cast<QComboBox*>(controls_[i])) {
            chosen.Controls[i].Choice = list->currentIndex();
        } else if (auto* edit = qobject_cast<QLineEdit*>(controls_[i])) {
            chosen.Controls[i].Text = FromQt(edit->text());
        }
    }
    if (!ModParmAccept(chosen, tpl_, prompter_)) {
        return;
    }
    values_ = chosen;
    QDialog::accept();
}

bool RunModParmDialog(QWidget* parent, const BtModTemplate& tpl, CModParmDlg& values,
                      Prompter& prompter) {
    ModParmDialog dialog(tpl, values, prompter, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values = dialog.Values();
    return true;
}

ParmEditorRunner MakeParmEditorRunner(QWidget* parent, Prompter& prompter) {
    return [parent, &prompter](const BtModTemplate& tpl, unsigned btIndex,
                               std::uint16_t(&words)[CfgWordsPerModule]) {
        CModParmDlg values;
        OpenModParmDlg(values, tpl, btIndex, words);
        if (!RunModParmDialog(parent, tpl, values, prompter)) {
            return false;
        }
        std::memcpy(words, values.Words, sizeof values.Words);
        return true;
    };
}
