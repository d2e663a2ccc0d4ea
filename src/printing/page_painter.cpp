// QPainter over the page model: points to the device's pixels, fonts from the style table.
#include "printing/page_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "interchange/page_model.h"

namespace vamplet {

namespace {

constexpr double kSmallestFont = 4;

QFont FontOf(const TextRun& run, double size) {
  const RunFont style = FontOfStyle(run.style);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(size);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  return font;
}

void PaintRun(QPainter& painter, QPagedPaintDevice& device, const TextRun& run, double scale) {
  const QString text = QString::fromStdU32String(run.text);
  QFont font = FontOf(run, run.size);
  double advance = QFontMetricsF(font, &device).horizontalAdvance(text);
  const double room = run.width * scale;
  if (room > 0 && advance > room) {
    font.setPointSizeF(std::max(kSmallestFont, run.size * room / advance * 0.98));
    advance = QFontMetricsF(font, &device).horizontalAdvance(text);
  }
  painter.setFont(font);
  const double x = run.x * scale - (run.rightAligned ? advance : 0);
  painter.drawText(QPointF(x, run.y * scale), text);
}

}  // namespace

void PaintPages(const PageModel& model, QPagedPaintDevice& device) {
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  // The model is in points; the device counts its own pixels.
  const double scale = device.logicalDpiX() / 72.0;
  for (size_t i = 0; i < model.pages.size(); ++i) {
    if (i > 0) device.newPage();
    const Page& page = model.pages[i];
    for (const RuleLine& line : page.lines) {
      painter.setPen(QPen(Qt::black, line.thickness * scale));
      painter.drawLine(QPointF(line.x1 * scale, line.y1 * scale),
                       QPointF(line.x2 * scale, line.y2 * scale));
    }
    painter.setPen(Qt::black);
    for (const TextRun& run : page.runs) PaintRun(painter, device, run, scale);
  }
}

}  // namespace vamplet
