// The MIDI module: device list, chord port, click port, channel, sending and error reports.
#include "midi/midi.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "midi/port_names.h"

namespace vamplet {

namespace {

const Text kMidiErrorCaption = U"MIDI ERROR";
const Text kNoPortCaption = U"Device not enabled";

struct ErrorText {
  MidiResult result;
  const char32_t* text;
};

// What the user is told when a MIDI call fails; a result not listed is "Unexpected error!".
constexpr ErrorText kErrorTexts[] = {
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
};

}  // namespace

Midi::Midi(MidiOutService& service, Settings& settings, Dialogs& dialogs)
    : service_(service), settings_(settings), dialogs_(dialogs) {}

bool Midi::SendShortMsg(uint32_t message, double dueMs) {
  if (ChordOut == kClosedHandle) return false;
  LastResult = service_.ShortMsgAt(ChordOut, message, dueMs);
  if (LastResult != MidiResult::Ok && chordSendFailure_ == MidiResult::Ok)
    chordSendFailure_ = LastResult;
  return LastResult == MidiResult::Ok;
}

bool Midi::SendLongMsg(const std::vector<uint8_t>& bytes, double dueMs) {
  if (ChordOut == kClosedHandle) return false;
  LastResult = service_.LongMsgAt(ChordOut, bytes, dueMs);
  if (LastResult != MidiResult::Ok && chordSendFailure_ == MidiResult::Ok)
    chordSendFailure_ = LastResult;
  return LastResult == MidiResult::Ok;
}

void Midi::SendClickMsg(uint32_t message, double dueMs) {
  LastResult = service_.ShortMsgAt(ClickOut, message, dueMs);
  // A click port that never opened was reported when it failed to open.
  if (LastResult != MidiResult::Ok && ClickOut != kClosedHandle &&
      clickSendFailure_ == MidiResult::Ok)
    clickSendFailure_ = LastResult;
}

void Midi::ForgetSendFailures() {
  chordSendFailure_ = MidiResult::Ok;
  clickSendFailure_ = MidiResult::Ok;
}

void Midi::ReportSendFailures() {
  // Failed sends stay silent while the song plays: a box then would stop nothing and hide
  // the chart. Afterwards the user learns which port stopped taking messages, once.
  const auto report = [this](MidiResult code, const Text& port) {
    if (code == MidiResult::Ok) return;
    dialogs_.MessageBox(U"The " + port + U" stopped taking messages during the song (" +
                            TrimSpaces(MidiErrorText(code)) +
                            U") Check that it is connected and switched on, then " +
                            advice.sendFailure,
                        kMidiErrorCaption, MsgButtons::Ok, MsgIcon::Warning);
  };
  // By name: the menu may have been read again since the port was chosen.
  const Text chordPort = ChordPortName.empty() ? Text(U"chord port")
                                               : U"chord port \"" + FromUtf8(ChordPortName) + U"\"";
  report(chordSendFailure_, chordPort);
  if (clickSendFailure_ != chordSendFailure_ || settings_.ChordPort != 1)
    report(clickSendFailure_, U"click output (the built-in synthesizer)");
  ForgetSendFailures();
}

void Midi::OpenChordPort(int deviceId) {
  CloseChordPort();
  int32_t handle = kClosedHandle;
  LastResult = service_.Open(deviceId, handle);
  if (LastResult != MidiResult::Ok) {
    ShowOpenError(deviceId, LastResult, advice.chordPort);
    ChordOut = kClosedHandle;
    // ChordPort keeps the user's choice, so a start without sound does not lose the port for
    // the next start; the menu shows that none is open.
    chosenPortItem_ = 0;
    // Told once; reading the menu again does not try it again behind the user's back.
    ChordPortName.clear();
    return;
  }
  ChordOut = handle;
}

void Midi::CloseChordPort() {
  LastResult = service_.Close(ChordOut);
  ChordOut = kClosedHandle;
}

void Midi::OpenMidiPorts() {
  MidiResult chordPortError = MidiResult::Ok;
  if (settings_.ChordPort > 0) {
    OpenChordPort(settings_.ChordPort - 1);
    if (ChordOut == kClosedHandle) chordPortError = LastResult;
  }
  // The built-in synthesizer serves both ports, so one missing sound card fails both opens
  // with the same code: the user is told once.
  OpenClickPort(chordPortError);
}

void Midi::OpenClickPort(MidiResult shown) {
  int32_t handle = kClosedHandle;
  LastResult = service_.Open(MIDI_MAPPER, handle);
  if (LastResult != MidiResult::Ok) {
    if (LastResult != shown) ShowOpenError(MIDI_MAPPER, LastResult, advice.clickPort);
    ClickOut = kClosedHandle;
    return;
  }
  ClickOut = handle;
}

void Midi::CloseClickPort() {
  LastResult = service_.Close(ClickOut);
  ClickOut = kClosedHandle;
}

Text Midi::MidiErrorText(MidiResult result) {
  const auto it = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                               [result](const ErrorText& e) { return e.result == result; });
  return it == std::end(kErrorTexts) ? Text(U"Unexpected error!") : Text(it->text);
}

