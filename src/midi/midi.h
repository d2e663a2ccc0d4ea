// The MIDI module: device list, chord port, click port, channel, sending and error reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "midi/midi_out_service.h"
#include "midi/short_message.h"
#include "settings/settings.h"

namespace vamplet {

// What the program does without a port that failed to open; said after what failed.
struct PortFailureAdvice {
  Text chordPort =
      U"Vamplet goes on without a chord port; choose it again in Settings > Midi port for "
      U"chords when sound is available.";
  Text clickPort = U"Vamplet goes on without count-in and fill clicks.";
  // After a port stopped taking messages during a song and the user was told to check it.
  Text sendFailure = U"choose it again in Settings > Midi port for chords.";
};

class Midi {
 public:
  Midi(MidiOutService& service, Settings& settings, Dialogs& dialogs);

  // Sends one message to the chord port, due at `dueMs` on the playback clock (kSendAtOnce:
  // as soon as it can go); the output places it there when it can schedule. False when
  // nothing was sent.
  bool SendShortMsg(uint32_t message, double dueMs);
  // Sends one whole system exclusive message (F0 ... F7) to the chord port, due at `dueMs`;
  // a failure is noted and reported as a short message's is.
  bool SendLongMsg(const std::vector<uint8_t>& bytes, double dueMs);
  // Sends on the click port directly, storing the result; used for the clicks.
  void SendClickMsg(uint32_t message, double dueMs);
  // Forgets the failed sends noted so far; a performance starts with this.
  void ForgetSendFailures();
  // Tells the user, once per port, about a port that failed to take a message since the
  // last ForgetSendFailures, naming it (a keyboard unplugged mid-song).
  void ReportSendFailures();
  void OpenChordPort(int deviceId);
  void CloseChordPort();
  void OpenMidiPorts();
  // Opens the mapper for the clicks. A failure like `shown` was already reported (the
  // chord port's, on the same synthesizer) and is not shown again.
  void OpenClickPort(MidiResult shown = MidiResult::Ok);
  void CloseClickPort();
  void ShowMidiError(MidiResult result);
  // The result's text, what failed and why, and what the program does without the port.
  void ShowOpenError(int32_t deviceId, MidiResult result, const Text& advice);
  // The message box text of a failed call; empty for a device in use, which shows no box.
  static Text MidiErrorText(MidiResult result);

  // Start-up steps: the list of ports (before the settings are read), and the clamp of the
  // stored port, which then counts as chosen (after they are read).
  void ListPorts();
  void ClampChordPort();
  // The ports read again as their menu opens: ports that came are listed, ports that went
  // are dropped, and the remembered chord port is found by its name, wherever it now stands,
  // and opened afresh; one that went is closed, and opens again when it comes back.
  void RefreshPorts();

  // The port menu: item 0 "Device not enabled", then the listed ports; the item shown as
  // chosen, -1 for none (a port that failed to open shows item 0).
  std::vector<Text> PortCaptions() const;
  int ChosenPortItem() const { return chosenPortItem_; }
  // The channel menu's item shown as chosen: ChordChannel, none when out of range.
  int ChosenChannelItem() const { return settings_.ChordChannel; }
  void ChoosePort(int index);
  void ChooseChannel(int index);

  // What the open-failure and send-failure messages say the program does, or the user can.
  void SetPortFailureAdvice(const PortFailureAdvice& portAdvice) { advice = portAdvice; }
  // The name of the chosen chord port (UTF-8), kept while the port is missing; "" for none.
  const std::string& ChosenPortName() const { return ChordPortName; }
  // The port remembered from the last run, found by ClampChordPort.
  void RememberPortName(const std::string& name) { ChordPortName = name; }
  bool ChordPortOpen() const { return ChordOut != kClosedHandle; }
  // The service's handles of the two ports; kClosedHandle when closed.
  int32_t ChordPortHandle() const { return ChordOut; }
  int32_t ClickPortHandle() const { return ClickOut; }
  // Number of devices listed in the port menu; a query that fails part-way stops the list,
  // and the count then covers only the devices listed.
  int16_t PortCount() const { return OutDeviceCount; }
  // The result of the latest call to the service.
  MidiResult LastCallResult() const { return LastResult; }

 private:
  MidiOutService& service_;
  Settings& settings_;
  Dialogs& dialogs_;
  int chosenPortItem_ = -1;

  int32_t ChordOut = kClosedHandle;
  int32_t ClickOut = kClosedHandle;
  int16_t OutDeviceCount = 0;
  MidiResult LastResult = MidiResult::Ok;
  PortFailureAdvice advice;
  std::string ChordPortName;

  std::vector<Text> portNames_;  // product names of the listed devices, by device id
  std::vector<std::string> portNamesUtf8_;
  MidiResult chordSendFailure_ = MidiResult::Ok;
  MidiResult clickSendFailure_ = MidiResult::Ok;
};

}  // namespace vamplet
