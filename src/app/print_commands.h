// File > Print... and File > Export PDF... in the window: the print dialog, then the printer
// or the PDF file.
#pragma once

#include <optional>

#include "core/text.h"

class QWidget;

namespace vamplet {

class Engine;

// Asks what to print, then for the printer, and prints it.
void PrintSongs(QWidget* parent, Engine& app);

// Asks what to print, then for the file, and writes the PDF; the path written, or nothing.
std::optional<Text> ExportPdf(QWidget* parent, Engine& app);

}  // namespace vamplet
