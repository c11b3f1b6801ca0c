#include "IpAddressEdit.h"

#include "DialogParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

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
                if (text.size() == 3) {
                    fields_[i + 1]->setFocus();
                    fields_[i + 1]->selectAll();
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

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() != ".") {
        return QWidget::eventFilter(watched, event);
    }
    // "." after a number moves on; right after a full field moved on by
    // itself it is swallowed, so that "192.168.1.1" types naturally.
    for (int i = 0; i < 4; ++i) {
        if (watched != fields_[i]) {
            continue;
        }
        if (i < 3 && !fields_[i]->text().isEmpty()) {
            fields_[i + 1]->setFocus();
            fields_[i + 1]->selectAll();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
