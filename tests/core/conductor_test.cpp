// The keyboard conductor: message bytes, and when each section and chord message goes out
// during a performance on the virtual clock.
#include "conductor/conductor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "conductor/chord_messages.h"
#include "conductor/keyboard_profiles.h"
#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "player/play_recorder.h"
#include "player/virtual_clock.h"
#include "remote/remote_action.h"
#include "fakes/timed_song.h"

namespace vamplet {
namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

TEST(ChordMessagesTest, RootBytesSpellTheChartsAccidental) {
  struct Case {
    int16_t pitch;
    int8_t accidental;
    uint8_t byte;
  } cases[] = {
      {0, 0, 0x31},
      {2, 0, 0x32},
      {4, 0, 0x33},
      {5, 0, 0x34},
      {7, 0, 0x35},
      {9, 0, 0x36},
      {11, 0, 0x37},
      {1, 1, 0x41},
      {1, -1, 0x22},
      {3, 1, 0x42},
      {3, -1, 0x23},
      {6, 1, 0x44},
      {6, -1, 0x25},
      {8, 1, 0x45},
      {8, -1, 0x26},
      {10, 1, 0x46},
      {10, -1, 0x27},
      {11, -1, 0x21},  // Cb
      {5, 1, 0x43},    // E#
      {4, -1, 0x24},   // Fb
      {0, 1, 0x47},    // B#
      // Black keys written without an accidental (a chord carried over) read C#, Eb, F#, Ab, Bb.
      {1, 0, 0x41},
      {3, 0, 0x23},
      {6, 0, 0x44},
      {8, 0, 0x26},
      {10, 0, 0x27},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpelledRootByte(c.pitch, c.accidental), c.byte)
        << "pitch " << c.pitch << " accidental " << int{c.accidental};
  }
}

TEST(ChordMessagesTest, ChordControlCarriesEveryTypeAndTheOnBass) {
  for (int16_t type = 0; type < kChordTypeCount; ++type) {
    SpelledChord chord;
    chord.root = 9;
    chord.type = type;
    EXPECT_EQ(ChordControlMessage(chord),
              (Bytes{0xF0, 0x43, 0x7E, 0x02, 0x36, static_cast<uint8_t>(type), 0x7F, 0x7F, 0xF7}))
        << "type " << type;
  }
  SpelledChord slash;  // Ab/Eb
  slash.root = 8;
  slash.accidental = -1;
  slash.bass = 3;
  slash.bassAccidental = -1;
  EXPECT_EQ(ChordControlMessage(slash),
            (Bytes{0xF0, 0x43, 0x7E, 0x02, 0x26, 0x00, 0x23, 0x7F, 0xF7}));
}

TEST(KeyboardProfilesTest, CueMessagesOfEachProfile) {
  using K = KeyboardProfile;
  struct Case {
    K profile;
    Cue cue;
    std::vector<Bytes> messages;
  } cases[] = {
      {K::Generic, Cue::MainA, {}},
      {K::Yamaha, Cue::Intro1, {{0xF0, 0x43, 0x7E, 0x00, 0x00, 0x7F, 0xF7}}},
      {K::Yamaha, Cue::Intro3, {{0xF0, 0x43, 0x7E, 0x00, 0x02, 0x7F, 0xF7}}},
      {K::Yamaha, Cue::MainD, {{0xF0, 0x43, 0x7E, 0x00, 0x0B, 0x7F, 0xF7}}},
      {K::Yamaha, Cue::FillIntoC, {{0xF0, 0x43, 0x7E, 0x00, 0x12, 0x7F, 0xF7}}},
      {K::Yamaha, Cue::Break, {{0xF0, 0x43, 0x7E, 0x00, 0x18, 0x7F, 0xF7}}},
      {K::Yamaha, Cue::Ending2, {{0xF0, 0x43, 0x7E, 0x00, 0x21, 0x7F, 0xF7}}},
      {K::Yamaha, Cue::Intro4, {{0xF0, 0x43, 0x7E, 0x00, 0x03, 0x7F, 0xF7}}},
      {K::Yamaha, Cue::Ending4, {{0xF0, 0x43, 0x7E, 0x00, 0x23, 0x7F, 0xF7}}},
      {K::Korg, Cue::Intro4, {}},  // no fourth intro or ending in the Pa's list
      {K::Korg, Cue::Ending4, {}},
      {K::Korg, Cue::Intro1, {{0xCF, 80}}},
      {K::Korg, Cue::MainB, {{0xCF, 84}}},
      {K::Korg, Cue::FillIntoD, {{0xCF, 87}}},
      {K::Korg, Cue::Break, {{0xCF, 89}}},
      {K::Korg, Cue::Ending3, {{0xCF, 92}}},
      {K::Ketron,
       Cue::MainB,
       {{0xF0, 0x26, 0x79, 0x05, 0x00, 0x04, 0x7F, 0xF7},
        {0xF0, 0x26, 0x79, 0x05, 0x00, 0x04, 0x00, 0xF7}}},
      {K::Ketron, Cue::Intro1, {}},  // no published code: nothing is sent
      {K::Ketron, Cue::FillIntoA, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CueMessages(c.profile, c.cue, 15), c.messages)
        << ProfileName(c.profile) << " cue " << static_cast<int>(c.cue);
  }
  for (const KeyboardProfile profile : kProfiles)
    EXPECT_EQ(ProfileNamed(ProfileName(profile)), profile);
  EXPECT_EQ(ProfileNamed("casio"), std::nullopt);
}

