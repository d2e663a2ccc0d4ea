// Fuzzes the chart scanner with the pass the player runs over an arbitrary chart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "chords/chart_scanner.h"
#include "chords/chart_view.h"
#include "chords/chord_types.h"

namespace {

// A chart box that checks every selection it is asked for against its text.
class CheckingView : public vamplet::ChartView {
 public:
  explicit CheckingView(vamplet::Text t) : text_(std::move(t)) {}
  const vamplet::Text& ChartText() const override { return text_; }
  int32_t SelStart() const override { return 0; }
  int32_t SelLength() const override { return 0; }
  void SelectChart(int32_t start, int32_t length) override {
    if (start < 0 || start > static_cast<int32_t>(text_.size()) || length < 0) std::abort();
  }
  void FocusChart() override {}

 private:
  vamplet::Text text_;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vamplet::Text chart =
      vamplet::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto length = static_cast<int32_t>(chart.size());
  static const vamplet::ChordTypeTable types;
  CheckingView view(chart);
  vamplet::ChartScanner scanner(view, types);

  scanner.BeginPass();
  Check(scanner.Position() >= 0 && scanner.Position() <= length);
  bool seek = false;
  do {
    const int32_t before = scanner.Position();
    seek = !seek;
    const vamplet::Measure measure = seek ? scanner.SeekMeasure() : scanner.ReadMeasure();
    Check(scanner.Position() >= before && scanner.Position() <= length);
    if (scanner.MeasuresRead() != 0) {
      Check(scanner.Position() > before);
      Check(measure.end == scanner.Position());
      Check(measure.start >= before && measure.start < measure.end);
      Check(chart[static_cast<size_t>(measure.end - 1)] == U'|');
    }
    for (const vamplet::SpelledChord& chord : measure.chords) {
      Check(chord.root >= -1 && chord.root <= 11);
      Check(chord.type >= 0 && chord.type < vamplet::kChordTypeCount);
    }
    Check(measure.lastChord.root >= -1 && measure.lastChord.root <= 11);
    Check(measure.lastChord.type >= 0 && measure.lastChord.type < vamplet::kChordTypeCount);
  } while (scanner.MeasuresRead() != 0);
  return 0;
}
