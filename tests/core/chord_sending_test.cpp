// Chords as notes: the conductor sends a chord's keys on the chord channel, marks them and
// releases what it struck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conductor/conductor.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_key_markers.h"
#include "fakes/fake_midi_out_service.h"

namespace vamplet {
namespace {

using test::FakeKeyMarkers;
using test::MarkerCall;

uint32_t On(int note, int channel = 0) { return PackShortMsg(144 + channel, note, 100); }
uint32_t Off(int note, int channel = 0) { return PackShortMsg(128 + channel, note, 100); }

// A chord port that notes every message offered to it in the journal as well.
class JournalingPort : public test::FakeMidiOutService {
 public:
  explicit JournalingPort(std::vector<std::string>& journal) : journal_(journal) {}
  MidiResult ShortMsg(int32_t handle, uint32_t message) override {
    messages.push_back(message);
    journal_.push_back("send " + std::to_string(message));
    return FakeMidiOutService::ShortMsg(handle, message);
  }
  std::vector<uint32_t> messages;  // every message offered, taken or not

 private:
  std::vector<std::string>& journal_;
};

SpelledChord Chord(int16_t root, int16_t type) {
  SpelledChord chord;
  chord.root = root;
  chord.type = type;
  return chord;
}

class ChordSendingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port.names = {"Keyboard"};
    midi.ListPorts();
    midi.OpenChordPort(0);
    port.messages.clear();
  }
  void Play(int16_t root, int16_t type, bool playing = true) {
    conductor.PlayChord(Chord(root, type), playing, 0);
  }

  std::vector<std::string> journal;
  JournalingPort port{journal};
  ChordTypeTable types;
  Settings settings;
  Preferences preferences;
  test::FakeDialogs dialogs;
  Midi midi{port, settings, dialogs};
  Voicing voicing{types};
  FakeKeyMarkers markers{&journal};
  Conductor conductor{preferences, settings, midi, voicing, markers};
};

TEST_F(ChordSendingTest, SendsAndMarksTheKeysOfTheFingering) {
  settings.Fingering = Fingering::ThreeFinger;
  Play(7, 19);
  EXPECT_EQ(port.messages, (std::vector<uint32_t>{On(43), On(47), On(53)}));
  EXPECT_EQ(markers.calls, (std::vector<MarkerCall>{
                               {true, 0, 0}, {false, 43, 0}, {false, 47, 1}, {false, 53, 3}}));
  EXPECT_EQ(conductor.SoundingChord(), Chord(7, 19));
}

// Every chord's release silences exactly what it struck.
TEST_F(ChordSendingTest, EveryChordReleasesWhatItStruck) {
  for (int16_t f = 0; f <= 4; ++f) {
    settings.Fingering = static_cast<Fingering>(f);
    for (int16_t root = 0; root <= 11; ++root) {
      for (int16_t type = 0; type < kChordTypeCount; ++type) {
        SCOPED_TRACE(::testing::Message() << f << "/" << root << "/" << type);
        port.messages.clear();
        Play(root, type);
        ASSERT_FALSE(port.messages.empty());
        std::vector<uint32_t> offs;
        for (uint32_t m : port.messages) offs.push_back(Off(static_cast<int>((m >> 8) & 0xFF)));
        port.messages.clear();
        conductor.ReleaseChord(0);
        EXPECT_EQ(port.messages, offs);
      }
    }
  }
}

TEST_F(ChordSendingTest, EachNoteIsSentBeforeItsMarkerAndTheOldChordGoesFirst) {
  settings.Fingering = Fingering::ThreeFinger;
  Play(7, 19);
  journal.clear();
  Play(7, 19);  // the same chord is struck again
  EXPECT_EQ(journal,
            (std::vector<std::string>{
                "send " + std::to_string(Off(43)), "send " + std::to_string(Off(47)),
                "send " + std::to_string(Off(53)), "hide", "send " + std::to_string(On(43)),
                "show 43 0", "send " + std::to_string(On(47)), "show 47 1",
                "send " + std::to_string(On(53)), "show 53 3"}));
}

