// A settings display that records when the boxes were updated, with the values it saw.
#pragma once

#include <string>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_display.h"

namespace vamplet::test {

class FakeSettingsDisplay : public SettingsDisplay {
 public:
  explicit FakeSettingsDisplay(const Settings& settings) : settings_(settings) {}

  // Each entry holds the values the call had to show, e.g. "Boxes=0110".
  void ShowCheckBoxes() override {
    calls.push_back("Boxes=" + std::to_string(settings_.Intro) + std::to_string(settings_.Fill) +
                    std::to_string(settings_.Chords) + std::to_string(settings_.Repeat));
  }

  std::vector<std::string> calls;

 private:
  const Settings& settings_;
};

}  // namespace vamplet::test
