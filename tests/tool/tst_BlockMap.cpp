// The block map: bars where their words are, coloured by kind, hover texts,
// the View menu's toggle, click and tree selection both ways, a change
// drawing only its rows, and random changes (undo included) drawing the
// same picture as a view made afresh. Then the report and the address
// lookup from the menus: Export Report, Print Report (to PDF and through
// the print dialog) and Find Address with keys typed into its field.

#include "Addressing.h"
#include "BlockMapView.h"
#include "BlockMapping.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "FindAddressDialog.h"
#include "GuiTestSupport.h"
#include "IoReport.h"
#include "IoView.h"
#include "ItemIds.h"
#include "MainFrame.h"
#include "RackEditing.h"
#include "ReportTable.h"
#include "support/ModelInvariants.h"

#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <random>

namespace {
// The example project and the CSV report expected from it. Both paths are built at compile time
// from TELVA_SOURCE_DIR.
const char* const ExampleProject = TELVA_SOURCE_DIR "/examples/Press-Line-4.TelvaAbRioScan";
const char* const ExampleReport = TELVA_SOURCE_DIR "/tests/cli/fixtures/Press-Line-4-report.csv";

// The tree item id of a rack.
std::uint32_t Rack(unsigned rack) {
    return MakeItemId(ItemKindRack, rack);
}
// The item id of the module in a rack, I/O group and slot, through its BT index.
std::uint32_t Slot(unsigned rack, unsigned ioGroup, unsigned slot) {
    return MakeItemId(ItemKindModule, BtIndex(rack, ioGroup, slot));
}

// A point inside word `word` of a row, off the bar's edges and its label.
QPoint WordPoint(const CBlockMapView& map, Dir dir, unsigned block, unsigned word) {
    // The point lies one pixel past the start of the word's column, after the label column, and
    // one pixel below the top of the row.
    const QRect row = map.RowRect(dir, block);
    return QPoint(row.left() + CBlockMapView::LabelWidth + int(word) * CBlockMapView::WordWidth + 1,
                  row.top() + 1);
}

QColor PixelAt(const CBlockMapView& map, const QPoint& point) {
    // Picture() holds device pixels, so the logical point is scaled by devicePixelRatio. This
    // keeps the lookup right on high-density screens.
    const QImage& picture = map.Picture();
    return picture.pixelColor((QPointF(point) * picture.devicePixelRatio()).toPoint());
}

// Makes a BT record present with type "BT-MODULE" and the given read and write lengths. It changes
// the model directly, without notifications or an undo step.
void PutBt(RioConfigModel& model, unsigned bt, unsigned btrLen, unsigned btwLen) {
    BtModRec& rec = model.Cfg.BtMod[bt];
    std::strcpy(rec.Type, "BT-MODULE");
    rec.BtrLen = static_cast<std::uint8_t>(btrLen);
    rec.BtwLen = static_cast<std::uint8_t>(btwLen);
    rec.BtFlags = BtFlagPresent;
}

// Returns an empty array when the file cannot be opened, so a missing file never equals a
// non-empty expected file.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// init builds a fresh Corvane and shows its frame for every test. cleanup requires an empty
// prompter fault and a model that keeps its invariants, then clears the modified flag before
// tearing the frame down.
class BlockMapTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void barsLieOnTheirWordsColouredByKind();
    void hoverNamesTheItemItsRangeAndAliasPrefix();
    void offUntilTheViewMenuShowsIt();
    void clickSelectsTheItemInTheTree();
    void treeSelectionHighlightsTheBars();
    void aChangeDrawsOnlyItsRows();
    void changesWhileHiddenAreShownWhenOpened();
    void randomChangesDrawWhatAFreshViewDraws();
    void exportReportWritesTheReportOfTheProject();
    void printReportToPdfAndThroughThePrintDialog();
    void printedReportKeepsRowsWholeWithTheHeaderOnEveryPage();
    void printedReportShowsProjectTextAsTheHtmlPageDoes();
    void findAddressWithTypedKeys_data();
    void findAddressWithTypedKeys();

  private:
    // Shorthands into the application under test. The document, view and map all hang off its
    // frame.
    CorvaneUnderTest& C() { return *corvane_; }
    CMainFrame& F() { return C().Frame(); }
    RioConfigModel& M() { return C().Doc().Model(); }
    CIoView& V() { return *F().View(); }
    CBlockMapView& Map() { return *F().BlockMap(); }
    void OpenExample();
    void ShowMap();
    void Settle();
    // Owned here and reset in cleanup, so no state carries from one test into the next.
    std::unique_ptr<CorvaneUnderTest> corvane_;
};

