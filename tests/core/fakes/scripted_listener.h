// An engine listener whose answers a test sets as it goes, and which counts what it heard.
#pragma once

#include <functional>
#include <vector>

#include "engine/engine_listener.h"

namespace vamplet::test {

class ScriptedListener : public EngineListener {
 public:
  void CollectionStateChanged() override { ++collectionStateChanges; }
  void SectionsShown(const Text& sections) override {
    if (sectionsShown) sectionsShown(sections);
  }
  void OfferRecovery(const std::vector<RecoveryEntry>& left) override { offered = left; }
  bool RemoteBlocked() const override { return remoteBlocked; }
  bool BeforeRemoteAction(RemoteAction action) override {
    return !beforeRemoteAction || beforeRemoteAction(action);
  }

  int collectionStateChanges = 0;
  std::vector<RecoveryEntry> offered;
  bool remoteBlocked = false;
  std::function<bool(RemoteAction)> beforeRemoteAction;
  std::function<void(const Text&)> sectionsShown;
};

}  // namespace vamplet::test
