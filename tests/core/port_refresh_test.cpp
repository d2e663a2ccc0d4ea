// Ports that come and go: finding remembered ports again by name when the lists are read anew.
#include <gtest/gtest.h>

#include "fakes/fake_dialogs.h"
#include "fakes/fake_midi_in_service.h"
#include "fakes/fake_midi_out_service.h"
#include "fakes/shown_port_menu.h"
#include "midi/midi.h"
#include "midi/port_names.h"
#include "player/ui_queue.h"
#include "remote/control_input.h"

namespace vamplet {
namespace {

TEST(PortNamesTest, ExactNameFirstThenTheNameAtAnotherAddress) {
  const std::vector<std::string> ports{"ALSA: Midi Through 14:0", "ALSA: Piano 20:0",
                                       "ALSA: Piano 24:0", "JACK: piano:in", "ALSA: Piano"};
  const struct {
    std::string name;
    int former;
    int found;
  } cases[] = {
      {"ALSA: Piano 24:0", 1, 2},   // exact beats the former number
      {"ALSA: Piano 28:0", -1, 1},  // moved: the first of its model
      {"ALSA: Piano 28:0", 2, 2},   // moved: of two of a model, the one at its old number
      {"ALSA: Piano", 1, 4},       {"JACK: piano:in", 0, 3},  // a JACK name keeps its colon
      {"JACK: piano:out", 3, -1},  {"ALSA: Organ 20:0", 1, -1}, {"", 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindPortByName(ports, c.name, c.former), c.found) << c.name << " at " << c.former;
  EXPECT_EQ(WithoutSequencerAddress("ALSA: Piano 20:0"), "ALSA: Piano");
  EXPECT_EQ(WithoutSequencerAddress("ALSA: Piano 20:x"), "ALSA: Piano 20:x");
  EXPECT_EQ(WithoutSequencerAddress("Piano:0"), "Piano:0");
}

// The chord port through start-up and the port menu opening again.
struct ChordPortRig {
  void StartUp(const std::string& rememberedName, int16_t storedPort) {
    midi.ListPorts();
    settings.ChordPort = storedPort;
    midi.RememberPortName(rememberedName);
    midi.ClampChordPort();
    midi.OpenMidiPorts();
  }
  int32_t OpenDevice() const { return service.DeviceOf(midi.ChordPortHandle()); }

  test::FakeMidiOutService service;
  Settings settings;
  test::FakeDialogs dialogs;
  Midi midi{service, settings, dialogs};
  test::ShownPortMenu menu{midi};
};

TEST(ChordPortRefreshTest, AKeyboardPluggedInLaterIsOpenedWhenTheMenuIsReadAgain) {
  ChordPortRig rig;
  rig.service.names = {"Synth", "ALSA: Midi Through 14:0"};
  rig.StartUp("ALSA: Piano 20:0", 3);
  EXPECT_EQ(rig.settings.ChordPort, 0) << "a missing port is not replaced by another";
  EXPECT_EQ(rig.midi.ChordPortHandle(), kClosedHandle);
  EXPECT_TRUE(rig.dialogs.messages.empty());

  rig.service.names = {"Synth", "ALSA: Piano 24:0", "ALSA: Midi Through 14:0"};
  rig.midi.RefreshPorts();
  EXPECT_EQ(rig.settings.ChordPort, 2);
  EXPECT_EQ(rig.OpenDevice(), 1);
  EXPECT_EQ(rig.menu.CheckedPorts(), std::vector<int>{2});
  EXPECT_EQ(rig.menu.PortCaptions()[3], U"ALSA: Midi Through 14:0");

  // Unplugged: closed, the menu loses the item, the name waits.
  rig.service.names = {"Synth"};
  rig.midi.RefreshPorts();
  EXPECT_EQ(rig.midi.ChordPortHandle(), kClosedHandle);
  EXPECT_EQ(rig.settings.ChordPort, 0);
  EXPECT_EQ(rig.menu.PortCaptions(),
            (std::map<int, Text>{{0, U"Device not enabled"}, {1, U"Synth"}}));
  EXPECT_EQ(rig.menu.CheckedPorts(), std::vector<int>{0});

  rig.service.names = {"Synth", "ALSA: Midi Through 14:0", "ALSA: Piano 28:0"};
  rig.midi.RefreshPorts();
  EXPECT_EQ(rig.settings.ChordPort, 3);
  EXPECT_EQ(rig.OpenDevice(), 2);
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(ChordPortRefreshTest, AnOpenPortFollowsItsNameAndIsOpenedAfresh) {
  ChordPortRig rig;
  rig.service.names = {"Synth", "JACK: piano:in"};
  rig.StartUp("", 2);  // a settings file from before names: the number stands
  EXPECT_EQ(rig.midi.ChosenPortName(), "JACK: piano:in");
  const int32_t handle = rig.midi.ChordPortHandle();

  // The keyboard went and came back between two readings of the menu, behind a new port.
  rig.service.names = {"Synth", "JACK: organ:in", "JACK: piano:in"};
  rig.midi.RefreshPorts();
  EXPECT_EQ(rig.settings.ChordPort, 3);
  EXPECT_NE(rig.midi.ChordPortHandle(), handle);
  EXPECT_EQ(rig.OpenDevice(), 2);
  EXPECT_EQ(rig.service.DeviceOf(handle), -2) << "the old connection is closed";

  // A send fails mid-song: the report names the port by its name.
  rig.service.sendResult = MidiResult::NoDevice;
  EXPECT_FALSE(rig.midi.SendShortMsg(PackShortMsg(0xF8), 0));
  rig.service.sendResult = MidiResult::Ok;
  rig.midi.ReportSendFailures();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_NE(rig.dialogs.messages[0].text.find(U"\"JACK: piano:in\""), Text::npos);

  rig.midi.ChoosePort(0);
  EXPECT_EQ(rig.midi.ChosenPortName(), "");
  rig.midi.RefreshPorts();
  EXPECT_EQ(rig.midi.ChordPortHandle(), kClosedHandle) << "\"Device not enabled\" stays chosen";
}

TEST(ControlInputRefreshTest, TheRememberedInputOpensWhenItComesAndLetsGoWhenItGoes) {
  test::FakeMidiInService service;
  ImmediateUiQueue ui;
  test::FakeDialogs dialogs;
  ControlInput input(service, ui, dialogs);
  input.Name = "ALSA: Pedal 24:0";
  input.Number = 1;
  input.Refresh();
  EXPECT_EQ(service.open, "");
  EXPECT_EQ(input.Captions(), std::vector<Text>{U"None"});

  service.ports = {"ALSA: Keyboard 20:0", "ALSA: Pedal 32:0"};
  input.Refresh();
  EXPECT_EQ(service.open, "ALSA: Pedal 32:0");
  EXPECT_EQ(input.Number, 2);
  EXPECT_EQ(input.OpenItem(), 2);
  input.Refresh();  // unplugged and back between two readings: only a fresh open hears it
  EXPECT_EQ(service.opens, (std::vector<std::string>{"ALSA: Pedal 32:0", "ALSA: Pedal 32:0"}));

  service.ports = {"ALSA: Keyboard 20:0"};
  input.Refresh();
  EXPECT_EQ(input.OpenPort(), "");
  EXPECT_EQ(input.Name, "ALSA: Pedal 24:0");
  EXPECT_EQ(input.OpenItem(), 0);
  EXPECT_TRUE(dialogs.messages.empty());

  service.refused = "ALSA: Keyboard 20:0";
  input.Choose(1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find(U"\"ALSA: Keyboard 20:0\" could not be opened"),
            Text::npos);
  EXPECT_EQ(input.Name, "ALSA: Pedal 24:0") << "a failed choice keeps the former one";
  input.Choose(0);
  EXPECT_EQ(input.Name, "");
  EXPECT_EQ(service.open, "");
}

}  // namespace
}  // namespace vamplet