void BlockMapTest::init() {
    corvane_ = std::make_unique<CorvaneUnderTest>();
    F().resize(900, 800);
    F().show();
    // Waiting for exposure gives the frame real geometry and painting before any pixel is read.
    QVERIFY(QTest::qWaitForWindowExposed(&F()));
}

void BlockMapTest::cleanup() {
    QCOMPARE(C().Prompter.Fault(), std::string());
    QCOMPARE(CheckModelInvariants(M()), std::string());
    // The project is marked unchanged before destruction, so teardown does not meet an unsaved
    // project.
    C().Doc().SetModifiedFlag(false);
    corvane_.reset();
}

void BlockMapTest::OpenExample() {
    // The queued answer is taken by the open-file prompt that FileOpen raises. The example has
    // four racks under the root.
    C().Files.OpenAnswers << ExampleProject;
    F().OnCommand(Cmd::FileOpen);
    QCOMPARE(V().RootItem()->childCount(), 4);
}

void BlockMapTest::ShowMap() {
    F().OnCommand(Cmd::ViewBlockMap);
    QVERIFY(F().BlockMapDock()->isVisible());
    Settle();
}

// The queued redraw and the painting of the window.
void BlockMapTest::Settle() {
    // Several passes are run because events posted while the first pass is handled are only
    // handled in a later one.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
    }
}

// Input block 0: rack 00 at 0-9, R00_G2_S0 (BtrLen 3) at 12-16; output
// block 2: rack 00 at 238-247, R00_G2_S0 (BtwLen 0) at 0-1.
void BlockMapTest::barsLieOnTheirWordsColouredByKind() {
    // The model is built in the core, without the frame, and its words are placed as the comment
    // above gives.
    auto model = MakeEmptyModel();
    NullNotifications quiet;
    QCOMPARE(AddRack(*model, 0, 0, 3, quiet), std::string());
    const unsigned bt = BtIndex(0, 2, 0);
    PutBt(*model, bt, 3, 0);
    // The four fields are input block, input word, output block and output word. The rack sits at
    // I0 word 0 and O2 word 238; the module at I0 word 12 and O2 word 0.
    model->Cfg.RackMapTbl[0] = {0, 0, 2, 238};
    model->Cfg.BtMapTbl[bt] = {0, 12, 2, 0};
    // Each call marks a count of words in one block from a start word. The module's input takes
    // five words for BtrLen 3 and its output two for BtwLen 0.
    MarkRange(*model, Dir::Input, 10, 0, 0);
    MarkRange(*model, Dir::Output, 10, 2, 238);
    MarkRange(*model, Dir::Input, 5, 0, 12);
    MarkRange(*model, Dir::Output, 2, 2, 0);
    CBlockMapView map(*model);
    // The first Refresh draws every row, one per block in each direction.
    QCOMPARE(map.Refresh(), 2 * BlockCount);

    const QColor white(Qt::white);
    const struct {
        Dir Direction;
        unsigned Block;
        unsigned Word;
        std::uint32_t Item; // 0: free
    } words[] = {
        {Dir::Input, 0, 0, Rack(0)},
        {Dir::Input, 0, 9, Rack(0)},
        {Dir::Input, 0, 10, 0},
        {Dir::Input, 0, 11, 0},
        {Dir::Input, 0, 12, Slot(0, 2, 0)},
        {Dir::Input, 0, 16, Slot(0, 2, 0)},
        {Dir::Input, 0, 17, 0},
        {Dir::Input, 0, 249, 0},
        {Dir::Output, 2, 0, Slot(0, 2, 0)},
        {Dir::Output, 2, 1, Slot(0, 2, 0)},
        {Dir::Output, 2, 2, 0},
        {Dir::Output, 2, 237, 0},
        {Dir::Output, 2, 238, Rack(0)},
        {Dir::Output, 2, 247, Rack(0)},
        {Dir::Input, 2, 0, 0},
        {Dir::Output, 0, 100, 0},
    };
    // For each sample point, the item under it must match, and the pixel must be white exactly
    // when the word is free.
    for (const auto& w : words) {
        const QPoint at = WordPoint(map, w.Direction, w.Block, w.Word);
        const QString where = QString("%1%2 word %3")
                                  .arg(w.Direction == Dir::Input ? "I" : "O")
                                  .arg(w.Block)
                                  .arg(w.Word);
        QVERIFY2(map.ItemAt(at) == w.Item, qPrintable(where));
        QVERIFY2((PixelAt(map, at) == white) == (w.Item == 0), qPrintable(where));
    }
    // Three kinds, three colours: a rack, a BT module's input, its output.
    const QColor rack = PixelAt(map, WordPoint(map, Dir::Input, 0, 0));
    const QColor btInput = PixelAt(map, WordPoint(map, Dir::Input, 0, 12));
    const QColor btOutput = PixelAt(map, WordPoint(map, Dir::Output, 2, 0));
    QVERIFY(rack != btInput && rack != btOutput && btInput != btOutput);
    // A rack has one colour whether its words are input or output.
    QCOMPARE(PixelAt(map, WordPoint(map, Dir::Output, 2, 238)), rack);
    // Output blocks end at word 247: nothing lies beyond.
    QCOMPARE(map.ItemAt(WordPoint(map, Dir::Output, 2, 249)), 0u);
    // The picture drawn row by row must equal a full redraw.
    QCOMPARE(map.Picture(), map.FullPicture());
}

