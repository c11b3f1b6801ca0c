// The parameter editor on the screen it opens on: the whole dialog fits the
// screen, OK and Cancel are always in reach, every control can be scrolled
// into view, Tab goes through OK, Cancel and every control and shows each
// whole, the note line reads whole and rows stand apart. The suite also
// runs on a 1280 x 1024 screen at the normal and at twice the scale.

#include "DialogDriving.h"
#include "ModParmDialog.h"
#include "ParmGridLayout.h"
#include "TemplateLoader.h"
#include "support/RecordingShell.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>
#include <string>

namespace {

// Three columns of rows 0..rows-1, selection lists in the first column.
std::string GridTemplate(int rows) {
    std::string text = "Desc=\"Typical analog input: gain, polarity, display\" "
                       "Note=\"Ranges apply per channel, spans given in engineering units\"\r\n"
                       "BtrLen=4 BtwLen=0 CfgLen=64\r\n";
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 3; ++col) {
            const std::string desc = "Ch " + std::to_string(row + 1) + " p" + std::to_string(col);
            const std::string place = " Col=" + std::to_string(col) +
                                      " Row=" + std::to_string(row) +
                                      " Ofs=" + std::to_string(row % 64);
            if (col == 0) {
                text += "ParmDesc=\"" + desc + "\"" + place +
                        " Shift=0 Mask=3 Select=\"Off\",0 Select=\"On\",1 ParmEnd\r\n";
            } else {
                text += "ParmDesc=\"" + desc + "\"" + place +
                        " BinUns Shift=" + std::to_string(col == 1 ? 2 : 8) +
                        " Mask=0x3f MinVal=0 MaxVal=63 ParmEnd\r\n";
            }
        }
    }
    return text;
}

struct OnScreen : ::testing::Test {
    TempFolder templates;
    std::unique_ptr<BtModTemplate> tpl = std::make_unique<BtModTemplate>();
    RecordingPrompter prompter;
    CModParmDlg values;

    void Load(int rows) {
        templates.Write("GRID.BtModTpl", GridTemplate(rows));
        ASSERT_EQ(LoadBtModTemplate(templates.Path(), "GRID", *tpl), "");
        OpenModParmDlg(values, *tpl, 0x10, CfgWords{});
    }

    std::vector<QWidget*> Controls(QDialog& dialog) {
        std::vector<QWidget*> controls;
        for (unsigned i = 0; i < tpl->ParmCount; ++i) {
            controls.push_back(
                Control<QWidget>(&dialog, QString("Parm%1").arg(i).toLatin1().constData()));
        }
        return controls;
    }
};

QRect InDialog(const QWidget* widget, const QDialog& dialog) {
    return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
}

// A few rows, a screenful, and far more than any screen holds.
const int RowCounts[] = {3, 12, 64};

TEST_F(OnScreen, TheDialogFitsTheScreenWithItsButtonsInReach) {
    for (int rows : RowCounts) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Load(rows);
        ModParmDialog dialog(*tpl, values, prompter);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " on "
            << screen.width() << "x" << screen.height();

        auto* scroll = Control<QScrollArea>(&dialog, "ParmScroll");
        for (const char* name : {"OK", "Cancel"}) {
            auto* button = Control<QPushButton>(&dialog, name);
            EXPECT_TRUE(button->isVisible()) << name;
            EXPECT_TRUE(dialog.rect().contains(InDialog(button, dialog))) << name;
            EXPECT_FALSE(scroll->isAncestorOf(button)) << name;
        }

        // Every control can be brought into view.
        for (QWidget* control : Controls(dialog)) {
            const QRect cell = control->geometry();
            scroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 1,
                                  cell.height() / 2 + 1);
            const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
                << control->objectName().toStdString();
        }
        // Where the dialog has its full size, nothing scrolls that way.
        if (dialog.width() == dialog.maximumWidth()) {
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        }
        if (dialog.height() == dialog.maximumHeight()) {
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        }
    }
}

// The control and its label wholly inside the scrolling area's view.
::testing::AssertionResult ShownWhole(QDialog& dialog, const QWidget* control) {
    auto* scroll = Control<QScrollArea>(&dialog, "ParmScroll");
    const QString label = QString(control->objectName()).replace("Parm", "ParmLabel");
    const QWidget* labelWidget = dialog.findChild<QWidget*>(label);
    const QRect cell = control->geometry().united(labelWidget->geometry());
    const QRect shown(scroll->widget()->mapTo(scroll->viewport(), cell.topLeft()), cell.size());
    if (scroll->viewport()->rect().contains(shown)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << control->objectName().toStdString() << " at " << shown.x() << "," << shown.y() << " "
           << shown.width() << "x" << shown.height() << " in a view of "
           << scroll->viewport()->width() << "x" << scroll->viewport()->height();
}

// The focus widget by name; a widget without one by its class.
std::string Name(const QWidget* widget) {
    if (!widget) {
        return "(none)";
    }
    return widget->objectName().isEmpty() ? widget->metaObject()->className()
                                          : widget->objectName().toStdString();
}

QWidget* PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    return QApplication::focusWidget();
}

