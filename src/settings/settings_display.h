// The seam to the strip's check boxes that show the settings.
#pragma once

namespace vamplet {

class SettingsDisplay {
 public:
  virtual ~SettingsDisplay() = default;
  // Puts the values of Intro, Fill, Chords and Repeat on the check boxes.
  virtual void ShowCheckBoxes() = 0;
};

}  // namespace vamplet
