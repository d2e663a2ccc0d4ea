// QPdfWriter into memory, then one safe replace of the file.
#include "printing/pdf_file.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>

#include "core/safe_file.h"
#include "printing/page_painter.h"

namespace vamplet {

std::string PdfBytes(const PageModel& model, const Text& title) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Vamplet"));
    writer.setTitle(QString::fromStdU32String(title));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QSizeF(model.paper.width, model.paper.height), QPageSize::Point,
                                 QString(), QPageSize::FuzzyMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PaintPages(model, writer);
  }
  return buffer.data().toStdString();
}

Outcome WritePdfFile(const PageModel& model, const Text& title, const Text& path) {
  return ReplaceFileBytes(path, PdfBytes(model, title));
}

namespace {

// Qt's notes about the desktop it does not have (no runtime folder, no display) are no
// concern of a command-line user; its errors still show.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

OffscreenGui::OffscreenGui() {
  if (QCoreApplication::instance() != nullptr) return;
  // For support: VAMPLET_DEBUG=1 leaves Qt's own messages on standard error.
  if (const char* debug = std::getenv("VAMPLET_DEBUG"); !debug || !*debug || *debug == '0')
    qInstallMessageHandler(QuietQtMessages);
  static int argc = 3;
  static char name[] = "vamplet";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  app_ = std::make_unique<QGuiApplication>(argc, argv);
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace vamplet
