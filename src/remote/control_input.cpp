// The control input port: the menu, opening by remembered name, and the hand-over of messages.
#include "remote/control_input.h"

#include "midi/midi.h"
#include "midi/port_names.h"
#include "player/clock_input.h"

namespace vamplet {

ControlInput::ControlInput(MidiInService& service, UiQueue& ui, Dialogs& dialogs)
    : service_(service), ui_(ui), dialogs_(dialogs) {}

ControlInput::~ControlInput() { Close(); }

void ControlInput::Refresh() {
  ports_ = service_.ListPorts();
  const int found = FindPortByName(ports_, Name, Number - 1);
  if (found < 0) {
    // Gone, or not plugged in yet: the name stays, so the port opens when it comes back.
    if (!open_.empty()) Close();
  } else {
    Number = found + 1;
    // Opened afresh even when it looks unchanged: a pedal unplugged and plugged in again
    // between two readings keeps its name, but the old connection hears nothing any more.
    Open(ports_[static_cast<size_t>(found)], false);
  }
}

void ControlInput::Choose(int index) {
  if (index < 0 || index > static_cast<int>(ports_.size())) return;
  if (index == 0) {
    Close();
    Name.clear();
    Number = 0;
  } else {
    const std::string& port = ports_[static_cast<size_t>(index - 1)];
    if (Open(port, true)) {
      Name = port;
      Number = index;
    }
  }
}

void ControlInput::Close() {
  service_.Close();
  open_.clear();
  ++generation_;
}

bool ControlInput::Open(const std::string& port, bool tellFailure) {
  Close();
  const uint64_t generation = generation_;
  const MidiResult result = service_.Open(port, [this, generation](uint32_t message) {
    // The clock cannot wait for the window's thread.
    if (IsClockMessage(message)) {
      if (clockReceiver_) clockReceiver_(message);
      return;
    }
    ui_.Post([this, generation, message] {
      if (generation == generation_ && receiver_) receiver_(message);
    });
  });
  if (result != MidiResult::Ok) {
    if (tellFailure)
      dialogs_.MessageBox(U"The control input \"" + FromUtf8(port) + U"\" could not be opened (" +
                              TrimSpaces(Midi::MidiErrorText(result)) +
                              U") Check that it is connected, then choose it again in Settings > "
                              U"Control input.",
                          kAppCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  open_ = port;
  return true;
}

std::vector<Text> ControlInput::Captions() const {
  std::vector<Text> captions{U"None"};
  for (const std::string& port : ports_) captions.push_back(FromUtf8(port));
  return captions;
}

int ControlInput::OpenItem() const {
  for (size_t i = 0; i < ports_.size(); ++i)
    if (!open_.empty() && ports_[i] == open_) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace vamplet
