/*
 * Handles the report commands and Find Address on the document's model without changing it. Each
 * report is built by BuildIoReport with the alias naming ReportNaming gives. Export asks for a
 * file and writes HTML or CSV by its extension. Print runs the print dialog and paints through
 * PrintIoReport. Print to PDF paints into memory and writes the bytes atomically. Find Address
 * remembers the dialog's values, describes the word, makes its owner the tree's current item, and
 * shows the text in a box.
 */
#include "ReportCommands.h"

#include "AppContext.h"
#include "AtomicFile.h"
#include "BlockMapView.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "FindAddressDialog.h"
#include "IoReport.h"
#include "IoView.h"
#include "ReportPrinter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// The report's file beside the project, named after it.
QString ReportFileFor(const QString& projectPath, const char* extension) {
    // An unsaved project has no path, so the suggested name has no folder.
    if (projectPath.isEmpty()) {
        return QString("IoReport.") + extension;
    }
    const QFileInfo project(projectPath);
    // completeBaseName drops only the last suffix, so "plant.v2.rio" gives
    // "plant.v2-IoReport.html" in the project's folder.
    return project.dir().filePath(project.completeBaseName() + "-IoReport." + extension);
}

// A wide table reads best across the page.
void LayOutReportPage(QPagedPaintDevice& device) {
    // A4 landscape with 12 mm margins on every side, used for both the printer and the PDF.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
}
} // namespace

bool ReportCommands::Run(unsigned commandId) {
    switch (commandId) {
    case Cmd::ExportReport:
        ExportReport();
        return true;
    case Cmd::PrintReport:
        PrintReport();
        return true;
    case Cmd::PrintReportPdf:
        PrintReportToPdf();
        return true;
    case Cmd::FindAddress:
        FindAddress();
        return true;
    default:
        // Any other command id is not handled here and reports false.
        return false;
    }
}

// As the alias export dialog starts: prefix "RIO_", the module's name as tag.
AliasNaming ReportCommands::ReportNaming() const {
    return AliasNaming{"RIO_", context_.App.Module.ModuleDisplayName};
}

IoReport ReportCommands::Report() {
    AppContext& app = context_.App;
    return BuildIoReport(context_.Doc.Model(), ReportNaming(), app.TemplatesDir(), app.Templates(),
                         app.MessageBoxes());
}

void ReportCommands::ExportReport() {
    AppContext& app = context_.App;
    const QString path = app.Files().SaveFileName(
        "Export Report", "I/O Report (*.html *.htm);;I/O Report for spreadsheets (*.csv)",
        ReportFileFor(context_.Doc.PathName(), "html"), "html");
    if (path.isEmpty()) {
        return;
    }
    const std::string file = QFile::encodeName(path).toStdString();
    ReportFormat format = ReportFormat::Html;
    ReportFormatOfFile(file, format); // any other name gets the page
    ExportIoReport(context_.Doc.Model(), file, format, ReportNaming(), app.TemplatesDir(),
                   app.Templates(), app.MessageBoxes());
}

void ReportCommands::PrintReport() {
    QPrinter printer(QPrinter::HighResolution);
    LayOutReportPage(printer);
    QPrintDialog dialog(&printer, &context_.Window);
    dialog.setWindowTitle("Print Report");
    if (context_.App.RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // A failure is reported both when PrintIoReport returns false and when the printer is left in
    // its error state after painting.
    if (!PrintIoReport(Report(), printer) || printer.printerState() == QPrinter::Error) {
        context_.App.MessageBoxes().Ask("Unable to print the I/O report", "Print Report",
                                        MsgButtons::Ok, MsgIcon::Stop);
    }
}

// Drawn into memory first and then written as the project is, so that a
// file that cannot be written is said and an older one is left whole.
void ReportCommands::PrintReportToPdf() {
    const QString path =
        context_.App.Files().SaveFileName("Print Report to PDF", "PDF Files (*.pdf)",
                                          ReportFileFor(context_.Doc.PathName(), "pdf"), "pdf");
    if (path.isEmpty()) {
        return;
    }
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle("I/O Report");
        writer.setCreator("Corvane");
        LayOutReportPage(writer);
        PrintIoReport(Report(), writer);
    }
    // WriteFileAtomically returns an empty string on success and otherwise the text shown in the
    // box.
    const std::string error = WriteFileAtomically(
        QFile::encodeName(path).toStdString(),
        std::string_view(pdf.data().constData(), static_cast<std::size_t>(pdf.data().size())));
    if (!error.empty()) {
        context_.App.MessageBoxes().Ask(error, "Print Report to PDF", MsgButtons::Ok,
                                        MsgIcon::Stop);
    }
}

// Names what holds the word, and makes its item the tree's current one.
void ReportCommands::FindAddress() {
    AppContext& app = context_.App;
    FindAddressDialog dialog(findAddress_, app.MessageBoxes(), &context_.Window);
    if (app.RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // The values are kept before the lookup, so the next Find Address opens with them.
    findAddress_ = dialog.Values();
    const WordDescription found =
        DescribeWord(context_.Doc.Model(), findAddress_.Read, ReportNaming(), app.TemplatesDir(),
                     app.Templates(), app.MessageBoxes());
    // Only a word with an owner has a range to select; for any other word the tree's current item
    // stays.
    if (found.Owner.Use == WordUse::Owned) {
        tree_.MakeCurrent(ItemIdOf(found.Owner.Range));
    }
    std::string text = found.Text;
    text.pop_back(); // the box needs no line end after its last line
    app.MessageBoxes().Ask(text, FindAddressDlgTitle, MsgButtons::Ok, MsgIcon::Information);
}