Text Crlf(std::string_view utf8) {
  Text out;
  for (char32_t c : FromUtf8(utf8)) {
    if (c == U'\n') out.push_back(U'\r');
    out.push_back(c);
  }
  return out;
}

// A performance recorded on the virtual clock. Two beats a measure at 125 beats a minute:
// a clock is 20 ms, a measure 960 ms.
struct Rig {
  explicit Rig(std::string_view chart, const std::string& keyboard) : recorder(clock, Crlf(chart)) {
    engine.ChangeSettings([](Settings& settings) {
      settings.Intro = false;
      settings.Fill = false;
      settings.Repeat = false;
      settings.ChordPort = 1;
    });
    engine.ChangePreferences([&](Preferences& preferences) { preferences.keyboard = keyboard; });
    engine.HoldOnly(test::TimedSong(2, 125));
    engine.OpenPorts();
  }
  Lines Play(int32_t selStart = 0, int32_t selLength = 0) {
    recorder.SelectChart(selStart, selLength);
    recorder.Clear();
    engine.TogglePlay();
    return recorder.Lines();
  }
  int32_t At(std::string_view needle) const {
    return static_cast<int32_t>(recorder.ChartText().find(FromUtf8(needle)));
  }

  VirtualClock clock;
  PlayRecorder recorder;
  HeadlessSeams headless;
  Engine engine{headless.For(recorder, recorder, clock, recorder)};
};

std::string Kind(const std::string& line) { return line.substr(line.find(' ') + 1); }

// The lines a keyboard profile adds, with Start and Stop to place them.
Lines Cues(const Lines& lines) {
  Lines out;
  for (const std::string& line : lines) {
    const std::string kind = Kind(line);
    if (kind == "chord FA" || kind == "chord FC" || kind.starts_with("chord F0 43 7E 00") ||
        kind.starts_with("chord CF") || kind.starts_with("chord F0 26"))
      out.push_back(line);
  }
  return out;
}

constexpr std::string_view kSections = ".{Intro}C|{Main B}F|G{Fill}|{Ending}C|\n";

TEST(ConductorTest, WhenEachSectionMessageGoesOut) {
  struct Case {
    const char* name;
    std::string_view chart;
    std::string keyboard;
    std::string_view from;  // the selection starts there ("" the chart's start)
    std::string_view to;    // and ends there ("" the caret alone)
    Lines cues;
  };
  const std::vector<Case> cases = {
      {"first measure before Start, then two clocks before each bar line; the fill after its "
       "measure's first clock",
       kSections,
       "yamaha",
       "",
       "",
       {"0.000 chord F0 43 7E 00 00 7F F7", "0.000 chord FA", "920.000 chord F0 43 7E 00 09 7F F7",
        "1920.000 chord F0 43 7E 00 11 7F F7",  // fill into Main B
        "2840.000 chord F0 43 7E 00 20 7F F7", "3820.000 chord FC"}},
      {"a range from mid-chart starts with the main marked before it",
       kSections,
       "yamaha",
       "G{",
       "",
       {"0.000 chord F0 43 7E 00 09 7F F7", "0.000 chord FA", "0.000 chord F0 43 7E 00 11 7F F7",
        "920.000 chord F0 43 7E 00 20 7F F7", "1900.000 chord FC"}},
      {"a selection sends only the markers of its measures",
       kSections,
       "yamaha",
       "{Main",
       "G{",
       {"0.000 chord F0 43 7E 00 09 7F F7", "0.000 chord FA", "960.000 chord F0 43 7E 00 11 7F F7",
        "1880.000 chord FC"}},  // a range's last beat has 23 clocks
      {"Korg: program changes on the control channel",
       kSections,
       "korg",
       "",
       "",
       {"0.000 chord CF 50", "0.000 chord FA", "920.000 chord CF 54", "1920.000 chord CF 57",
        "2840.000 chord CF 5A", "3820.000 chord FC"}},
      {"Ketron: the footswitch pressed and released; unsourced sections send nothing",
       ".{Intro}C|{Main B}F|{Main C}G|\n",
       "ketron",
       "",
       "",
       {"0.000 chord FA", "920.000 chord F0 26 79 05 00 04 7F F7",
        "920.000 chord F0 26 79 05 00 04 00 F7", "2860.000 chord FC"}},
      {"Generic sends no section message",
       kSections,
       "generic",
       "",
       "",
       {"0.000 chord FA", "3820.000 chord FC"}},
  };
  for (const Case& c : cases) {
    Rig rig(c.chart, c.keyboard);
    const int32_t from = c.from.empty() ? 0 : rig.At(c.from);
    const int32_t length = c.to.empty() ? 0 : rig.At(c.to) + 1 - from;
    EXPECT_EQ(Cues(rig.Play(from, length)), c.cues) << c.name;
  }
}

