// Tests of the chord voicing: the keys of every fingering.
#include "chords/voicing.h"

#include <gtest/gtest.h>

#include <string>

namespace vamplet {
namespace {

using Notes = std::array<int16_t, 5>;

class VoicingTest : public ::testing::Test {
 protected:
  ChordTypeTable types;
  Voicing voicing{types};
};

TEST_F(VoicingTest, KeysOfEachFingering) {
  enum { C = 0, Cs = 1, D = 2, E = 4, F = 5, Fs = 6, G = 7, A = 9, B = 11 };
  struct Case {
    int fingering;
    int16_t root;
    int16_t type;
    Notes notes;
  } cases[] = {
      {0, C, 0, {36, 40, 43, -1, -1}},   {0, G, 19, {43, 47, 50, 53, -1}},
      {0, B, 5, {47, 51, 54, 58, 49}},   {0, C, 30, {36, 36, 36, -1, -1}},
      {1, G, 19, {43, 47, -1, 53, -1}},  {1, C, 2, {36, 40, -1, 47, -1}},
      {1, C, 10, {36, 39, -1, 46, -1}},  {1, C, 15, {36, 39, -1, 47, -1}},
      {1, C, 1, {36, 40, 43, -1, -1}},   {1, C, 22, {36, 40, 43, -1, -1}},
      {1, C, 11, {36, 39, 42, -1, -1}},  {2, G, 19, {43, 47, -1, 41, -1}},
      {2, A, 8, {45, 36, 40, -1, -1}},   {2, B, 5, {47, 39, 42, -1, -1}},
      {3, C, 19, {48, 47, -1, -1, -1}},  {3, C, 8, {48, 46, -1, -1, -1}},
      {3, C, 10, {48, 46, -1, -1, -1}},  {3, Cs, 8, {49, 47, -1, -1, -1}},
      {3, Cs, 19, {49, 48, -1, -1, -1}}, {3, D, 19, {38, 36, -1, -1, -1}},
      {3, D, 8, {38, 37, -1, -1, -1}},   {3, E, 19, {40, 38, -1, -1, -1}},
      {3, F, 8, {41, 39, -1, -1, -1}},   {3, Fs, 8, {42, 40, -1, -1, -1}},
      {3, C, 2, {48, 47, -1, -1, -1}},   {3, C, 1, {48, -1, -1, -1, -1}},
      {3, B, 17, {47, -1, -1, -1, -1}},  {4, C, 2, {48, 47, -1, -1, -1}},
      {4, C, 15, {48, 47, -1, -1, -1}},  {4, C, 28, {48, 47, -1, -1, -1}},
      {4, C, 8, {48, 51, -1, -1, -1}},   {4, C, 19, {48, 46, -1, -1, -1}},
      {4, C, 18, {48, 46, -1, -1, -1}},  {4, C, 17, {48, 54, -1, -1, -1}},
      {4, C, 7, {48, -1, -1, -1, -1}},   {4, D, 19, {38, 36, -1, -1, -1}},
      {4, Cs, 17, {49, 55, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "fingering " << c.fingering << " root " << c.root << " type " << c.type);
    EXPECT_EQ(voicing.Notes({.root = c.root, .type = c.type}, static_cast<Fingering>(c.fingering)),
              c.notes);
  }
}

// Every chord stays on the on-screen keys and sounds at least its root's key.
TEST_F(VoicingTest, EveryChordStaysInRange) {
  const int16_t lowest[] = {36, 36, 36, 36, 36};
  const int16_t highest[] = {58, 58, 47, 49, 55};
  for (int16_t f = 0; f <= 4; ++f) {
    for (int16_t root = 0; root <= 11; ++root) {
      for (int16_t type = 0; type < kChordTypeCount; ++type) {
        SCOPED_TRACE(::testing::Message() << f << "/" << root << "/" << type);
        const Notes notes = voicing.Notes({.root = root, .type = type}, static_cast<Fingering>(f));
        ASSERT_GE(notes[0], 0);
        for (const int16_t note : notes) {
          if (note < 0) continue;
          EXPECT_GE(note, lowest[f]);
          EXPECT_LE(note, highest[f]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vamplet