// Each hover text gives the name, the range with its width, and the alias prefix or prefixes. A
// free range runs to the end of its block, so output block 14 is free from word 0 to word 247.
void BlockMapTest::hoverNamesTheItemItsRangeAndAliasPrefix() {
    OpenExample();
    ShowMap();
    const struct {
        Dir Direction;
        unsigned Block;
        unsigned Word;
        const char* Text;
    } rows[] = {
        {Dir::Input, 0, 45,
         "R00_G2_S0 AI8-VI\nI0.Data[ 40] to I0.Data[ 53] (14 words)\n"
         "Alias prefix: RIO_r00g2s0_"},
        {Dir::Output, 0, 12,
         "Rack 01\nO0.Data[ 10] to O0.Data[ 19] (10 words)\n"
         "Alias prefixes: RIO_R01_, RIO_O01"},
        {Dir::Input, 0, 101, "Free\nI0.Data[101] to I0.Data[249] (149 words)"},
        {Dir::Output, 14, 247, "Free\nO14.Data[  0] to O14.Data[247] (248 words)"},
    };
    for (const auto& row : rows) {
        QCOMPARE(Map().ToolTipAt(WordPoint(Map(), row.Direction, row.Block, row.Word)),
                 QString(row.Text));
    }
    // A point in the top-left corner lies on no word and gives no tooltip.
    QCOMPARE(Map().ToolTipAt(QPoint(1, 1)), QString());
}

void BlockMapTest::offUntilTheViewMenuShowsIt() {
    // The toggle is checkable and starts unchecked, with the dock hidden.
    QAction* toggle = F().Action(Cmd::ViewBlockMap);
    QVERIFY(!F().BlockMapDock()->isVisible());
    QVERIFY(toggle->isCheckable() && !toggle->isChecked());
    F().OnCommand(Cmd::ViewBlockMap);
    QVERIFY(F().BlockMapDock()->isVisible());
    QVERIFY(toggle->isChecked());
    // Closed by its own button, the menu item follows.
    F().BlockMapDock()->close();
    Settle();
    QVERIFY(!toggle->isChecked());
    F().OnCommand(Cmd::ViewBlockMap);
    QVERIFY(F().BlockMapDock()->isVisible());
    QVERIFY(toggle->isChecked());
    // Showing it is no change of the project.
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(!C().Doc().History().CanUndo());
}

void BlockMapTest::clickSelectsTheItemInTheTree() {
    OpenExample();
    ShowMap();
    // Word 60 of input block 0 belongs to R01_G0_S0. Clicking it makes that module current and
    // expands its group and its rack in the tree.
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, WordPoint(Map(), Dir::Input, 0, 60));
    QTreeWidgetItem* current = V().currentItem();
    QVERIFY(current);
    QCOMPARE(CIoView::ItemId(current), Slot(1, 0, 0));
    QVERIFY(current->parent()->isExpanded() && current->parent()->parent()->isExpanded());
    QCOMPARE(Map().Highlight(), Slot(1, 0, 0));
    // A free word selects nothing else.
    QTest::mouseClick(&Map(), Qt::LeftButton, {}, WordPoint(Map(), Dir::Input, 0, 200));
    QCOMPARE(CIoView::ItemId(V().currentItem()), Slot(1, 0, 0));
    // Selection is no change of the project and no step to undo.
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(!C().Doc().History().CanUndo());
}

