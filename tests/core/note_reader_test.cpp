// The note reader: where the chart's and the imports' spellings agree and where they part.
#include "chords/note_reader.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace vamplet {
namespace {

TEST(NoteReaderTest, ChartAndImportedSpellings) {
  struct Case {
    const char* text;
    size_t pos;
    Note chart;
    Note imported;
  } cases[] = {
      {"C", 0, {0, 0, 1}, {0, 0, 1}},
      {"F#m", 0, {6, 1, 2}, {6, 1, 2}},
      {"Bb7", 0, {10, -1, 2}, {10, -1, 2}},
      {"Cb", 0, {11, -1, 2}, {11, -1, 2}},
      {"B#", 0, {0, 1, 2}, {0, 1, 2}},
      // A chart reads any case and takes "B" after the letter as a flat.
      {"am", 0, {9, 0, 1}, {}},
      {"EB", 0, {3, -1, 2}, {4, 0, 1}},
      // Imports know H and the music signs.
      {"H7", 0, {}, {11, 0, 1}},
      {"Hb", 0, {}, {10, -1, 2}},
      {"F\u266f", 0, {5, 0, 1}, {6, 1, 2}},
      {"E\u266d", 0, {4, 0, 1}, {3, -1, 2}},
      // The position counts; what is no letter, or lies beyond the text, is no note.
      {"C/G#", 2, {8, 1, 2}, {8, 1, 2}},
      {"#C", 0, {}, {}},
      {"x", 0, {}, {}},
      {"C", 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Text text = FromUtf8(c.text);
    for (const auto& [spelling, expected] :
         {std::pair{NoteSpelling::Chart, c.chart}, std::pair{NoteSpelling::Imported, c.imported}}) {
      const Note note = ReadNote(text, c.pos, spelling);
      EXPECT_EQ(note.pitch, expected.pitch);
      EXPECT_EQ(note.accidental, expected.accidental);
      EXPECT_EQ(note.length, expected.length);
    }
  }
}

}  // namespace
}  // namespace vamplet
