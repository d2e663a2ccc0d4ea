// QPdfWriter into memory, then one safe replace of the file.
#include "printing/pdf_file.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>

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

OffscreenGui::OffscreenGui() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 3;
  static char name[] = "vamplet";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  app_ = std::make_unique<QGuiApplication>(argc, argv);
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace vamplet
