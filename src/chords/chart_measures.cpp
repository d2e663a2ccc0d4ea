// Reading a whole chart with the playback's own scanner over a fixed text.
#include "chords/chart_measures.h"

namespace vamplet {

namespace {

// A chart that nothing highlights: the text only.
class FixedChart : public ChartView {
 public:
  explicit FixedChart(const Text& text) : text_(text) {}
  const Text& ChartText() const override { return text_; }
  int32_t SelStart() const override { return 0; }
  int32_t SelLength() const override { return 0; }
  void SelectChart(int32_t, int32_t) override {}
  void FocusChart() override {}

 private:
  const Text& text_;
};

}  // namespace

void ReadEveryMeasure(const Text& chart, bool slashChords,
                      const std::function<void(const Measure&)>& visit) {
  static const ChordTypeTable kTypes;
  FixedChart view(chart);
  ChartScanner scanner(view, kTypes);
  scanner.SetReadsSlashChords(slashChords);
  scanner.NextChartLine();
  while (true) {
    const Measure measure = scanner.SeekMeasure();
    if (scanner.MeasuresRead() == 0) return;
    visit(measure);
  }
}

bool HasMeasure(const Text& chart) {
  bool found = false;
  ReadEveryMeasure(chart, false, [&found](const Measure&) { found = true; });
  return found;
}

}  // namespace vamplet
