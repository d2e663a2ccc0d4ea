// Tests of the system MIDI service over scripted synthesizer and port families.
#include "platform/system_midi_service.h"

#include <gtest/gtest.h>

#include <thread>

#include "fake_backends.h"
#include "midi/short_message.h"
#include "platform/short_message_bytes.h"

namespace vamplet {
namespace {

using test::FakePortFamily;
using test::FakeSynth;
using test::SentLog;
using Bytes = std::vector<uint8_t>;

class SystemMidiServiceTest : public ::testing::Test {
 protected:
  SystemMidiServiceTest() {
    auto synthPtr = std::make_unique<FakeSynth>(synthLog);
    synth = synthPtr.get();
    auto alsaPtr = std::make_unique<FakePortFamily>("ALSA", portLog);
    alsa = alsaPtr.get();
    alsa->ports = {"USB Keyboard:USB Keyboard MIDI 1 20:0",
                   "Midi Through:Midi Through Port-0 14:0"};
    auto jackPtr = std::make_unique<FakePortFamily>("JACK", portLog);
    jack = jackPtr.get();
    jack->ports = {"system:midi_playback_1"};
    std::vector<std::unique_ptr<MidiPortBackend>> families;
    families.push_back(std::move(alsaPtr));
    families.push_back(std::move(jackPtr));
    service = std::make_unique<SystemMidiService>(std::move(synthPtr), std::move(families));
  }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    const uint32_t count = service->GetNumDevs();
    for (uint32_t d = 0; d < count; ++d) {
      std::string name;
      EXPECT_EQ(service->GetDevCaps(d, name), MidiResult::Ok);
      names.push_back(name);
    }
    return names;
  }

  SentLog synthLog, portLog;
  FakeSynth* synth = nullptr;
  FakePortFamily* alsa = nullptr;
  FakePortFamily* jack = nullptr;
  std::unique_ptr<SystemMidiService> service;
};

TEST_F(SystemMidiServiceTest, SynthesizerFirstThenEachFamilyWithItsLabel) {
  EXPECT_EQ(Names(),
            (std::vector<std::string>{
                "Vamplet built-in synthesizer", "ALSA: USB Keyboard:USB Keyboard MIDI 1 20:0",
                "ALSA: Midi Through:Midi Through Port-0 14:0", "JACK: system:midi_playback_1"}));
  std::string name = "kept";
  EXPECT_EQ(service->GetDevCaps(4, name), MidiResult::BadDeviceId);
  EXPECT_EQ(name, "kept");
}

TEST_F(SystemMidiServiceTest, EachCountReadsThePortsAgainAndOpenPortsKeepTheirConnection) {
  ASSERT_EQ(service->GetNumDevs(), 4u);
  int32_t keyboard = -1;
  ASSERT_EQ(service->Open(1, keyboard), MidiResult::Ok);

  alsa->ports = {"Midi Through:Midi Through Port-0 14:0"};
  jack->ports.push_back("fluidsynth:midi");
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Vamplet built-in synthesizer",
                                      "ALSA: Midi Through:Midi Through Port-0 14:0",
                                      "JACK: system:midi_playback_1", "JACK: fluidsynth:midi"}));
  EXPECT_EQ(alsa->listings, 2);
  // Ids between two counts refer to the list last read.
  int32_t handle = -1;
  ASSERT_EQ(service->Open(3, handle), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsg(keyboard, PackShortMsg(0xF8)), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsg(handle, PackShortMsg(0xFA)), MidiResult::Ok);
  EXPECT_EQ(portLog.messages, (std::vector<Bytes>{{0xF8}, {0xFA}}));
  EXPECT_EQ(alsa->connects, std::vector<std::string>{"USB Keyboard:USB Keyboard MIDI 1 20:0"});
  EXPECT_EQ(jack->connects, std::vector<std::string>{"fluidsynth:midi"});
  EXPECT_EQ(service->Open(4, handle), MidiResult::BadDeviceId);
  EXPECT_EQ(service->Open(-2, handle), MidiResult::BadDeviceId);
}

