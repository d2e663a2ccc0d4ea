// What the engine tells the window beyond its seams, on the window's thread; each default
// suits a run without windows.
#pragma once

#include <vector>

#include "chordfile/recovery_store.h"
#include "core/text.h"
#include "remote/remote_action.h"

namespace vamplet {

class EngineListener {
 public:
  virtual ~EngineListener() = default;
  // The chord file's name, whether it is open read-only, or the mark of unsaved changes
  // changed: what the window's title shows.
  virtual void CollectionStateChanged() {}
  // The keyboard's section playing and the one queued, as SectionsText words it ("" when
  // nothing is known, and always under Generic).
  virtual void SectionsShown(const Text& /*sections*/) {}
  // The end of start-up found collections that copies no longer running left unsaved; only
  // asked when a recovery folder is set.
  virtual void OfferRecovery(const std::vector<RecoveryEntry>& /*left*/) {}
  // True while a dialog waits for the user: a remote press then does nothing, as a click on
  // the window could not either.
  virtual bool RemoteBlocked() const { return false; }
  // Asked before a remote action runs; false holds it back, as for a song step that waits to
  // be confirmed.
  virtual bool BeforeRemoteAction(RemoteAction /*action*/) { return true; }
  // The remote action that shows or leaves the stage view.
  virtual void ToggleStageView() {}
};

}  // namespace vamplet