void BlockMapTest::treeSelectionHighlightsTheBars() {
    OpenExample();
    ShowMap();
    // Rack 1 has words at I0 word 10 and O0 word 10, and rack 2 at I0 word 20. Unselected racks
    // share one plain colour.
    const QPoint rack1In = WordPoint(Map(), Dir::Input, 0, 10);
    const QPoint rack1Out = WordPoint(Map(), Dir::Output, 0, 10);
    const QPoint rack2In = WordPoint(Map(), Dir::Input, 0, 20);
    const QColor plain = PixelAt(Map(), rack1In);
    QCOMPARE(PixelAt(Map(), rack2In), plain);

    V().setCurrentItem(V().ItemForId(Rack(1)));
    Settle();
    QCOMPARE(Map().Highlight(), Rack(1));
    QVERIFY(PixelAt(Map(), rack1In) != plain);
    // The highlight colours both directions of the rack alike.
    QCOMPARE(PixelAt(Map(), rack1Out), PixelAt(Map(), rack1In));
    QCOMPARE(PixelAt(Map(), rack2In), plain);

    // A partial rack and a discrete slot stand for their rack's words.
    const unsigned before = Map().RowsDrawn();
    V().setCurrentItem(V().ItemForId(MakeItemId(ItemKindPartialRack, SegIndex(1, 0))));
    QCOMPARE(Map().RowsDrawn(), before);
    V().setCurrentItem(V().ItemForId(Rack(2)));
    QCOMPARE(Map().RowsDrawn(), before + 2);
    V().setCurrentItem(V().ItemForId(Slot(2, 0, 0)));
    QCOMPARE(Map().RowsDrawn(), before + 2);
    QCOMPARE(PixelAt(Map(), rack1In), plain);
    QVERIFY(PixelAt(Map(), rack2In) != plain);
    QCOMPARE(Map().Picture(), Map().FullPicture());

    // A module put into that slot takes the highlight from the rack, even
    // before it has words of its own.
    F().RunAsStep(Cmd::ModuleProps, [this] {
        PutBt(M(), BtIndex(2, 0, 0), 4, 4);
        C().Doc().Notify().UpdateModuleLabel(BtIndex(2, 0, 0));
    });
    Settle();
    QCOMPARE(PixelAt(Map(), rack2In), plain);
    CBlockMapView fresh(M());
    fresh.SetHighlight(Slot(2, 0, 0));
    fresh.Refresh();
    // A fresh view highlighting the slot must draw the same picture.
    QCOMPARE(Map().Picture(), fresh.Picture());
}

void BlockMapTest::aChangeDrawsOnlyItsRows() {
    OpenExample();
    ShowMap();
    const unsigned before = Map().RowsDrawn();
    V().setCurrentItem(V().ItemForId(Slot(1, 0, 0)));
    // The frame's own selection is set too, because ClearBtMap acts on the frame's selected item.
    F().SetSelectedItemId(Slot(1, 0, 0));
    const unsigned highlighted = Map().RowsDrawn();
    QCOMPARE(highlighted, before + 2);
    // This answers the confirmation that ClearBtMap asks.
    C().Prompter.Script({MsgAnswer::Yes});
    F().OnCommand(Cmd::ClearBtMap);
    Settle();
    // Its input and output rows, both in block 0; nothing else.
    QCOMPARE(Map().RowsDrawn(), highlighted + 2);
    QCOMPARE(Map().ItemAt(WordPoint(Map(), Dir::Input, 0, 60)), 0u);
    QCOMPARE(PixelAt(Map(), WordPoint(Map(), Dir::Input, 0, 60)), QColor(Qt::white));
    QCOMPARE(Map().Picture(), Map().FullPicture());
    // Undone: back as it was.
    F().OnCommand(Cmd::EditUndo);
    Settle();
    QCOMPARE(Map().ItemAt(WordPoint(Map(), Dir::Input, 0, 60)), Slot(1, 0, 0));
    QCOMPARE(Map().Picture(), Map().FullPicture());
}

void BlockMapTest::changesWhileHiddenAreShownWhenOpened() {
    // The map is shown once and then hidden, so the project is opened while the dock is closed.
    ShowMap();
    F().OnCommand(Cmd::ViewBlockMap);
    QVERIFY(!F().BlockMapDock()->isVisible());
    const unsigned before = Map().RowsDrawn();
    OpenExample();
    Settle();
    QCOMPARE(Map().RowsDrawn(), before); // nothing drawn while hidden
    ShowMap();
    QCOMPARE(Map().ItemAt(WordPoint(Map(), Dir::Input, 0, 60)), Slot(1, 0, 0));
    CBlockMapView fresh(M());
    fresh.Refresh();
    QCOMPARE(Map().Picture(), fresh.Picture());
}

