// Tests of the MIDI module over a scripted output service.
#include "midi/midi.h"

#include <gtest/gtest.h>

#include "fakes/fake_dialogs.h"
#include "fakes/fake_midi_out_service.h"
#include "fakes/shown_port_menu.h"

namespace vamplet {
namespace {

using test::FakeDialogs;
using test::FakeMidiOutService;
using test::ShownPortMenu;
using test::MidiCall;

// The MIDI module with its scripted service, settings, dialogs and menu.
struct MidiRig {
  // The start-up steps in their order, with the settings file giving `storedPort`.
  void StartUp(int16_t storedPort) {
    // The ports are listed first and the stored value is set only afterwards, so ClampChordPort
    // can bound it by PortCount: 5 with no devices becomes 0, 3 with two devices becomes 2, and -4
    // becomes 0. OpenMidiPorts then opens whatever choice the clamp left.
    midi.ListPorts();
    settings.ChordPort = storedPort;
    midi.ClampChordPort();
    midi.OpenMidiPorts();
  }

  FakeMidiOutService service;
  Settings settings;
  FakeDialogs dialogs;
  // Midi is built from the service, settings and dialogs declared above it. Members are
  // initialised in declaration order, so these three must stay above it, and the menu, built from
  // midi, must stay below.
  Midi midi{service, settings, dialogs};
  ShownPortMenu menu{midi};
};

// The fixture mixes the rig into the test class, so each TEST_F gets a fresh service, settings and
// menu and calls StartUp and the fields directly.
class MidiTest : public ::testing::Test, public MidiRig {};

// With no names in the fake service, the only menu item is 0, "Device not enabled". The stored 5
// is clamped to it, only the mapper is opened for clicks, and the chord handle stays closed.
TEST_F(MidiTest, WithoutDevicesOnlyTheMapperOpens) {
  StartUp(5);
  EXPECT_EQ(midi.PortCount(), 0);
  EXPECT_EQ(menu.PortCaptions(), (std::map<int, Text>{{0, U"Device not enabled"}}));
  EXPECT_EQ(settings.ChordPort, 0);
  EXPECT_EQ(menu.CheckedPorts(), std::vector<int>{0});
  EXPECT_EQ(service.CallsOf("Open"), (std::vector<MidiCall>{{"Open", MIDI_MAPPER}}));
  EXPECT_EQ(midi.ChordPortHandle(), kClosedHandle);
  EXPECT_EQ(service.DeviceOf(midi.ClickPortHandle()), MIDI_MAPPER);
  EXPECT_TRUE(dialogs.messages.empty());
  // A Timing Clock (0xF8) sent to the closed chord port returns false and raises no dialog.
  EXPECT_FALSE(midi.SendShortMsg(PackShortMsg(0xF8), 0));
}

// Menu item 0 means no port, and item n opens device n-1. The stored 3 lies past the last item, so
// it falls back to item 2, which opens device 1.
TEST_F(MidiTest, StoredPortBeyondTheDevicesFallsBackToTheLastDevice) {
  service.names = {"Synth", "USB Keyboard"};
  StartUp(3);
  EXPECT_EQ(menu.PortCaptions(),
            (std::map<int, Text>{{0, U"Device not enabled"}, {1, U"Synth"}, {2, U"USB Keyboard"}}));
  EXPECT_EQ(settings.ChordPort, 2);
  EXPECT_EQ(menu.CheckedPorts(), std::vector<int>{2});
  EXPECT_EQ(service.DeviceOf(midi.ChordPortHandle()), 1);
  EXPECT_EQ(service.DeviceOf(midi.ClickPortHandle()), MIDI_MAPPER);

  EXPECT_TRUE(midi.SendShortMsg(PackShortMsg(0x90, 48, 100), 0));
  // PackShortMsg puts the status in the low byte and the data bytes above it: 0x90 | 48 (0x30) <<
  // 8 | 100 (0x64) << 16 gives 0x643090, sent on the chord handle.
  EXPECT_EQ(service.calls.back(), (MidiCall{"ShortMsg", midi.ChordPortHandle(), 0x643090u}));
  EXPECT_EQ(midi.LastCallResult(), MidiResult::Ok);
}

// A negative stored port is treated like item 0: no chord port opens and only the mapper does.
TEST_F(MidiTest, NegativeStoredPortMeansNoPort) {
  service.names = {"Synth"};
  StartUp(-4);
  EXPECT_EQ(settings.ChordPort, 0);
  EXPECT_EQ(menu.CheckedPorts(), std::vector<int>{0});
  EXPECT_EQ(service.CallsOf("Open"), (std::vector<MidiCall>{{"Open", MIDI_MAPPER}}));
}

// Choosing item 0 closes the open chord port. The fake then reports -2 for the handle that was
// closed, and both the setting and the check mark go to 0.
TEST_F(MidiTest, DeviceNotEnabledClosesThePortAndSendsStop) {
  service.names = {"Synth", "USB Keyboard"};
  StartUp(2);
  const int32_t open = midi.ChordPortHandle();

  midi.ChoosePort(0);
  EXPECT_EQ(service.DeviceOf(open), -2);
  EXPECT_EQ(midi.ChordPortHandle(), kClosedHandle);
  EXPECT_EQ(settings.ChordPort, 0);
  EXPECT_EQ(menu.CheckedPorts(), std::vector<int>{0});

  // Closing the closed port again was the last call; a send leaves its result alone.
  ASSERT_EQ(midi.LastCallResult(), MidiResult::BadHandle);
  // Counting the calls first shows that a send on the closed port never reaches the service, which
  // is why LastCallResult keeps the earlier BadHandle.
  const size_t callsBefore = service.calls.size();
  EXPECT_FALSE(midi.SendShortMsg(PackShortMsg(0xFA), 0));
  EXPECT_EQ(midi.LastCallResult(), MidiResult::BadHandle);
  EXPECT_EQ(service.calls.size(), callsBefore);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Choosing the item that is already open does not skip the work. The exact call order is pinned:
// Close of the old handle, a Close on kClosedHandle, then Open of device 1, which gives a new
// handle.
TEST_F(MidiTest, PickingTheOpenDeviceClosesAndReopensIt) {
  service.names = {"Synth", "USB Keyboard"};
  StartUp(2);
  const int32_t first = midi.ChordPortHandle();
  // The start-up calls are cleared so the comparison sees only what ChoosePort does.
  service.calls.clear();

  midi.ChoosePort(2);
  EXPECT_EQ(service.calls,
            (std::vector<MidiCall>{{"Close", first}, {"Close", kClosedHandle}, {"Open", 1}}));
  EXPECT_NE(midi.ChordPortHandle(), first);
  EXPECT_EQ(service.DeviceOf(midi.ChordPortHandle()), 1);
  EXPECT_EQ(menu.CheckedPorts(), std::vector<int>{2});
  EXPECT_EQ(settings.ChordPort, 2);
}

// Each failure code leads to one of three outcomes. DeviceInUse shows no box. NotReady shows the
// service's own description. NoDevice, which has no description, shows a fixed sentence. Either
// box ends with the shared advice.
TEST_F(MidiTest, FailedChordPortOpenKeepsTheChoiceAndSaysWhatFailed) {
  const Text advice =
      U" Vamplet goes on without a chord port; choose it again in Settings > Midi port for "
      U"chords when sound is available.";
  struct Case {
    MidiResult code;
    std::string described;  // what the service says of the failure
    Text box;               // empty: no box
  };
  for (const Case& c : {
           Case{MidiResult::DeviceInUse, "", U""},
           Case{MidiResult::NotReady, "The keyboard could not start: no audio output was found.",
                U"Hardware not ready!\nThe keyboard could not start: no audio output was found." +
                    advice},
           Case{MidiResult::NoDevice, "",
                U"Device not present!\nThe chosen chord port could not be opened." + advice},
       }) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // Each case builds its own rig instead of using the fixture's, so calls and dialog messages
    // from one case cannot carry into the next.
    MidiRig rig;
    FakeMidiOutService& svc = rig.service;
    Settings& set = rig.settings;
    FakeDialogs& dlg = rig.dialogs;
    ShownPortMenu& mnu = rig.menu;
    Midi& m = rig.midi;
    svc.names = {"Synth", "USB Keyboard"};
    // Open results are keyed by device index, so device 1 is menu item 2, the one chosen below.
    svc.openResults[1] = c.code;
    if (!c.described.empty()) svc.failures[1] = c.described;
    // Starting with port 0 opens only the mapper, so any failure or box comes from the
    // ChoosePort(2) call alone.
    rig.StartUp(0);

    m.ChoosePort(2);
    EXPECT_EQ(m.LastCallResult(), c.code);
    EXPECT_EQ(m.ChordPortHandle(), kClosedHandle);
    // The settings keep the port, so the next start tries it again; the menu shows none open.
    EXPECT_EQ(set.ChordPort, 2);
    EXPECT_EQ(mnu.CheckedPorts(), std::vector<int>{0});
    EXPECT_EQ(svc.DeviceOf(m.ClickPortHandle()), MIDI_MAPPER);
    if (c.box.empty()) {
      EXPECT_TRUE(dlg.messages.empty());
    } else {
      ASSERT_EQ(dlg.messages.size(), 1u);
      EXPECT_EQ(dlg.messages[0].text, c.box);
    }
  }
}

// A mapper failure raises one warning box with an OK button and the caption "MIDI ERROR". The
// chord port still opens device 0 for the stored item 1, and the setting is kept.
TEST_F(MidiTest, FailedMapperOpenKeepsTheChordPort) {
  service.names = {"Synth"};
  service.openResults[MIDI_MAPPER] = MidiResult::NoMapper;
  StartUp(1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            U"MIDI Mapper device not found!\nThe output for the clicks could not be opened. "
            U"Vamplet goes on without count-in and fill clicks.");
  EXPECT_EQ(dialogs.messages[0].caption, U"MIDI ERROR");
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
  EXPECT_EQ(midi.ClickPortHandle(), kClosedHandle);
  EXPECT_EQ(service.DeviceOf(midi.ChordPortHandle()), 0);
  EXPECT_EQ(settings.ChordPort, 1);

  // Clicks go to the closed click port all the same; the failure lands in LastResult only.
  midi.SendClickMsg(PackShortMsg(0x99, 60, 100), 0);
  // Here 0x99 | 60 (0x3C) << 8 | 100 (0x64) << 16 gives 0x643C99. The call still goes out, on
  // kClosedHandle.
  EXPECT_EQ(service.calls.back(), (MidiCall{"ShortMsg", kClosedHandle, 0x643C99u}));
  EXPECT_EQ(midi.LastCallResult(), MidiResult::BadHandle);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

// When the chord port and the mapper fail for the same cause, the user sees a single box, and both
// handles stay closed.
TEST_F(MidiTest, OneCauseForBothPortsIsReportedOnce) {
  // Without a sound card the built-in synthesizer fails as chord port and as mapper alike.
  service.names = {"Synth"};
  service.openResults[0] = MidiResult::NotReady;
  service.openResults[MIDI_MAPPER] = MidiResult::NotReady;
  StartUp(1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.starts_with(U"Hardware not ready!\n"));
  EXPECT_EQ(midi.ChordPortHandle(), kClosedHandle);
  EXPECT_EQ(midi.ClickPortHandle(), kClosedHandle);

  // A different cause for the mapper is still its own message.
  MidiRig other;
  other.service.names = {"Synth", "USB Keyboard"};
  other.service.openResults[1] = MidiResult::NoDevice;
  other.service.openResults[MIDI_MAPPER] = MidiResult::NotReady;
  other.StartUp(2);
  ASSERT_EQ(other.dialogs.messages.size(), 2u);
  EXPECT_TRUE(other.dialogs.messages[1].text.starts_with(U"Hardware not ready!\n"));
}

// A failed send updates LastCallResult and returns false but shows nothing, so playback can go on
// without a dialog on every message.
TEST_F(MidiTest, FailedSendIsSilent) {
  service.names = {"Synth"};
  StartUp(1);
  service.sendResult = MidiResult::NoDevice;
  EXPECT_FALSE(midi.SendShortMsg(PackShortMsg(0xF8), 0));
  EXPECT_EQ(midi.LastCallResult(), MidiResult::NoDevice);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The capabilities query fails for the second device. Listing stops after two GetDevCaps calls,
// PortCount becomes 1, and the stored 3 is clamped to item 1.
TEST_F(MidiTest, FailingQueryStopsTheListAndTheCountFollows) {
  service.names = {"Synth", "USB Keyboard", "Expander"};
  service.capsResults[1] = MidiResult::OutOfMemory;
  StartUp(3);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, U"Out of memory!");
  EXPECT_EQ(service.CallsOf("GetDevCaps").size(), 2u);
  EXPECT_EQ(menu.PortCaptions(), (std::map<int, Text>{{0, U"Device not enabled"}, {1, U"Synth"}}));
  EXPECT_EQ(midi.PortCount(), 1);
  EXPECT_EQ(settings.ChordPort, 1);
  EXPECT_EQ(service.DeviceOf(midi.ChordPortHandle()), 0);

  // The port handler never touches or opens an item the menu does not hold.
  midi.ChoosePort(2);
  EXPECT_EQ(service.DeviceOf(midi.ChordPortHandle()), 0);
  EXPECT_EQ(menu.CheckedPorts(), std::vector<int>{1});
  midi.ChoosePort(0);
  EXPECT_EQ(menu.CheckedPorts(), std::vector<int>{0});
  EXPECT_EQ(menu.PortCaptions().size(), 2u);
}

// A device count of 40000 is above 32767, the largest signed 16-bit value. The expected result is
// a count of 2, matching the named devices, plus one "Bad Device ID! " box, with the stored 5
// clamped to item 2.
TEST_F(MidiTest, CountBeyondSixteenBitsNeverTurnsNegative) {
  service.names = {"Synth", "USB Keyboard"};
  service.numDevs = 40000;
  StartUp(5);
  EXPECT_EQ(midi.PortCount(), 2);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, U"Bad Device ID! ");
  EXPECT_EQ(settings.ChordPort, 2);
  EXPECT_EQ(service.DeviceOf(midi.ChordPortHandle()), 1);
}

// Codes the table does not otherwise name, such as Ok and BadMessage, fall back to "Unexpected
// error!". DeviceInUse maps to empty text.
TEST_F(MidiTest, ErrorTexts) {
  const std::vector<std::pair<MidiResult, Text>> table = {
      {MidiResult::BadDeviceId, U"Bad Device ID! "},
      {MidiResult::NotEnabled, U"Device not enabled!"},
      {MidiResult::DeviceInUse, U""},
      {MidiResult::BadHandle, U"Invalid Device Handle!"},
      {MidiResult::NoDriver, U"Driver not found!"},
      {MidiResult::OutOfMemory, U"Out of memory!"},
      {MidiResult::StillPlaying, U"Device still playing!"},
      {MidiResult::NoMapper, U"MIDI Mapper device not found!"},
      {MidiResult::NotReady, U"Hardware not ready! "},
      {MidiResult::NoDevice, U"Device not present!"},
      {MidiResult::Ok, U"Unexpected error!"},
      {MidiResult::BadMessage, U"Unexpected error!"},
  };
  for (const auto& [result, text] : table) {
    EXPECT_EQ(Midi::MidiErrorText(result), text) << static_cast<int>(result);
  }
  // An empty error text means ShowMidiError raises no box, while BadMessage raises its fallback
  // text.
  midi.ShowMidiError(MidiResult::DeviceInUse);
  EXPECT_TRUE(dialogs.messages.empty());
  midi.ShowMidiError(MidiResult::BadMessage);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, U"Unexpected error!");
}

// The menu reads its check mark from settings.ChordChannel rather than keeping its own. Choosing a
// channel makes no service call. Item 16 does not exist, so choosing it is ignored, and setting 16
// directly leaves nothing checked.
TEST_F(MidiTest, ChannelMenuHoldsOneCheckMark) {
  settings.ChordChannel = 3;
  EXPECT_EQ(menu.CheckedChannels(), std::vector<int>{3});

  const size_t callsBefore = service.calls.size();
  midi.ChooseChannel(9);
  EXPECT_EQ(menu.CheckedChannels(), std::vector<int>{9});
  EXPECT_EQ(settings.ChordChannel, 9);
  EXPECT_EQ(service.calls.size(), callsBefore);
  midi.ChooseChannel(16);
  EXPECT_EQ(settings.ChordChannel, 9) << "no item 16";

  settings.ChordChannel = 16;
  EXPECT_TRUE(menu.CheckedChannels().empty());
}

// After both close calls, the fake's set of open handles is empty and neither close raises a box.
TEST_F(MidiTest, ShutDownClosesBothPorts) {
  service.names = {"Synth"};
  StartUp(1);
  midi.CloseChordPort();
  midi.CloseClickPort();
  EXPECT_TRUE(service.open.empty());
  EXPECT_EQ(midi.ChordPortHandle(), kClosedHandle);
  EXPECT_EQ(midi.ClickPortHandle(), kClosedHandle);
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace vamplet
