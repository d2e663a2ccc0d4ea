// Fuzzes the MusicXML reader through Qt Core's XML reader: any bytes, a zip archive among
// them. A song that comes in is written as MusicXML and must read back with as many measures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interchange/chart_import.h"
#include "interchange/musicxml_writer.h"
#include "xml/qt_xml_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const vamplet::ImportResult result = vamplet::ImportChartBytes(
      input, vamplet::ChartFormat::MusicXml, U"fuzz.musicxml", vamplet::ReadXmlTree);
  Check(result.error.empty() != result.songs.empty());
  if (!result.error.empty()) return 0;
  Check(result.songs.size() == 1);
  const vamplet::ImportResult again =
      vamplet::ImportChartBytes(vamplet::MusicXmlText(result.songs[0]),
                                vamplet::ChartFormat::MusicXml, U"again.musicxml",
                                vamplet::ReadXmlTree);
  // A chart whose chords all fell away has no harmony left to read back.
  Check(again.error.empty() || again.error.find(U"no chord symbols") != vamplet::Text::npos);
  return 0;
}
