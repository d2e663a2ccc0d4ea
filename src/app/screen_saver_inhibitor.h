// Holds off the screen saver and the display's power saving while the stage view is open.
#pragma once

#include <QString>
#include <cstdint>

namespace vamplet {

// Through the desktop's org.freedesktop.ScreenSaver service on the session bus (Inhibit and
// UnInhibit); a build without Qt's D-Bus module, or a desktop without the service, holds
// nothing off and says why.
class ScreenSaverInhibitor {
 public:
  ScreenSaverInhibitor() = default;
  ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
  ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;
  ~ScreenSaverInhibitor() { Release(); }

  // True when the screen saver is held off; otherwise Problem() says why.
  bool Hold(const QString& reason);
  void Release();
  bool Holding() const { return holding_; }
  const QString& Problem() const { return problem_; }

 private:
  bool holding_ = false;
  uint32_t cookie_ = 0;
  QString problem_;
};

}  // namespace vamplet