// From OK, Tab goes to Cancel and then to each control in the template's
// order and back to OK, with no stop between that shows nothing; Shift+Tab
// goes back the same way. Each control that takes the focus, however far it
// lies from the one before, is scrolled wholly into view with its label.
TEST_F(OnScreen, TabGoesThroughEveryControlAndShowsItWhole) {
    for (int rows : RowCounts) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Load(rows);
        ModParmDialog dialog(*tpl, values, prompter);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        std::vector<QWidget*> order{Control<QWidget>(&dialog, "OK"),
                                    Control<QWidget>(&dialog, "Cancel")};
        for (QWidget* control : Controls(dialog)) {
            order.push_back(control);
        }
        ASSERT_EQ(QApplication::focusWidget(), order[0]);
        for (std::size_t step = 1; step <= order.size(); ++step) {
            QWidget* focus = PressKey(Qt::Key_Tab);
            ASSERT_EQ(Name(focus), Name(order[step % order.size()])) << "Tab " << step;
            if (step % order.size() >= 2) {
                EXPECT_TRUE(ShownWhole(dialog, focus)) << "Tab " << step;
            }
        }
        for (std::size_t step = order.size(); step-- > 0;) {
            QWidget* focus = PressKey(Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_EQ(Name(focus), Name(order[step])) << "Shift+Tab to " << step;
            if (step >= 2) {
                EXPECT_TRUE(ShownWhole(dialog, focus)) << "Shift+Tab to " << step;
            }
        }
    }
}

// A click into a control the view shows only in part brings it whole.
TEST_F(OnScreen, AControlClickedWhereItShowsInPartIsShownWhole) {
    Load(64);
    ModParmDialog dialog(*tpl, values, prompter);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* scroll = Control<QScrollArea>(&dialog, "ParmScroll");
    const std::vector<QWidget*> controls = Controls(dialog);
    // The last row's last control, its top few pixels showing at the bottom of the view.
    QWidget* control = controls.back();
    scroll->verticalScrollBar()->setValue(control->y() - scroll->viewport()->height() + 4);
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    const QPoint inView = scroll->viewport()->rect().bottomLeft() + QPoint(0, -2);
    const QPoint at = control->mapFrom(scroll->viewport(), inView);
    ASSERT_TRUE(control->rect().contains(QPoint(control->width() / 2, at.y())));
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                      QPoint(control->width() / 2, at.y()));
    ASSERT_EQ(QApplication::focusWidget(), control);
    EXPECT_TRUE(ShownWhole(dialog, control));
}

TEST_F(OnScreen, TheNoteReadsWholeAndRowsStandApart) {
    Load(12);
    ModParmDialog dialog(*tpl, values, prompter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* desc = Control<QLabel>(&dialog, "Desc");
    auto* note = Control<QLabel>(&dialog, "Note");
    auto* scroll = Control<QScrollArea>(&dialog, "ParmScroll");
    // Each line as tall as its font, descenders included, and the grid
    // starts below the note.
    EXPECT_GE(desc->height(), desc->fontMetrics().height());
    EXPECT_GE(note->height(), note->fontMetrics().height());
    EXPECT_LE(InDialog(desc, dialog).bottom(), InDialog(note, dialog).top());
    EXPECT_LT(InDialog(note, dialog).bottom(), InDialog(scroll->viewport(), dialog).top());

    // No two controls or labels touch: a row's controls end a gap above the
    // next row's.
    std::vector<QRect> cells;
    for (unsigned i = 0; i < tpl->ParmCount; ++i) {
        const BtModParm& parm = tpl->Parms[i];
        QWidget* value = Control<QWidget>(&dialog, QString("Parm%1").arg(i).toLatin1().constData());
        QWidget* label =
            Control<QWidget>(&dialog, QString("ParmLabel%1").arg(i).toLatin1().constData());
        EXPECT_GE(value->height(), value->sizeHint().height()) << parm.Desc;
        cells.push_back(value->geometry());
        cells.push_back(label->geometry());
    }
    for (std::size_t a = 0; a < cells.size(); ++a) {
        for (std::size_t b = a + 1; b < cells.size(); ++b) {
            const QRect grown = cells[a].adjusted(0, -ParmRowGap + 1, 0, ParmRowGap - 1);
            EXPECT_FALSE(grown.intersects(cells[b])) << a << " and " << b;
        }
    }
}

} // namespace
