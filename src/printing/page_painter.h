// Painting a laid-out printout with Qt: on a PDF writer or a printer.
#pragma once

#include "interchange/page_model.h"

class QPagedPaintDevice;

namespace vamplet {

// Paints every page of `model` on `device`, which prints the whole paper (no margins of its
// own: the model keeps them), a new page before each but the first. A text wider than the
// room its run has is drawn in a smaller font, never cut.
void PaintPages(const PageModel& model, QPagedPaintDevice& device);

}  // namespace vamplet