TEST_F(SystemMidiServiceTest, MapperAndDeviceZeroShareOneSynthesizer) {
  int32_t clicks = -1, chords = -1;
  ASSERT_EQ(service->Open(MIDI_MAPPER, clicks), MidiResult::Ok);
  ASSERT_EQ(service->Open(0, chords), MidiResult::Ok);
  EXPECT_NE(clicks, chords);
  EXPECT_NE(clicks, kClosedHandle);
  EXPECT_EQ(synth->starts, 1);

  EXPECT_EQ(service->ShortMsg(clicks, PackShortMsg(0x99, 60, 100)), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsg(chords, PackShortMsg(0xF8)), MidiResult::Ok);
  EXPECT_EQ(synthLog.messages, (std::vector<Bytes>{{0x99, 60, 100}, {0xF8}}));

  EXPECT_EQ(service->Close(chords), MidiResult::Ok);
  EXPECT_EQ(synth->stops, 0);
  EXPECT_EQ(service->Close(clicks), MidiResult::Ok);
  EXPECT_EQ(synth->stops, 1);
  EXPECT_EQ(service->Close(clicks), MidiResult::BadHandle);
  EXPECT_EQ(service->ShortMsg(clicks, 0xF8), MidiResult::BadHandle);

  // Opened again after the last close, the synthesizer starts afresh.
  ASSERT_EQ(service->Open(MIDI_MAPPER, clicks), MidiResult::Ok);
  EXPECT_EQ(synth->starts, 2);
}

TEST_F(SystemMidiServiceTest, FailedOpensPassTheirCodeAndGiveNoHandle) {
  synth->startResult = MidiResult::NotReady;
  jack->connectResults["system:midi_playback_1"] = MidiResult::NoDevice;
  int32_t handle = 77;
  EXPECT_EQ(service->Open(MIDI_MAPPER, handle), MidiResult::NotReady);
  EXPECT_EQ(service->Open(3, handle), MidiResult::NoDevice);
  EXPECT_EQ(handle, 77);
  EXPECT_EQ(service->ShortMsg(kClosedHandle, 0xF8), MidiResult::BadHandle);
  EXPECT_EQ(service->Close(kClosedHandle), MidiResult::BadHandle);

  synth->startResult = MidiResult::Ok;
  EXPECT_EQ(service->Open(0, handle), MidiResult::Ok);
}

TEST_F(SystemMidiServiceTest, PortsGetTheUnpackedBytes) {
  int32_t handle = -1;
  ASSERT_EQ(service->Open(1, handle), MidiResult::Ok);
  for (uint32_t m : {PackShortMsg(0xFA), PackShortMsg(0x93, 48, 100), PackShortMsg(0xC2, 5),
                     PackShortMsg(0x83, 48, 100), PackShortMsg(0xFC)}) {
    EXPECT_EQ(service->ShortMsg(handle, m), MidiResult::Ok);
  }
  EXPECT_EQ(portLog.messages,
            (std::vector<Bytes>{{0xFA}, {0x93, 48, 100}, {0xC2, 5}, {0x83, 48, 100}, {0xFC}}));
  // A value that is no complete message is refused rather than corrupting the stream.
  EXPECT_EQ(service->ShortMsg(handle, 0x643C), MidiResult::BadMessage);
  EXPECT_EQ(portLog.messages.size(), 5u);
}

