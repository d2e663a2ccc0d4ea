// The actions a pedal or a keyboard's button can start, and which of them play mode locks.
#pragma once

#include <array>

#include "core/text.h"

namespace vamplet {

enum class RemoteAction {
  PlayStop,
  NextSong,
  PreviousSong,
  TransposeUp,
  TransposeDown,
  TempoUp,
  TempoDown,
  Repeat,
  NextSection,
  Fill,
  StageView,
};

struct RemoteActionInfo {
  RemoteAction action;
  // The name in the preferences file; never changes once released.
  const char* id;
  const char32_t* caption;
  // False when the control the action stands for is locked in play mode (the song list, the
  // Settings menu, the Repeat box), so the pedal is refused whatever the mouse is refused.
  // Play/Stop and the Tempo label stay usable while a song plays.
  bool usableWhilePlaying;
};

inline constexpr std::array<RemoteActionInfo, 11> kRemoteActions{{
    {RemoteAction::PlayStop, "play-stop", U"Play / Stop", true},
    {RemoteAction::NextSong, "next-song", U"Next song", false},
    {RemoteAction::PreviousSong, "previous-song", U"Previous song", false},
    {RemoteAction::TransposeUp, "transpose-up", U"Transpose up", false},
    {RemoteAction::TransposeDown, "transpose-down", U"Transpose down", false},
    {RemoteAction::TempoUp, "tempo-up", U"Tempo +5", true},
    {RemoteAction::TempoDown, "tempo-down", U"Tempo -5", true},
    {RemoteAction::Repeat, "repeat", U"Repeat on/off", false},
    // The keyboard's arrangement, under a keyboard profile; nothing while no song plays.
    {RemoteAction::NextSection, "next-section", U"Next section (Main A-D)", true},
    {RemoteAction::Fill, "fill", U"Fill", true},
    {RemoteAction::StageView, "stage-view", U"Stage view on/off", true},
}};

// InfoOf and the assignments index the table by the action's value.
constexpr bool TableInActionOrder() {
  for (size_t i = 0; i < kRemoteActions.size(); ++i)
    if (static_cast<size_t>(kRemoteActions[i].action) != i) return false;
  return true;
}
static_assert(TableInActionOrder());

inline const RemoteActionInfo& InfoOf(RemoteAction action) {
  return kRemoteActions[static_cast<size_t>(action)];
}

}  // namespace vamplet