TEST(ConductorTest, RepeatStartsEachPassWithItsFirstSection) {
  Rig rig(kSections, "yamaha");
  rig.engine.ChangeSettings([&](Settings& settings) { settings.Repeat = true; });
  rig.clock.StopAt(2500, [&rig] { rig.engine.TogglePlay(); });
  const int32_t from = rig.At("{Intro");
  const Lines cues = Cues(rig.Play(from, rig.At("F|") + 1 - from));
  const Lines expected = {
      "0.000 chord F0 43 7E 00 00 7F F7",
      "0.000 chord FA",
      "920.000 chord F0 43 7E 00 09 7F F7",
      "1880.000 chord FC",
      "1880.000 chord F0 43 7E 00 00 7F F7",
      "1880.000 chord FA",
      "2500.000 chord FC",
  };
  EXPECT_EQ(cues, expected);
}

TEST(ConductorTest, StopDuringTheIntroSendsNothingMoreAndTheNextPlayStartsItAgain) {
  Rig rig(".{Intro}C|{Fill}F|{Main B}G|\n", "yamaha");
  // Stopped after the fill's measure was read and before its first clock: the fill is dropped.
  rig.clock.StopAt(930, [&rig] { rig.engine.TogglePlay(); });
  EXPECT_EQ(Cues(rig.Play()),
            (Lines{"0.000 chord F0 43 7E 00 00 7F F7", "0.000 chord FA", "930.000 chord FC"}));
  rig.clock.StopAt(1500, [&rig] { rig.engine.TogglePlay(); });
  EXPECT_EQ(Cues(rig.Play()),
            (Lines{"930.000 chord F0 43 7E 00 00 7F F7", "930.000 chord FA", "1500.000 chord FC"}));
}

TEST(ConductorTest, GenericPlaysAMarkedChartAsAnUnmarkedOne) {
  const auto chords = [](std::string_view chart) {
    Rig rig(chart, "generic");
    Lines out;
    for (const std::string& line : rig.Play())
      if (Kind(line).starts_with("chord") || Kind(line).starts_with("keys")) out.push_back(line);
    return out;
  };
  EXPECT_EQ(chords(".{Intro}C|{Main B}F/A|G{Fill}|{Ending}C|\n"), chords(".C|F/A|G|C|\n"));
}

// The chord lines of a performance: notes and system exclusive messages, and the keys marked.
Lines ChordLines(const Lines& lines) {
  Lines out;
  for (const std::string& line : lines) {
    const std::string kind = Kind(line);
    if ((kind.starts_with("chord") && kind != "chord F8" && kind != "chord FA" &&
         kind != "chord FC") ||
        (kind.starts_with("keys") && kind != "keys -"))
      out.push_back(line);
  }
  return out;
}