// Random edits, commands, undo and redo, and selections: after each the
// picture shown is the one a view made afresh draws of the same project.
void BlockMapTest::randomChangesDrawWhatAFreshViewDraws() {
    OpenExample();
    ShowMap();
    // A fixed seed keeps the 150 steps the same on every run. pick returns a value from 0 to n-1.
    std::mt19937 rng(1616);
    auto pick = [&rng](unsigned n) { return static_cast<unsigned>(rng() % n); };
    ChangeNotifications& notify = C().Doc().Notify();
    for (int step = 0; step < 150; ++step) {
        // There are nine choices: cases 0 to 6, and 7 and 8 both fall to the selection in default,
        // which gives selection twice the weight.
        switch (pick(9)) {
        // Edits of the core's own, each as one step, so that undo stays true.
        case 0: {
            const unsigned rack = pick(8);
            const unsigned first = pick(4);
            // The tree item is inserted only when AddRack returns no error, so that the tree
            // follows the model.
            F().RunAsStep(Cmd::AddRack, [&] {
                if (AddRack(M(), rack, first, first, notify).empty()) {
                    notify.InsertPartialRackItem(SegIndex(rack, first));
                }
            });
            break;
        }
        case 1: {
            // Often the current slot: its highlight moves from the rack to the module.
            const std::uint32_t currentId = CIoView::ItemId(V().currentItem());
            // Half the time when a module is current, that module is used. Otherwise one of 128 BT
            // indexes is drawn.
            const unsigned bt = ItemKind(currentId) == ItemKindModule && pick(2)
                                    ? ItemBtIndex(currentId)
                                    : pick(8 * 16);
            // A module is added only to an empty slot whose group is set in its rack's group mask.
            if ((M().RackGrpMask[BtRack(bt)] >> BtIoGroup(bt)) & 1 && !IsBtPresent(M(), bt)) {
                F().RunAsStep(Cmd::ModuleProps, [&] {
                    // Read and write lengths are each from 0 to 19.
                    PutBt(M(), bt, pick(20), pick(20));
                    notify.MarkModified();
                    notify.UpdateModuleLabel(bt);
                });
            }
            break;
        }
        case 2:
            F().OnCommand(Cmd::AutoMap);
            break;
        case 3:
            // The Yes answers the confirmation that both commands ask.
            C().Prompter.Script({MsgAnswer::Yes});
            F().OnCommand(pick(2) ? Cmd::RemapAll : Cmd::ClearAllMappings);
            break;
        case 4: {
            const unsigned rack = pick(8);
            if (IsRackConfigured(M(), rack)) {
                // The rack is selected first, since ClearRackMap and DeleteRack act on the
                // selected item.
                F().SetSelectedItemId(Rack(rack));
                C().Prompter.Script({MsgAnswer::Yes});
                F().OnCommand(pick(2) ? Cmd::ClearRackMap : Cmd::DeleteRack);
            }
            break;
        }
        case 5:
            F().OnCommand(Cmd::EditUndo);
            break;
        case 6:
            F().OnCommand(Cmd::EditRedo);
            break;
        default: {
            // Any item of the tree becomes current.
            QList<QTreeWidgetItem*> items;
            for (QTreeWidgetItemIterator it(&V()); *it; ++it) {
                items << *it;
            }
            // The root item always exists, so the list is never empty and the modulo never divides
            // by zero.
            V().setCurrentItem(items[int(pick(unsigned(items.size())))]);
        }
        }
        // Questions not asked (nothing selected) leave their answers over.
        C().Prompter.Reset();
        Settle();
        // The fresh view takes the same highlight as the tree's current item before it draws.
        CBlockMapView fresh(M());
        fresh.SetHighlight(CIoView::ItemId(V().currentItem()));
        fresh.Refresh();
        QVERIFY2(Map().Picture() == fresh.Picture(), qPrintable(QString("step %1").arg(step)));
    }
}

// The first Export Report takes the .csv name and the second the .html name. The two checks show
// that the name chosen decides the format. The suggested name is the project's, ending in
// "-IoReport.html".
void BlockMapTest::exportReportWritesTheReportOfTheProject() {
    OpenExample();
    QTemporaryDir folder;
    const QString csv = folder.filePath("io.csv");
    const QString html = folder.filePath("io.html");
    C().Files.SaveAnswers << csv << html;
    F().OnCommand(Cmd::ExportReport);
    QCOMPARE(C().Files.Titles.last(), QString("Export Report"));
    QCOMPARE(C().Files.LastSuggested,
             QString(TELVA_SOURCE_DIR "/examples/Press-Line-4-IoReport.html"));
    // The tag is the module's name, NoName until a module is asked, as
    // corvane-cli's default.
    QCOMPARE(FileBytes(csv), FileBytes(ExampleReport));
    F().OnCommand(Cmd::ExportReport);
    QVERIFY(FileBytes(html).startsWith("<!DOCTYPE html>\n"));
    QVERIFY(!C().Doc().IsModified());

    // A file in a folder that does not exist cannot be opened. The error box, with its scripted
    // Ok, gives the path and the system's reason.
    C().Files.SaveAnswers << folder.filePath("missing/io.csv");
    C().Prompter.Script({MsgAnswer::Ok});
    F().OnCommand(Cmd::ExportReport);
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Export Report"));
    QCOMPARE(C().Prompter.Boxes.back().Text, "Unable to open '" +
                                                 folder.filePath("missing/io.csv").toStdString() +
                                                 "': No such file or directory");
}

