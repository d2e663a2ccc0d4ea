// The port and channel menus as the window builds them from the MIDI module's queries.
#pragma once

#include <map>
#include <vector>

#include "midi/midi.h"

namespace vamplet::test {

class ShownPortMenu {
 public:
  explicit ShownPortMenu(const Midi& midi) : midi_(midi) {}

  std::map<int, Text> PortCaptions() const {
    std::map<int, Text> shown;
    const std::vector<Text> captions = midi_.PortCaptions();
    for (size_t i = 0; i < captions.size(); ++i) shown[static_cast<int>(i)] = captions[i];
    return shown;
  }
  std::vector<int> CheckedPorts() const {
    const int chosen = midi_.ChosenPortItem();
    if (chosen < 0 || chosen >= static_cast<int>(midi_.PortCaptions().size())) return {};
    return {chosen};
  }
  std::vector<int> CheckedChannels() const {
    const int chosen = midi_.ChosenChannelItem();
    if (chosen < 0 || chosen >= kMidiChannelCount) return {};
    return {chosen};
  }

 private:
  const Midi& midi_;
};

}  // namespace vamplet::test
