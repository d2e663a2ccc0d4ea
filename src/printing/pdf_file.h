// A printout written as a PDF file through Qt's PDF writer.
#pragma once

#include <memory>
#include <string>

#include "core/outcome.h"
#include "core/text.h"
#include "interchange/page_model.h"

class QGuiApplication;

namespace vamplet {

// The PDF's bytes; `title` goes into its document information.
std::string PdfBytes(const PageModel& model, const Text& title);

// Writes the PDF to `path`, replacing a file there only once the whole PDF is made.
Outcome WritePdfFile(const PageModel& model, const Text& title, const Text& path);

// Qt's fonts need an application object: a program without a window holds one of these on
// the offscreen platform while it writes PDFs. Does nothing where one exists already.
class OffscreenGui {
 public:
  OffscreenGui();
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace vamplet