void BlockMapTest::printReportToPdfAndThroughThePrintDialog() {
    OpenExample();
    QTemporaryDir folder;
    const QString pdf = folder.filePath("io.pdf");
    C().Files.SaveAnswers << pdf;
    F().OnCommand(Cmd::PrintReportPdf);
    QCOMPARE(C().Files.Titles.last(), QString("Print Report to PDF"));
    // "%PDF-" is the signature every PDF file starts with.
    QVERIFY(FileBytes(pdf).startsWith("%PDF-"));

    const QString missing = folder.filePath("missing/io.pdf");
    C().Files.SaveAnswers << missing;
    C().Prompter.Script({MsgAnswer::Ok});
    F().OnCommand(Cmd::PrintReportPdf);
    QCOMPARE(C().Prompter.Boxes.back().Caption, std::string("Print Report to PDF"));
    QCOMPARE(C().Prompter.Boxes.back().Text,
             "Unable to open '" + missing.toStdString() + "': No such file or directory");

    // The print dialog chooses the printer; here it prints into a file.
    const QString printed = folder.filePath("printed.pdf");
    // The hook runs in place of each dialog. It rejects anything that is not the print dialog and
    // sends the print into a PDF file.
    C().DialogAnswer = [&printed](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (!print) {
            return int(QDialog::Rejected);
        }
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    };
    F().OnCommand(Cmd::PrintReport);
    QCOMPARE(C().DialogsRun.back(), std::string("Print Report"));
    QVERIFY(FileBytes(printed).startsWith("%PDF-"));
    // Cancelled: nothing printed.
    C().DialogAnswer = nullptr;
    QVERIFY(QFile::remove(printed));
    F().OnCommand(Cmd::PrintReport);
    QVERIFY(!QFile::exists(printed));
}

namespace {
// The words of a text as a reader of the page finds them: ligatures (the
// "fi" of "configuration") as their letters.
QStringList PrintedWords(const QString& text) {
    // NFKC normalisation turns ligature characters into their letters before the text is split at
    // whitespace.
    return text.normalized(QString::NormalizationForm_KC)
        .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

QStringList RowWords(const ReportRow& row) {
    QStringList words;
    for (const ReportCell& cell : row.Cells) {
        words += PrintedWords(QString::fromLatin1(cell.Text.c_str()));
    }
    return words;
}

// Takes the words out of the page's words, one for one; false when the
// page lacks one of them.
bool TakeWords(QStringList& page, const QStringList& words) {
    // The words are taken from a copy, so a row that is not all there leaves the page's words
    // untouched.
    QStringList left = page;
    for (const QString& word : words) {
        if (!left.removeOne(word)) {
            return false;
        }
    }
    page = left;
    return true;
}

// The text of each page, as poppler's pdftotext reads it.
QStringList PdfPages(const QString& pdf) {
    QProcess reader;
    reader.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    // If pdftotext fails or runs longer than 60 seconds, an empty list is returned, and the
    // caller's page-count check then fails.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning("pdftotext (poppler-utils, scripts/install-deps) did not read %s: %s",
                 qPrintable(pdf), reader.readAllStandardError().constData());
        return {};
    }
    // pdftotext ends each page with a form feed, so the empty piece after the last one is dropped.
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// Read back from the PDF, every page begins with the header row (the first
// with the title above it) and ends with its number, and holds whole rows
// only: each row's words are all on one page, none broken.
void CheckPrintedPages(const QString& pdf, const std::vector<ReportRow>& rows,
                       const QString& summary) {
    const QStringList pages = PdfPages(pdf);
    QVERIFY(pages.size() > 5);
    // Row 0 is the header, checked separately on every page, so the body rows start at 1.
    std::size_t next = 1;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QStringList lines = pages[p].split('\n');
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        QVERIFY2(lines.size() > 2, qPrintable(pages[p]));
        // The last non-blank line is the page number, counted from 1.
        QCOMPARE(lines.takeLast().trimmed(), QString::number(p + 1));
        if (p == 0) {
            QCOMPARE(lines.takeFirst().simplified(), QString("I/O Report - Press Line 4"));
            QCOMPARE(lines.takeFirst().simplified(), summary);
        }
        QCOMPARE(PrintedWords(lines.takeFirst()), RowWords(rows[0]));
        QStringList words = PrintedWords(lines.join(' '));
        const std::size_t first = next;
        // Whole rows are taken from the page's words in order, until a row is not all on this
        // page.
        while (next < rows.size() && TakeWords(words, RowWords(rows[next]))) {
            ++next;
        }
        QVERIFY2(next > first, qPrintable(QString("page %1 holds no whole row").arg(p + 1)));
        // Words left over belong to a row cut across a page break.
        QVERIFY2(words.isEmpty(), qPrintable(QString("page %1: row %2 begins here and ends on the "
                                                     "next page, or is broken: %3")
                                                 .arg(p + 1)
                                                 .arg(next)
                                                 .arg(words.join(' '))));
    }
    // Every row must have been found on some page.
    QCOMPARE(next, rows.size());
}
} // namespace