TEST_F(ChordSendingTest, MessagesCarryTheChordChannel) {
  settings.Fingering = Fingering::SingleFingerYamaha;
  Play(0, 0);
  conductor.ReleaseChord(0);
  EXPECT_EQ(port.messages, (std::vector<uint32_t>{144u + 48u * 256u + 100u * 65536u,
                                                  128u + 48u * 256u + 100u * 65536u}));
  port.messages.clear();
  settings.ChordChannel = 15;
  Play(0, 0);
  conductor.ReleaseChord(0);
  EXPECT_EQ(port.messages, (std::vector<uint32_t>{0x64309F, 0x64308F}));
}

TEST_F(ChordSendingTest, UnisonChordSendsAndMarksEverySlot) {
  Play(0, 30);  // "1+8"
  EXPECT_EQ(port.messages, (std::vector<uint32_t>(3, On(36))));
  EXPECT_EQ(markers.VisibleNotes(), (std::vector<int16_t>{36, 36, 36}));
  port.messages.clear();
  conductor.ReleaseChord(0);
  EXPECT_EQ(port.messages, (std::vector<uint32_t>(3, Off(36))));
}

TEST_F(ChordSendingTest, WithoutPlayChordsOnlyTheMarkersMove) {
  settings.Chords = false;
  Play(9, 10);
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(markers.VisibleNotes(), (std::vector<int16_t>{45, 48, 52, 55}));
  conductor.ReleaseChord(0);
  EXPECT_TRUE(port.messages.empty());
  EXPECT_TRUE(markers.VisibleNotes().empty());
  EXPECT_EQ(conductor.SoundingChord().root, -1);
}

TEST_F(ChordSendingTest, FailedSendsDoNotStopTheChord) {
  port.sendResult = MidiResult::NotReady;
  Play(0, 19);
  EXPECT_EQ(port.messages.size(), 4u);
  EXPECT_EQ(markers.VisibleNotes(), (std::vector<int16_t>{36, 40, 43, 46}));
  conductor.ReleaseChord(0);
  EXPECT_EQ(port.messages.size(), 8u);
}

TEST_F(ChordSendingTest, ReleaseSilencesOnce) {
  Play(0, 0);
  port.messages.clear();
  markers.calls.clear();
  conductor.ReleaseChord(0);
  conductor.ReleaseChord(0);
  EXPECT_EQ(port.messages, (std::vector<uint32_t>{Off(36), Off(40), Off(43)}));
  // Both releases hide the markers, the second although nothing sounds.
  EXPECT_EQ(markers.calls, (std::vector<MarkerCall>{{true, 0, 0}, {true, 0, 0}}));
  EXPECT_EQ(conductor.SoundingChord().root, -1);
}

TEST_F(ChordSendingTest, StoppedPlaybackOnlyReleases) {
  Play(0, 0);
  port.messages.clear();
  Play(7, 0, false);
  EXPECT_EQ(port.messages, (std::vector<uint32_t>{Off(36), Off(40), Off(43)}));
  EXPECT_EQ(conductor.SoundingChord().root, -1);
  EXPECT_TRUE(markers.VisibleNotes().empty());
}

TEST_F(ChordSendingTest, UnknownFingeringOrChordOnlyReleases) {
  struct Case {
    int16_t fingering;
    int16_t root;
    int16_t type;
  } cases[] = {{5, 0, 0}, {-1, 7, 19}, {0, 12, 0}, {0, -1, 0}, {0, 0, 34}, {3, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fingering << "/" << c.root << "/" << c.type);
    settings.Fingering = Fingering::Full;
    Play(0, 0);
    settings.Fingering = static_cast<Fingering>(c.fingering);
    port.messages.clear();
    markers.calls.clear();
    Play(c.root, c.type);
    EXPECT_EQ(port.messages, (std::vector<uint32_t>{Off(36), Off(40), Off(43)}));
    EXPECT_EQ(markers.calls, (std::vector<MarkerCall>{{true, 0, 0}}));
    // Nothing sounds, so the next release sends nothing.
    port.messages.clear();
    conductor.ReleaseChord(0);
    EXPECT_TRUE(port.messages.empty());
  }
}

}  // namespace
}  // namespace vamplet
