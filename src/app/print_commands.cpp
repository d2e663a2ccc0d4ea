// The print commands: the core lays the pages out, Qt's printer and PDF writer paint them.
#include "app/print_commands.h"

#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "app/print_dialog.h"
#include "app/qt_text.h"
#include "engine/engine.h"
#include "interchange/printout.h"
#include "printing/page_painter.h"
#include "printing/pdf_file.h"

namespace vamplet {

namespace {

std::optional<PrintRequest> AskRequest(QWidget* parent, const Engine& app, const QString& title) {
  return PrintDialog::Ask(parent, app.songs(), app.setList(), app.preferences().transpose, title);
}

}  // namespace

void PrintSongs(QWidget* parent, Engine& app) {
  const std::optional<PrintRequest> request = AskRequest(parent, app, QStringLiteral("Print"));
  if (!request) return;
  const PageModel pages = LayoutPrintout(app.songs(), app.setList(), *request);
  if (pages.pages.empty()) {
    QMessageBox::information(parent, ToQString(kAppCaption), ToQString(NothingToPrint(*request)));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  // The pages keep their own margins, measured from the paper's edge.
  printer.setFullPage(true);
  printer.setPageSize(
      QPageSize(request->options.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
  printer.setDocName(QStringLiteral("Vamplet songs"));
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  PaintPages(pages, printer);
}

std::optional<Text> ExportPdf(QWidget* parent, Engine& app) {
  const std::optional<PrintRequest> request = AskRequest(parent, app, QStringLiteral("Export PDF"));
  if (!request) return std::nullopt;
  std::optional<Text> written;
  app.EditSongs([&app, &written, &request](SongCollection& songs) {
    app.ChangePreferences([&](Preferences& preferences) {
      written = ExportPdfCommand(songs, app.setList(), preferences.importExportFolder, *request,
                                 [](const PageModel& pages, const Text& path) {
                                   return WritePdfFile(pages, U"Vamplet songs", path);
                                 });
    });
  });
  return written;
}

}  // namespace vamplet
