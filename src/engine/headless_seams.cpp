// Stand-ins for the windows when the core runs without a display.
#include "engine/headless_seams.h"

namespace vamplet {

MsgAnswer CapturingDialogs::MessageBox(const Text& text, const Text&, MsgButtons buttons, MsgIcon) {
  messages.push_back(text);
  // An Ok-only box is answered Ok; a box with any other buttons, such as Yes/No or Yes/No/Cancel,
  // is answered No.
  return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
}

int CapturingDialogs::Choose(const Text& text, const Text&, const std::vector<Text>& buttons,
                             MsgIcon) {
  messages.push_back(text);
  // The index of the last button: three buttons give 2. An empty list gives -1.
  return static_cast<int>(buttons.size()) - 1;
}

void CapturingDialogs::SetHourglass(bool) {}

Seams HeadlessSeams::For(ChartView& chart, KeyMarkers& markers, PlayClock& clock,
                         MidiOutService& midi, const OwnSeams& own) {
  // Each seam the caller brings, or the stand-in.
  const auto pick = []<typename T>(T* given, T& standIn) -> T& { return given ? *given : standIn; };
  return Seams{pick(own.dialogs, static_cast<Dialogs&>(dialogs)),
               pick(own.display, static_cast<SongDisplay&>(display)),
               chart,
               markers,
               pick(own.settingsDisplay, static_cast<SettingsDisplay&>(settingsDisplay)),
               pick(own.controls, static_cast<PlayControls&>(controls)),
               clock,
               midi,
               pick(own.shell, static_cast<ShellWindows&>(shell)),
               pick(own.host, static_cast<PerformanceHost&>(host)),
               pick(own.ui, static_cast<UiQueue&>(ui)),
               pick(own.listener, listener)};
}

std::optional<Text> CapturingDialogs::FileDialog(FileDialogMode, const Text&, const Text&, int,
                                                 const Text&, int*) {
  // Every file dialog counts as cancelled, so no open or save on a path goes ahead.
  return std::nullopt;
}

}  // namespace vamplet
