// What the status bar tells about the chart and the keyboard: chords whose type is unknown
// (underlined in the chart too), notices from Play, and the keyboard's sections.
#pragma once

#include <QLabel>
#include <QStatusBar>

#include "app/song_window.h"
#include "core/text.h"

namespace vamplet {

class ChartNotices {
 public:
  ChartNotices(QStatusBar& bar, SongWindow& chart);

  // After every change of the chart: underlines the unknown part of each chord of unknown
  // type and names the first in the status bar, or takes back what it said before.
  void ChartChanged(const Text& chart, bool slashChords);
  // A sentence to read once (a notice from Play); the next one replaces it.
  void Tell(const Text& notice);
  // The keyboard's sections, on the right of the status bar; hidden when empty.
  void ShowSections(const Text& sections);

  QLabel* Sections;

 private:
  QStatusBar& bar_;
  SongWindow& chart_;
  // The unknown-chord sentence shown, so that a later chart without one takes back only it.
  QString chordNotice_;
};

}  // namespace vamplet
