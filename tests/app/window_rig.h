// A main window on fakes, started in a temporary folder that holds its chord file.
#pragma once

#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_midi_out_service.h"
#include "player/virtual_clock.h"
#include "test_window_options.h"

namespace vamplet::test {

struct WindowRig {
  // A fresh folder holding chords.crd with `chordFile`, fresh fakes with the built-in
  // synthesizer as the only port, and no window yet.
  void Reset(const std::string& chordFile) {
    window.reset();
    dir = std::make_unique<QTemporaryDir>();
    dialogs = std::make_unique<FakeDialogs>();
    midi = std::make_unique<FakeMidiOutService>();
    midi->names = {"Vamplet built-in synthesizer"};
    clock = std::make_unique<VirtualClock>();
    std::ofstream(dir->filePath(QStringLiteral("chords.crd")).toStdString(), std::ios::binary)
        << chordFile;
  }
  // Starts the window in the folder: on the virtual clock with performances inline, or on
  // `realClock` with a timing thread as the program runs them.
  MainWindow& Start(PlayClock* realClock = nullptr) {
    window = std::make_unique<MainWindow>(*dialogs, *midi, realClock ? *realClock : *clock,
                                          TestWindowOptions(realClock != nullptr));
    window->Load(FromQString(dir->path()));
    return *window;
  }
  // The window first, so nothing it runs outlives the fakes and the folder.
  void Close() {
    window.reset();
    dir.reset();
  }

  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<FakeDialogs> dialogs;
  std::unique_ptr<FakeMidiOutService> midi;
  std::unique_ptr<VirtualClock> clock;
  std::unique_ptr<MainWindow> window;
};

}  // namespace vamplet::test
