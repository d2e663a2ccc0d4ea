// The status bar's sentences and the chart's underlines.
#include "app/chart_notices.h"

#include <utility>
#include <vector>

#include "app/qt_text.h"
#include "chords/unknown_chords.h"

namespace vamplet {

ChartNotices::ChartNotices(QStatusBar& bar, SongWindow& chart) : bar_(bar), chart_(chart) {
  Sections = new QLabel(&bar);
  Sections->setObjectName(QStringLiteral("Sections"));
  Sections->setAccessibleName(QStringLiteral("Keyboard section"));
  Sections->setToolTip(QStringLiteral("The keyboard's section playing, and the one it takes next"));
  bar.addPermanentWidget(Sections);
  Sections->hide();
}

void ChartNotices::ChartChanged(const Text& chart, bool slashChords) {
  const std::vector<UnknownChord> unknown = FindUnknownChords(chart, slashChords);
  std::vector<std::pair<int32_t, int32_t>> underlined;
  for (const UnknownChord& chord : unknown)
    if (chord.typeAt >= 0)
      underlined.emplace_back(chord.typeAt, static_cast<int32_t>(chord.type.size()));
  chart_.Underline(underlined);

  const QString notice = unknown.empty() ? QString() : ToQString(UnknownChordNotice(unknown[0]));
  if (notice == chordNotice_) return;
  if (!notice.isEmpty())
    bar_.showMessage(notice);
  else if (bar_.currentMessage() == chordNotice_)
    bar_.clearMessage();
  chordNotice_ = notice;
}

void ChartNotices::Tell(const Text& notice) { bar_.showMessage(ToQString(notice)); }

void ChartNotices::ShowSections(const Text& sections) {
  Sections->setText(ToQString(sections));
  Sections->setVisible(!sections.empty());
}

}  // namespace vamplet