// A project of many pages: the example's free slots filled with mapped
// AI8-VI modules, each with its eleven aliases; printed to PDF across the
// page, and through the print dialog on upright pages, where the long
// texts need more than one line.
void BlockMapTest::printedReportKeepsRowsWholeWithTheHeaderOnEveryPage() {
    OpenExample();
    unsigned added = 0;
    // Up to 24 empty slots in configured groups are filled, with (bt / 2) % 8 taken as the slot's
    // group, two slots to a group.
    for (unsigned rack = 0; rack < 4 && added < 24; ++rack) {
        for (unsigned bt = BtIndex(rack, 0, 0); bt <= BtIndex(rack, 7, 1) && added < 24; ++bt) {
            const bool inRack = (M().RackGrpMask[rack] >> ((bt / 2) % 8) & 1) != 0;
            if (inRack && !IsBtPresent(M(), bt)) {
                PutBt(M(), bt, 12, 0);
                // PutBt gives BtrLen 12, and then the type is changed to AI8-VI.
                std::strcpy(M().Cfg.BtMod[bt].Type, "AI8-VI");
                ++added;
            }
        }
    }
    F().OnCommand(Cmd::AutoMap);
    // AutoMap must place every new module without raising a message box.
    QVERIFY2(C().Prompter.Boxes.empty(), C().Prompter.Fault().c_str());
    // The expected rows come straight from the core, with the prefix "RIO_" and the name "NoName".
    const std::vector<ReportRow> rows =
        IoReportRows(BuildIoReport(M(), AliasNaming{"RIO_", "NoName"}, C().App().TemplatesDir(),
                                   C().App().Templates(), C().Prompter));
    QVERIFY(rows.size() > 300);
    const QString summary("Baud: 115k. Required Connections: 0 1. Racks: 4, BT modules: 30.");

    QTemporaryDir folder;
    const QString pdf = folder.filePath("io.pdf");
    C().Files.SaveAnswers << pdf;
    F().OnCommand(Cmd::PrintReportPdf);
    CheckPrintedPages(pdf, rows, summary);

    const QString printed = folder.filePath("printed.pdf");
    C().DialogAnswer = [&printed](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (!print) {
            return int(QDialog::Rejected);
        }
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(printed);
        // Upright pages are narrower, so the long texts wrap onto more than one line.
        print->printer()->setPageOrientation(QPageLayout::Portrait);
        return int(QDialog::Accepted);
    };
    F().OnCommand(Cmd::PrintReport);
    CheckPrintedPages(printed, rows, summary);
}

// The module's name is ISO 8859-1 project text: printed as its characters,
// a control character shown as the HTML page shows it.
void BlockMapTest::printedReportShowsProjectTextAsTheHtmlPageDoes() {
    OpenExample();
    // The literal is split so that "d" is not read into the hex escape \xFC. \xFC is ü in ISO
    // 8859-1, and \x01 is the control character.
    std::strcpy(M().Cfg.TelvaName, "Presse S\xFC"
                                   "d\x01");
    QTemporaryDir folder;
    const QString pdf = folder.filePath("io.pdf");
    C().Files.SaveAnswers << pdf;
    F().OnCommand(Cmd::PrintReportPdf);
    const QStringList pages = PdfPages(pdf);
    QVERIFY(!pages.isEmpty());
    // The first line of page 1 must show ü as itself and the control byte as the text "\x01".
    QCOMPARE(pages[0].trimmed().section('\n', 0, 0).simplified(),
             QString::fromUtf8("I/O Report - Presse S\u00FCd\\x01"));
}

