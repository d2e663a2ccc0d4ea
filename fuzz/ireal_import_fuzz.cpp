// Fuzzes the iReal Pro link reader: the input follows "irealbook://", or, when its first byte
// is odd, "irealb://" with a scrambled progression, so every run reaches the link fields, the
// unscrambling and the progression.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "interchange/chart_import.h"
#include "interchange/chordpro_writer.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const bool scrambled = size > 0 && (data[0] & 1) != 0;
  // Title=composer==style=key==progression: the shared form's fields before the progression.
  const std::string link =
      scrambled ? "irealb://T=C==S=K==1r34LbKcu7" + input.substr(1) : "irealbook://" + input;
  const vamplet::ImportResult result =
      vamplet::ImportChartBytes(link, vamplet::ChartFormat::IRealLinks, U"fuzz.html");
  Check(result.error.empty() != result.songs.empty());
  if (!result.error.empty()) return 0;
  const std::string written = vamplet::ToUtf8(vamplet::ChordProText(result.songs));
  const vamplet::ImportResult again =
      vamplet::ImportChartBytes(written, vamplet::ChartFormat::ChordPro, U"again.cho");
  Check(again.error.empty());
  Check(again.songs.size() == result.songs.size());
  return 0;
}
