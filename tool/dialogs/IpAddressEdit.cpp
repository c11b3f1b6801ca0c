#include "IpAddressEdit.h"

#include "DialogParts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <memory>

namespace {
bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

IpKey KeyOf(const QKeyEvent& key) {
    // The keypad's keys count as the main keyboard's.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return IpKey::Other;
    }
    const QString text = key.text();
    if (text == QLatin1String(".")) {
        return IpKey::Dot;
    }
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
        return IpKey::Digit;
    }
    if (modifiers != Qt::NoModifier) {
        return IpKey::Other;
    }
    switch (key.key()) {
    case Qt::Key_Backspace:
        return IpKey::Backspace;
    case Qt::Key_Left:
        return IpKey::Left;
    case Qt::Key_Right:
        return IpKey::Right;
    default:
        return IpKey::Other;
    }
}

// Focus from the field's own menu coming back, or from a click (which
// selects on release), is not focus arriving from outside.
bool ArrivesFromOutside(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::MouseFocusReason;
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
        // A dropped text would bypass the paste's rule.
        field->setAcceptDrops(false);
        field->installEventFilter(this);
        fields_[i] = field;
        if (i > 0) {
            row->addWidget(new QLabel("."));
        }
        row->addWidget(field);
        connect(field, &QLineEdit::textEdited, this, [this, i] {
            if (keys_.Edited(CaretOf(i))) {
                Enter(i + 1, Caret::Selected);
            }
        });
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

int IpAddressEdit::IndexOf(const QObject* watched) const {
    for (int i = 0; i < 4; ++i) {
        if (watched == fields_[i]) {
            return i;
        }
    }
    return -1;
}

IpFieldCaret IpAddressEdit::CaretOf(int index) const {
    const QLineEdit* field = fields_[index];
    return {static_cast<unsigned>(index), static_cast<unsigned>(field->text().size()),
            static_cast<unsigned>(field->cursorPosition()), field->hasSelectedText()};
}

void IpAddressEdit::Enter(int index, Caret caret) {
    QLineEdit* field = fields_[index];
    moving_ = true;
    field->setFocus();
    moving_ = false;
    switch (caret) {
    case Caret::Selected:
        field->selectAll();
        break;
    case Caret::AtEnd:
        field->end(false);
        break;
    case Caret::AtStart:
        field->home(false);
        break;
    }
}

void IpAddressEdit::Paste(int index, QClipboard::Mode mode) {
    IpFields fields = Fields();
    const IpPaste paste = PasteIpText(FromQt(QApplication::clipboard()->text(mode)),
                                      static_cast<unsigned>(index), fields);
    keys_.Reset();
    if (!paste.Refusal.empty()) {
        emit PasteRefused(ToQt(paste.Refusal), index);
        return;
    }
    SetFields(fields);
    Enter(static_cast<int>(paste.CaretField), Caret::AtEnd);
}

// True when the key has been dealt with here and the field must not see it.
bool IpAddressEdit::KeyPressed(int index, const QKeyEvent& key) {
    if (IsModifierKey(key.key())) {
        return false;
    }
    if (key.matches(QKeySequence::Paste)) {
        Paste(index, QClipboard::Clipboard);
        return true;
    }
    switch (keys_.Key(KeyOf(key), CaretOf(index))) {
    case IpMove::None:
        return false;
    case IpMove::Swallow:
        return true;
    case IpMove::OnSelected:
        Enter(index + 1, Caret::Selected);
        return true;
    case IpMove::BackAtEnd:
        Enter(index - 1, Caret::AtEnd);
        return true;
    case IpMove::OnAtStart:
        Enter(index + 1, Caret::AtStart);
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
        connect(paste, &QAction::triggered, this,
                [this, index] { Paste(index, QClipboard::Clipboard); });
    }
    menu->exec(globalPos);
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    if (index < 0) {
        return QWidget::eventFilter(watched, event);
    }
    QLineEdit* field = fields_[index];
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPressed(index, *static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (!moving_ && ArrivesFromOutside(static_cast<QFocusEvent*>(event)->reason())) {
            keys_.Reset();
            field->selectAll();
        }
        return false;
    case QEvent::MouseButtonPress:
        keys_.Reset();
        return false;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton) {
            // The X11 primary selection pasted, under the same rule.
            if (QApplication::clipboard()->supportsSelection()) {
                Paste(index, QClipboard::Selection);
            }
            return true;
        }
        // A click selects the number, so that typing replaces it; a drag
        // keeps the part it selected. The click's release is kept from the
        // field, which would make the number the primary selection, in place
        // of what the user selected elsewhere to paste with the middle button.
        if (mouse->button() == Qt::LeftButton && !field->hasSelectedText()) {
            field->selectAll();
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu:
        ShowContextMenu(index, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