void BlockMapTest::findAddressWithTypedKeys_data() {
    // The columns are the keys typed, the text of the message box, whether the dialog accepts, and
    // the item that is current afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("found");
    QTest::addColumn<unsigned>("current");
    QTest::newRow("a BT module's data word")
        << "I0.Data[60]"
        << "I0.Data[ 60]: R01_G0_S0 (TC8), input word 3 of I0.Data[ 57] to I0.Data[ 68] (12 "
           "words)\nNoName:0:I.Data[60] RIO_r01g0s0_BTRT1 \"Channel 1 temperature\""
        << true << Slot(1, 0, 0);
    QTest::newRow("a rack's group word, lower case and blanks")
        << "o0.data[ 5 ]"
        << "O0.Data[  5]: Rack 00, output word 5 of O0.Data[  0] to O0.Data[  9] (10 "
           "words)\nNoName:0:O.Data[5] RIO_O003 \"Rack-00 Grp-3 Discrete Output\""
        << true << Rack(0);
    QTest::newRow("the last word of a module")
        << "NoName:0:I.Data[100]"
        << "I0.Data[100]: R03_G5_S0 (AI8-VI), input word 13 of I0.Data[ 87] to I0.Data[100] (14 "
           "words)\nNoName:0:I.Data[100] RIO_r03g5s0_BTRSign \"Sign bits of the channel values "
           "in BCD format\""
        << true << Slot(3, 5, 0);
    // A free word is still a found address, but it has no item, so the root stays current.
    QTest::newRow("a free word")
        << "I0.Data[101]"
        << "I0.Data[101]: free, in I0.Data[101] to I0.Data[249] (149 words)\nNoName:0:I.Data[101]"
        << true << 0u;
    // Out-of-range or malformed input leaves the dialog open and shows a Stop box instead.
    QTest::newRow("past the block") << "I0.Data[250]"
                                    << "Word Invalid '250' (0-249)" << false << 0u;
    QTest::newRow("no such block") << "I15.Data[0]"
                                   << "Block Invalid '15' (0-14)" << false << 0u;
    QTest::newRow("no address") << "rack 3"
                                << "Address Invalid 'rack 3' (I0.Data[0] to I14.Data[249], "
                                   "O0.Data[0] to O14.Data[247])"
                                << false << 0u;
}

void BlockMapTest::findAddressWithTypedKeys() {
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(bool, found);
    QFETCH(unsigned, current);
    OpenExample();
    // The root is made current first, so an address that finds no item leaves it current.
    V().setCurrentItem(V().RootItem());
    bool accepted = false;
    C().DialogAnswer = [&](QDialog& dialog) {
        auto* find = qobject_cast<FindAddressDialog*>(&dialog);
        if (!find) {
            return int(QDialog::Rejected);
        }
        find->show();
        if (!QTest::qWaitForWindowExposed(find)) {
            return int(QDialog::Rejected);
        }
        // Selecting all text makes the typed keys replace anything already in the field.
        find->AddressField()->setFocus();
        find->AddressField()->selectAll();
        QTest::keyClicks(find->AddressField(), typed);
        QTest::mouseClick(find->findChild<QPushButton*>("OK"), Qt::LeftButton);
        accepted = find->result() == QDialog::Accepted;
        return find->result() == QDialog::Accepted ? int(QDialog::Accepted)
                                                   : int(QDialog::Rejected);
    };
    // One Ok answers the single box that each case expects.
    C().Prompter.Script({MsgAnswer::Ok});
    F().OnCommand(Cmd::FindAddress);
    QCOMPARE(C().DialogsRun.back(), std::string("Find Address"));
    QCOMPARE(accepted, found);
    QCOMPARE(C().Prompter.Boxes.size(), std::size_t(1));
    const auto& shown = C().Prompter.Boxes[0];
    QCOMPARE(QString::fromStdString(shown.Text), box);
    QCOMPARE(shown.Caption, std::string("Find Address"));
    QCOMPARE(shown.Icon, found ? MsgIcon::Information : MsgIcon::Stop);
    // A 0 in the data stands for the root item.
    QCOMPARE(CIoView::ItemId(V().currentItem()),
             current != 0 ? current : MakeItemId(ItemKindRoot, 0));
    QVERIFY(!C().Doc().IsModified());
    QVERIFY(!C().Doc().History().CanUndo());
}

QTEST_MAIN(BlockMapTest)
#include "tst_BlockMap.moc"
