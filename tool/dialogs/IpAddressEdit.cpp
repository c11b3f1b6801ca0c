#include "IpAddressEdit.h"

#include "DialogParts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <memory>

namespace {
bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

bool AtStart(const QLineEdit* field) {
    return field->cursorPosition() == 0 && !field->hasSelectedText();
}

bool AtEnd(const QLineEdit* field) {
    return field->cursorPosition() == field->text().size() && !field->hasSelectedText();
}

// The standard menu's Paste item, found by the text the line edit gives it
// (the item has no name of its own).
QAction* PasteItem(const QMenu& menu) {
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == paste) {
            return action;
        }
    }
    return nullptr;
}
} // namespace

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this);
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit;
        field->setObjectName(QString("Field%1").arg(i));
        field->setValidator(digits);
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance("0000") + 8);
        field->installEventFilter(this);
        fields_[i] = field;
        if (i > 0) {
            row->addWidget(new QLabel("."));
        }
        row->addWidget(field);
        if (i < 3) {
            connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                if (text.size() == 3 && AtEnd(fields_[i])) {
                    MoveOnTo(i + 1);
                }
            });
        }
    }
}

void IpAddressEdit::SetFields(const IpFields& fields) {
    for (int i = 0; i < 4; ++i) {
        fields_[i]->setText(ToQt(fields[i]));
    }
}

IpFields IpAddressEdit::Fields() const {
    IpFields fields;
    for (int i = 0; i < 4; ++i) {
        fields[i] = FromQt(fields_[i]->text());
    }
    return fields;
}

bool IpAddressEdit::PasteAddress(const QString& text) {
    IpFields fields;
    if (!IpFieldsFromText(FromQt(text), fields)) {
        return false;
    }
    SetFields(fields);
    movedOnTo_ = -1;
    fields_[3]->setFocus();
    fields_[3]->end(false);
    return true;
}

// A text with a dot is an address: taken whole or not at all. Anything
// else is left to the field's own paste, which takes digits only.
bool IpAddressEdit::PasteInto(int index) {
    const QString text = QApplication::clipboard()->text();
    if (!text.contains(QLatin1Char('.'))) {
        return false;
    }
    if (!PasteAddress(text)) {
        fields_[index]->setFocus();
    }
    return true;
}

int IpAddressEdit::IndexOf(const QObject* watched) const {
    for (int i = 0; i < 4; ++i) {
        if (watched == fields_[i]) {
            return i;
        }
    }
    return -1;
}

void IpAddressEdit::MoveOnTo(int index) {
    fields_[index]->setFocus();
    fields_[index]->selectAll();
    movedOnTo_ = index;
}

void IpAddressEdit::MoveBackTo(int index) {
    fields_[index]->setFocus();
    fields_[index]->end(false);
    movedOnTo_ = -1;
}

// True when the key has been dealt with here and the field must not see it.
bool IpAddressEdit::KeyPressed(int index, const QKeyEvent& key) {
    if (IsModifierKey(key.key())) {
        return false;
    }
    const bool justMovedOn = movedOnTo_ == index;
    movedOnTo_ = -1;
    QLineEdit* field = fields_[index];

    if (key.matches(QKeySequence::Paste)) {
        return PasteInto(index);
    }
    if (key.text() == ".") {
        if (justMovedOn) {
            movedOnTo_ = index; // the dot that goes with the move: taken already
        } else if (index < 3 && !field->text().isEmpty()) {
            MoveOnTo(index + 1);
        }
        return true;
    }
    if (key.key() == Qt::Key_Backspace && index > 0 && (justMovedOn || AtStart(field))) {
        MoveBackTo(index - 1);
        return true;
    }
    if (key.key() == Qt::Key_Left && key.modifiers() == Qt::NoModifier && index > 0 &&
        AtStart(field)) {
        MoveBackTo(index - 1);
        return true;
    }
    if (key.key() == Qt::Key_Right && key.modifiers() == Qt::NoModifier && index < 3 &&
        AtEnd(field)) {
        fields_[index + 1]->setFocus();
        fields_[index + 1]->home(false);
        return true;
    }
    return false;
}

// The field's own menu, with Paste taking a whole address as the keys do.
void IpAddressEdit::ShowContextMenu(int index, const QPoint& globalPos) {
    QLineEdit* field = fields_[index];
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    if (QAction* paste = PasteItem(*menu)) {
        disconnect(paste, &QAction::triggered, field, nullptr);
        connect(paste, &QAction::triggered, this, [this, index] {
            if (!PasteInto(index)) {
                fields_[index]->paste();
            }
        });
    }
    menu->exec(globalPos);
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    if (index < 0) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPressed(index, *static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        movedOnTo_ = -1;
        return false;
    case QEvent::ContextMenu:
        ShowContextMenu(index, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