TEST_F(SystemMidiServiceTest, TimedSendsKeepTheirDueTimesAndLongMessagesGoWhole) {
  using Due = std::vector<std::optional<double>>;
  int32_t port = -1, clicks = -1;
  ASSERT_EQ(service->Open(3, port), MidiResult::Ok);
  ASSERT_EQ(service->Open(MIDI_MAPPER, clicks), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsgAt(port, PackShortMsg(0xF8), 1000.5), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsg(port, PackShortMsg(0xFC)), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsgAt(clicks, PackShortMsg(0x99, 60, 100), 1020.75), MidiResult::Ok);
  EXPECT_EQ(portLog.dueTimes, (Due{1000.5, std::nullopt}));
  EXPECT_EQ(synthLog.dueTimes, (Due{1020.75}));
  EXPECT_EQ(service->ShortMsgAt(port, 0x643C, 1041.5), MidiResult::BadMessage);

  const Bytes identityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  EXPECT_EQ(service->LongMsgAt(port, identityRequest, 1041.5), MidiResult::Ok);
  EXPECT_EQ(portLog.messages.back(), identityRequest);
  EXPECT_EQ(portLog.dueTimes.back(), 1041.5);
  // The synthesizer has no use for them and takes them without a word.
  EXPECT_EQ(service->LongMsgAt(clicks, identityRequest, 1041.5), MidiResult::Ok);
  EXPECT_EQ(synthLog.messages.size(), 1u);

  // Anything but one whole message would leave the receiver inside one.
  for (const Bytes& bad :
       {Bytes{}, Bytes{0xF0}, Bytes{0xF7}, Bytes{0xF0, 0x7E, 0x7F}, Bytes{0x7E, 0x7F, 0xF7},
        Bytes{0xF0, 0x7E, 0x90, 0xF7}, Bytes{0xF0, 0x7E, 0xF7, 0xF7}}) {
    EXPECT_EQ(service->LongMsgAt(port, bad, 0), MidiResult::BadMessage) << bad.size();
  }
  EXPECT_EQ(portLog.messages.size(), 3u);
  EXPECT_EQ(service->LongMsgAt(kClosedHandle, identityRequest, 0), MidiResult::BadHandle);
}

// Meant for the ThreadSanitizer build: the timing thread sends while the window thread opens
// and closes ports, as when Stop closes the ports just as the last tick goes out.
TEST_F(SystemMidiServiceTest, SendsFromOneThreadWhileAnotherOpensAndCloses) {
  int32_t port = -1;
  ASSERT_EQ(service->Open(1, port), MidiResult::Ok);
  std::thread timing([&] {
    for (int i = 0; i < 2000; ++i) service->ShortMsgAt(port, PackShortMsg(0xF8), i);
  });
  for (int i = 0; i < 200; ++i) {
    int32_t other = -1;
    EXPECT_EQ(service->Open(i % 2 == 0 ? MIDI_MAPPER : 2, other), MidiResult::Ok);
    EXPECT_EQ(service->Close(other), MidiResult::Ok);
  }
  timing.join();
  EXPECT_EQ(portLog.messages.size(), 2000u);
}

TEST(ShortMessageBytesTest, LengthFollowsTheStatusAndBadValuesGiveNothing) {
  struct Case {
    uint32_t message;
    Bytes bytes;
  };
  const std::vector<Case> cases = {{0x0000F8, {0xF8}},
                                   {0x643C99, {0x99, 60, 100}},
                                   {0x00FFF8, {0xF8}},
                                   {0x000AC0, {0xC0, 10}},
                                   {0x00053DD1, {0xD1, 0x3D}},
                                   {0x400000E0, {0xE0, 0, 0}},
                                   {0x0001F3, {0xF3, 1}},
                                   {0x000000, {}},
                                   {0x64303C, {}},
                                   {0x0000F0, {}},
                                   {0x0000F7, {}},
                                   {0x643C90 | 0x800000, {}},
                                   {0x00A090, {}}};
  for (const Case& c : cases) {
    const ShortMessageBytes m = UnpackShortMsg(c.message);
    EXPECT_EQ(Bytes(m.bytes.begin(), m.bytes.begin() + m.size), c.bytes) << std::hex << c.message;
  }
}

}  // namespace
}  // namespace vamplet
