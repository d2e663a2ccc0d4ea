// The main window's options in the window tests.
#pragma once

#include "app/main_window.h"

namespace vamplet::test {

// No About splash, an exit that ends nothing, a 96 dpi screen, and performances run inline on
// the virtual clock with their posts applied at once; on a real clock, `timingThread` runs them
// on a timing thread as the program does.
inline MainWindowOptions TestWindowOptions(bool timingThread = false) {
  MainWindowOptions options;
  options.splashMs = 0;
  options.exitProcess = [] {};
  options.dotsPerInch = 96;
  options.timingThread = timingThread;
  return options;
}

}  // namespace vamplet::test
