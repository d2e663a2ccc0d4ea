// Which control on the keyboard or pedal starts which action, and the learning of them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/text.h"
#include "remote/remote_action.h"

namespace vamplet {

// A control as the program tells controls apart: the message type, channel and number,
// whatever the velocity or value.
struct RemoteControl {
  enum Kind : uint8_t { Note = 0x90, Controller = 0xB0, Program = 0xC0 };
  Kind kind = Note;
  uint8_t channel = 0;  // 0..15
  uint8_t number = 0;   // note, controller or program 0..127

  bool operator==(const RemoteControl&) const = default;

  // The control a message presses, or none: a note-on with velocity > 0, a controller with
  // value > 63 (a pedal's press, not its release), any program change.
  static std::optional<RemoteControl> Pressed(uint32_t message);
  // "C4 (note 60), channel 1", "Controller 64, channel 1", as the learning dialog shows it.
  Text Caption() const;
  // "note 1 60" in the preferences file; Parse reads it back, none for anything else.
  std::string Encode() const;
  static std::optional<RemoteControl> Parse(const std::string& text);
};

class RemoteControls {
 public:
  // What a message asks for: none when it presses no assigned control. While learning, the
  // pressed control is assigned to the action being learnt instead, and none is returned.
  std::optional<RemoteAction> Receive(uint32_t message);

  // The next pressed control goes to `action`; Learning() tells which action waits.
  void StartLearning(RemoteAction action) { learning_ = action; }
  void StopLearning() { learning_.reset(); }
  std::optional<RemoteAction> Learning() const { return learning_; }

  // A control serves one action: assigning it takes it from the action that had it.
  void Assign(RemoteAction action, RemoteControl control);
  void Clear(RemoteAction action);
  std::optional<RemoteControl> Assigned(RemoteAction action) const;

  // The preferences entry: action id -> encoded control. Unknown ids and unreadable
  // controls are dropped on reading.
  std::map<std::string, std::string> Save() const;
  void Load(const std::map<std::string, std::string>& saved);

 private:
  std::array<std::optional<RemoteControl>, kRemoteActions.size()> assigned_;
  std::optional<RemoteAction> learning_;
};

}  // namespace vamplet
