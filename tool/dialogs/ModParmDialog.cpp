#include "ModParmDialog.h"

#include "DialogParts.h"
#include "ParmGridLayout.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cstring>

namespace {
QRect ToRect(const ParmRect& r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The window frame is not known before the dialog is shown; this much of
// the screen is left for it.
constexpr int FrameAllowanceX = 16;
constexpr int FrameAllowanceY = 48;

// A description line: as tall as the font, so that descenders show; cut at
// the right rather than widening the dialog.
QLabel* MakeLine(const char* text, const char* name) {
    auto* line = new QLabel(QString::fromLatin1(text));
    line->setObjectName(name);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    line->setFixedHeight(line->fontMetrics().height());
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
        list->setMaxVisibleItems((ParmListDropRect(parm).Bottom - ParmValueRect(parm).Bottom) /
                                 ParmRowHeight);
        return list;
    }
    auto* edit = new QLineEdit(ToQt(control.Text), parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMaxLength(ParmEditMaxChars);
    return edit;
}

// A row is as tall as the tallest control the platform draws, never less
// than the designed 20 pixels.
int ControlHeight(const std::vector<QWidget*>& controls) {
    int height = ParmRowHeight;
    for (const QWidget* control : controls) {
        height = std::max(height, control->sizeHint().height());
    }
    return height;
}

QScreen* ScreenOf(const QWidget* dialog) {
    const QWidget* parent = dialog->parentWidget();
    QScreen* screen = parent ? parent->screen() : dialog->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}
} // namespace

ModParmDialog::ModParmDialog(const BtModTemplate& tpl, const CModParmDlg& values,
                             Prompter& prompter, QWidget* parent)
    : QDialog(parent), tpl_(tpl), values_(values), prompter_(prompter) {
    setWindowTitle(ToQt(ParmDialogTitle(tpl, values.BtIndex)));

    // The grid of parameters, which scrolls when the dialog cannot show it whole.
    auto* grid = new QWidget;
    grid->setObjectName("ParmGrid");
    for (unsigned i = 0; i < tpl.ParmCount && i < values.Controls.size(); ++i) {
        const BtModParm& parm = tpl.Parms[i];
        auto* label = new QLabel(QString::fromLatin1(parm.Desc), grid);
        label->setObjectName(QString("ParmLabel%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget* control = MakeControl(grid, parm, values.Controls[i]);
        control->setObjectName(QString("Parm%1").arg(i));
        label->setBuddy(control);
        control->installEventFilter(this);
        labels_.push_back(label);
        controls_.push_back(control);
    }
    const ParmGrid cells = MakeParmGrid(ControlHeight(controls_));
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        labels_[i]->setGeometry(ToRect(ParmGridLabelRect(cells, tpl.Parms[i])));
        controls_[i]->setGeometry(ToRect(ParmGridValueRect(cells, tpl.Parms[i])));
    }
    grid->setFixedSize(ParmGridWidth(tpl), ParmGridHeight(cells, tpl));

    // The area itself takes no focus: Tab goes from Cancel to the first control.
    auto* scroll = new QScrollArea;
    scroll_ = scroll;
    scroll->setObjectName("ParmScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(grid);

    // Description, note and the buttons at the top stay in view.
    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName("OK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName("Cancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(MakeLine(tpl.Desc, "Desc"));
    lines->addWidget(MakeLine(tpl.Note, "Note"));
    auto* header = new QHBoxLayout;
    header->addLayout(lines, 1);
    header->addWidget(ok, 0, Qt::AlignTop);
    header->addWidget(cancel, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(scroll, 1);
    // Without parameters only the two lines show.
    scroll->setVisible(!controls_.empty());
    layout->addStretch();
    FitToScreen(grid->size());
}

// As designed (520 dialog units wide, (MaxRow + 5) rows high), or larger
// where the font needs it, but never larger than the screen: what does not
// fit scrolls.
void ModParmDialog::FitToScreen(QSize gridSize) {
    QLayout* layout = this->layout();
    const QMargins margins = layout->contentsMargins();
    // Everything but the grid: margins, and the header above it.
    const QSize chrome(margins.left() + margins.right(),
                       margins.top() + margins.bottom() + layout->itemAt(0)->sizeHint().height() +
                           layout->spacing());
    const int headerWidth = layout->itemAt(0)->minimumSize().width();
    QSize wanted(std::max({DialogUnitsX(this, ParmDialogWidthDu), gridSize.width() + chrome.width(),
                           headerWidth + chrome.width()}),
                 std::max(ParmDialogHeight(tpl_), gridSize.height() + chrome.height()));

    // A grid that scrolls one way needs room for its scroll bar the other way.
    const QRect screen = ScreenOf(this)->availableGeometry();
    const QSize room(screen.width() - FrameAllowanceX, screen.height() - FrameAllowanceY);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (gridSize.width() + chrome.width() > room.width()) {
        wanted.rheight() += bar;
    }
    if (gridSize.height() + chrome.height() > room.height()) {
        wanted.rwidth() += bar;
    }
    setMaximumSize(wanted);
    resize(wanted.boundedTo(room));
}

bool ModParmDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto found = std::find(controls_.begin(), controls_.end(), watched);
        if (found != controls_.end()) {
            ShowWhole(static_cast<std::size_t>(found - controls_.begin()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The area's own rule keeps only the text cursor in view, and only for Tab
// among the controls: a field could stay half hidden, or wholly when the
// focus came from OK or Cancel. Scrolled as little as shows the label and
// the control whole, or the control alone where both do not fit.
void ModParmDialog::ShowWhole(std::size_t parm) {
    const QRect control = controls_[parm]->geometry();
    const QRect cell = control.united(labels_[parm]->geometry());
    const QSize view = scroll_->viewport()->size();
    // The least change of the bar's value that shows [start, end).
    auto show = [](QScrollBar* bar, int start, int end, int size) {
        bar->setValue(std::min(std::max(bar->value(), end - size), start));
    };
    const QRect x = cell.width() <= view.width() ? cell : control;
    const QRect y = cell.height() <= view.height() ? cell : control;
    show(scroll_->horizontalScrollBar(), x.left(), x.left() + x.width(), view.width());
    show(scroll_->verticalScrollBar(), y.top(), y.top() + y.height(), view.height());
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
