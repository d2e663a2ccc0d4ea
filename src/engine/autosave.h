// The autosave: notices edits of the collection and writes its recovery file when due.
#pragma once

#include <cstdint>
#include <optional>

#include "chordfile/recovery_store.h"
#include "core/autosave_schedule.h"
#include "core/outcome.h"
#include "player/play_clock.h"
#include "settings/settings.h"
#include "songs/song_collection.h"

namespace vamplet {

struct AutosaveStep {
  bool wrote = false;
  Outcome written = Outcome::Done();  // what the write came to, when there was one
  double nextPollMs = 0;              // when to look again
};

class Autosave {
 public:
  // The longest time between two looks; a due write shortens it.
  static constexpr double kPollMs = 250;

  Autosave(const SongCollection& songs, const Settings& settings, RecoveryStore& store,
           PlayClock& clock)
      : songs_(songs), settings_(settings), store_(store), clock_(clock) {}

  // Looks for edits since the last look and writes the recovery file when it is due. Nothing
  // happens while the store has no folder.
  AutosaveStep Poll();
  // Writes a changed collection's recovery file at once: the session ends with no one to ask,
  // or a collection was just restored. Done without writing when nothing changed.
  Outcome WriteNow();
  // New or Open replaced the collection, after the user was asked about the old one.
  void CollectionReplaced();
  // A clean exit: this copy's recovery file goes.
  void End();

 private:
  Outcome Write(double now);
  void Forget();

  const SongCollection& songs_;
  const Settings& settings_;
  RecoveryStore& store_;
  PlayClock& clock_;
  AutosaveSchedule schedule_;
  uint64_t seenRevision_ = 0;
  std::optional<double> previousPoll_;
  Text writtenFor_;  // the chord file name the recovery file was written under
};

}  // namespace vamplet
