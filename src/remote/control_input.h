// The port the remote controls arrive on: choosing it, finding it again, receiving from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "midi/midi_in_service.h"
#include "player/ui_queue.h"

namespace vamplet {

// The port is remembered by name and menu number, so a keyboard that is plugged in later or
// at another address is opened when the menu is read again. Messages cross from the back
// end's thread to the window's thread through the UiQueue; messages of a port closed since
// are dropped there.
class ControlInput {
 public:
  ControlInput(MidiInService& service, UiQueue& ui, Dialogs& dialogs);
  // Lets go of the port, so no message is posted for an object that is gone.
  ~ControlInput();
  ControlInput(const ControlInput&) = delete;
  ControlInput& operator=(const ControlInput&) = delete;

  // Where the messages go, on the window's thread.
  void SetReceiver(std::function<void(uint32_t)> receiver) { receiver_ = std::move(receiver); }
  // Where the keyboard's clock and transport go, on the input's own thread, at once; set
  // before the first port opens.
  void SetClockReceiver(std::function<void(uint32_t)> receiver) {
    clockReceiver_ = std::move(receiver);
  }

  // Reads the ports again, as the menu opens; opens the remembered port afresh when it is
  // present, and lets go of an open port that has gone.
  void Refresh();
  // The menu as last read: "None", then the ports; the item of the open port, 0 for none.
  std::vector<Text> Captions() const;
  int OpenItem() const;
  // Menu item `index`: 0 closes the input, others open that port and remember it.
  void Choose(int index);
  void Close();

  // The remembered port: its name ("" for none) and its menu number.
  std::string Name;
  int Number = 0;
  // The port open now, "" when none.
  const std::string& OpenPort() const { return open_; }

 private:
  bool Open(const std::string& port, bool tellFailure);

  MidiInService& service_;
  UiQueue& ui_;
  Dialogs& dialogs_;
  std::function<void(uint32_t)> receiver_;
  std::function<void(uint32_t)> clockReceiver_;
  std::vector<std::string> ports_;
  std::string open_;
  // Counts the opens, so a message posted by a port closed since is dropped.
  uint64_t generation_ = 0;
};

}  // namespace vamplet