TEST(ConductorTest, ExactChordsGoOutAsTheProfilesChordMessage) {
  constexpr std::string_view kChart = ".C#m7|Db/F|Am7/g|\n";
  struct Case {
    const char* name;
    std::string keyboard;
    bool exact;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"Yamaha: the chord control message with the chart's spelling and on-bass",
       "yamaha",
       true,
       {"0.000 chord F0 43 7E 02 41 0A 7F 7F F7", "0.000 keys 37,40,44,47",
        "940.000 chord F0 43 7E 02 22 00 34 7F F7", "940.000 keys 37,41,44",
        "1900.000 chord F0 43 7E 02 36 0A 35 7F F7", "1900.000 keys 45,48,52,55"}},
      {"Korg: the full voicing on the chord channel, the on-bass below it",
       "korg",
       true,
       {"0.000 chord 9E 25 64",    "0.000 chord 9E 28 64",    "0.000 chord 9E 2C 64",
        "0.000 chord 9E 2F 64",    "0.000 keys 37,40,44,47",  "940.000 chord 8E 25 64",
        "940.000 chord 8E 28 64",  "940.000 chord 8E 2C 64",  "940.000 chord 8E 2F 64",
        "940.000 chord 9E 1D 64",  "940.000 chord 9E 25 64",  "940.000 chord 9E 29 64",
        "940.000 chord 9E 2C 64",  "940.000 keys 37,41,44",   "1900.000 chord 8E 1D 64",
        "1900.000 chord 8E 25 64", "1900.000 chord 8E 29 64", "1900.000 chord 8E 2C 64",
        "1900.000 chord 9E 1F 64", "1900.000 chord 9E 2D 64", "1900.000 chord 9E 30 64",
        "1900.000 chord 9E 34 64", "1900.000 chord 9E 37 64", "1900.000 keys 45,48,52,55",
        "2860.000 chord 8E 1F 64", "2860.000 chord 8E 2D 64", "2860.000 chord 8E 30 64",
        "2860.000 chord 8E 34 64", "2860.000 chord 8E 37 64"}},
      {"the fingering modes keep today's reading of a slash chord (Am7/g plays A)",
       "yamaha",
       false,
       {"0.000 chord 90 25 64",    "0.000 chord 90 28 64",    "0.000 chord 90 2C 64",
        "0.000 chord 90 2F 64",    "0.000 keys 37,40,44,47",  "940.000 chord 80 25 64",
        "940.000 chord 80 28 64",  "940.000 chord 80 2C 64",  "940.000 chord 80 2F 64",
        "940.000 chord 90 25 64",  "940.000 chord 90 29 64",  "940.000 chord 90 2C 64",
        "940.000 keys 37,41,44",   "1900.000 chord 80 25 64", "1900.000 chord 80 29 64",
        "1900.000 chord 80 2C 64", "1900.000 chord 90 2D 64", "1900.000 chord 90 31 64",
        "1900.000 chord 90 34 64", "1900.000 keys 45,49,52",  "2860.000 chord 80 2D 64",
        "2860.000 chord 80 31 64", "2860.000 chord 80 34 64"}},
  };
  for (const Case& c : cases) {
    Rig rig(kChart, c.keyboard);
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.exactChords = c.exact; });
    EXPECT_EQ(ChordLines(rig.Play()), c.lines) << c.name;
  }
}

TEST(ConductorTest, ASysExTheChordPortRefusesIsReportedAfterTheSong) {
  struct RefusingRecorder : PlayRecorder {
    using PlayRecorder::PlayRecorder;
    MidiResult LongMsgAt(int32_t, const std::vector<uint8_t>&, double) override {
      return MidiResult::NotReady;
    }
  };
  VirtualClock clock;
  RefusingRecorder recorder(clock, Crlf(".{Main A}C|\n"));
  HeadlessSeams headless;
  Engine engine(headless.For(recorder, recorder, clock, recorder));
  engine.ChangePreferences([&](Preferences& preferences) { preferences.keyboard = "yamaha"; });
  engine.ChangeSettings([&](Settings& settings) { settings.ChordPort = 1; });
  engine.HoldOnly(test::TimedSong(2, 125));
  engine.OpenPorts();
  engine.TogglePlay();
  ASSERT_EQ(headless.dialogs.messages.size(), 1u);
  EXPECT_NE(headless.dialogs.messages[0].find(U"stopped taking messages"), Text::npos);
}

}  // namespace
}  // namespace vamplet

namespace vamplet {
namespace {

TEST(ConductorTest, ThePedalsNextSectionAndFillGoOutWithTheNextClock) {
  struct Case {
    RemoteAction action;
    std::string keyboard;
    Lines cues;
  } cases[] = {
      // At 500 ms, between the clocks of 500 and 520: Main B follows Main A, the fill leads
      // into Main A; the keyboard takes them at its next bar line and for this measure.
      {RemoteAction::NextSection,
       "yamaha",
       {"0.000 chord FA", "520.000 chord F0 43 7E 00 09 7F F7", "1900.000 chord FC"}},
      {RemoteAction::Fill,
       "yamaha",
       {"0.000 chord FA", "520.000 chord F0 43 7E 00 10 7F F7", "1900.000 chord FC"}},
      {RemoteAction::NextSection,
       "korg",
       {"0.000 chord FA", "520.000 chord CF 54", "1900.000 chord FC"}},
      // Generic knows no sections: nothing changes.
      {RemoteAction::NextSection, "generic", {"0.000 chord FA", "1900.000 chord FC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyboard + " " + InfoOf(c.action).id);
    Rig rig(".C|C|\n", c.keyboard);
    rig.clock.StopAt(500, [&] { EXPECT_TRUE(rig.engine.RunRemoteAction(c.action)); });
    EXPECT_EQ(Cues(rig.Play()), c.cues);
  }
  // With no song playing the request has nothing to go with and is dropped.
  Rig idle(".C|C|\n", "yamaha");
  idle.engine.RunRemoteAction(RemoteAction::NextSection);
  EXPECT_EQ(Cues(idle.Play()), (Lines{"0.000 chord FA", "1900.000 chord FC"}));
}

}  // namespace
}  // namespace vamplet