void Midi::ShowMidiError(MidiResult result) {
  // A device that another program holds is left alone without a word.
  if (result == MidiResult::DeviceInUse) return;
  dialogs_.MessageBox(MidiErrorText(result), kMidiErrorCaption, MsgButtons::Ok, MsgIcon::Warning);
}

void Midi::ShowOpenError(int32_t deviceId, MidiResult code, const Text& consequence) {
  if (code == MidiResult::DeviceInUse) return;
  Text failed = FromUtf8(service_.DescribeOpenFailure(deviceId, code));
  if (failed.empty())
    failed = deviceId == MIDI_MAPPER ? U"The output for the clicks could not be opened."
                                     : U"The chosen chord port could not be opened.";
  dialogs_.MessageBox(TrimSpaces(MidiErrorText(code)) + U"\n" + failed + U" " + consequence,
                      kMidiErrorCaption, MsgButtons::Ok, MsgIcon::Warning);
}

void Midi::ListPorts() {
  // Device ids beyond the 16-bit count could not be chosen anyway; a negative count would
  // turn the clamp of the stored port into an invalid device id.
  const uint32_t count = service_.GetNumDevs();
  const int16_t reported = static_cast<int16_t>(
      std::min<uint32_t>(count, static_cast<uint32_t>(std::numeric_limits<int16_t>::max())));
  OutDeviceCount = 0;
  portNames_.clear();
  portNamesUtf8_.clear();
  for (int16_t d = 0; d < reported; ++d) {
    std::string name;
    LastResult = service_.GetDevCaps(static_cast<uint32_t>(d), name);
    if (LastResult != MidiResult::Ok) {
      ShowMidiError(LastResult);
      break;
    }
    portNames_.push_back(FromUtf8(name));
    portNamesUtf8_.push_back(name);
    OutDeviceCount = static_cast<int16_t>(d + 1);
  }
  // A chosen item of a port that went is gone with it.
  if (chosenPortItem_ > OutDeviceCount) chosenPortItem_ = -1;
}

std::vector<Text> Midi::PortCaptions() const {
  std::vector<Text> captions{kNoPortCaption};
  captions.insert(captions.end(), portNames_.begin(), portNames_.end());
  return captions;
}

void Midi::RefreshPorts() {
  ListPorts();
  const int found = FindPortByName(portNamesUtf8_, ChordPortName, settings_.ChordPort - 1);
  if (found < 0) {
    // Gone, or never chosen: nothing stays open on it, and the name waits for its return.
    if (ChordOut != kClosedHandle) CloseChordPort();
    settings_.ChordPort = 0;
  } else {
    // Opened afresh even when it looks unchanged: a keyboard unplugged and plugged in again
    // between two readings keeps its name, but the old connection reaches nothing any more.
    settings_.ChordPort = static_cast<int16_t>(found + 1);
    OpenChordPort(found);
  }
  chosenPortItem_ = settings_.ChordPort;
}

void Midi::ClampChordPort() {
  // The name decides where the port stands now; a missing port leaves none chosen until it
  // is back. A settings file from before names came keeps its number.
  if (!ChordPortName.empty())
    settings_.ChordPort = static_cast<int16_t>(
        FindPortByName(portNamesUtf8_, ChordPortName, settings_.ChordPort - 1) + 1);
  if (settings_.ChordPort > OutDeviceCount) settings_.ChordPort = OutDeviceCount;
  // A negative stored port names no menu item and no device: it means no port.
  if (settings_.ChordPort < 0) settings_.ChordPort = 0;
  if (ChordPortName.empty() && settings_.ChordPort > 0)
    ChordPortName = portNamesUtf8_[static_cast<size_t>(settings_.ChordPort - 1)];
  chosenPortItem_ = settings_.ChordPort;
}

void Midi::ChoosePort(int index) {
  if (index < 0 || index > OutDeviceCount) return;
  if (settings_.ChordPort != 0) CloseChordPort();
  settings_.ChordPort = static_cast<int16_t>(index);
  ChordPortName = index > 0 ? portNamesUtf8_[static_cast<size_t>(index - 1)] : std::string();
  chosenPortItem_ = index;
  if (settings_.ChordPort == 0) {
    CloseChordPort();
  } else {
    OpenChordPort(settings_.ChordPort - 1);
  }
}

void Midi::ChooseChannel(int index) {
  if (index < 0 || index >= kMidiChannelCount) return;
  settings_.ChordChannel = static_cast<int16_t>(index);
}

}  // namespace vamplet
