// Telling controls apart, learning them, and finding the action a message asks for.
#include "remote/remote_controls.h"

#include <sstream>

#include "chords/spelling.h"

namespace vamplet {

namespace {

struct KindName {
  RemoteControl::Kind kind;
  const char* file;
  const char32_t* caption;
};

constexpr KindName kKinds[] = {
    {RemoteControl::Note, "note", U"Note "},
    {RemoteControl::Controller, "cc", U"Controller "},
    {RemoteControl::Program, "program", U"Program "},
};

const KindName& NameOf(RemoteControl::Kind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds[0];
}

}  // namespace

std::optional<RemoteControl> RemoteControl::Pressed(uint32_t message) {
  const int status = message & 0xFF;
  const int data1 = (message >> 8) & 0xFF;
  const int data2 = (message >> 16) & 0xFF;
  if (data1 > 127 || data2 > 127) return std::nullopt;
  const auto channel = static_cast<uint8_t>(status & 0x0F);
  const auto number = static_cast<uint8_t>(data1);
  switch (status & 0xF0) {
    case Note:
      if (data2 == 0) return std::nullopt;  // a note-off in disguise
      return RemoteControl{Note, channel, number};
    case Controller:
      if (data2 <= 63) return std::nullopt;
      return RemoteControl{Controller, channel, number};
    case Program: return RemoteControl{Program, channel, number};
    default: return std::nullopt;
  }
}

Text RemoteControl::Caption() const {
  const Text onChannel = U", channel " + NumberText(channel + 1);
  // A key is found by its name; middle C, note 60, is C4.
  if (kind == Note) {
    const int16_t pitch = static_cast<int16_t>(number % 12);
    return PitchName(pitch, Accidentals::Sharps) + NumberText(number / 12 - 1) + U" (note " +
           NumberText(number) + U")" + onChannel;
  }
  // Keyboards count programs from 1; controllers from 0.
  const long shown = kind == Program ? number + 1 : number;
  return NameOf(kind).caption + NumberText(shown) + onChannel;
}

std::string RemoteControl::Encode() const {
  return std::string(NameOf(kind).file) + " " + std::to_string(channel + 1) + " " +
         std::to_string(number);
}

std::optional<RemoteControl> RemoteControl::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string kind;
  int channel = 0;
  int number = 0;
  std::string rest;
  if (!(in >> kind >> channel >> number) || (in >> rest)) return std::nullopt;
  if (channel < 1 || channel > 16 || number < 0 || number > 127) return std::nullopt;
  for (const KindName& k : kKinds) {
    if (kind == k.file)
      return RemoteControl{k.kind, static_cast<uint8_t>(channel - 1), static_cast<uint8_t>(number)};
  }
  return std::nullopt;
}

std::optional<RemoteAction> RemoteControls::Receive(uint32_t message) {
  const std::optional<RemoteControl> pressed = RemoteControl::Pressed(message);
  if (!pressed) return std::nullopt;
  if (learning_) {
    Assign(*learning_, *pressed);
    learning_.reset();
    return std::nullopt;
  }
  for (const RemoteActionInfo& info : kRemoteActions)
    if (Assigned(info.action) == pressed) return info.action;
  return std::nullopt;
}

void RemoteControls::Assign(RemoteAction action, RemoteControl control) {
  for (auto& slot : assigned_)
    if (slot == control) slot.reset();
  assigned_[static_cast<size_t>(action)] = control;
}

void RemoteControls::Clear(RemoteAction action) { assigned_[static_cast<size_t>(action)].reset(); }

std::optional<RemoteControl> RemoteControls::Assigned(RemoteAction action) const {
  return assigned_[static_cast<size_t>(action)];
}

std::map<std::string, std::string> RemoteControls::Save() const {
  std::map<std::string, std::string> saved;
  for (const RemoteActionInfo& info : kRemoteActions)
    if (const auto control = Assigned(info.action)) saved[info.id] = control->Encode();
  return saved;
}

void RemoteControls::Load(const std::map<std::string, std::string>& saved) {
  assigned_ = {};
  for (const RemoteActionInfo& info : kRemoteActions) {
    const auto it = saved.find(info.id);
    if (it == saved.end()) continue;
    if (const auto control = RemoteControl::Parse(it->second)) Assign(info.action, *control);
  }
}

}  // namespace vamplet
