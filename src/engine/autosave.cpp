// The autosave's polling: edits are noticed by the collection's revision, timed by the schedule.
#include "engine/autosave.h"

#include <algorithm>

namespace vamplet {

AutosaveStep Autosave::Poll() {
  const double now = clock_.Now();
  AutosaveStep step;
  if (!store_.Folder().empty()) {
    if (!songs_.FileChanged()) {
      // Saved, or read anew: the chord file on disk holds everything.
      Forget();
    } else if (songs_.Revision() != seenRevision_ ||
               (store_.HasAutosave() && settings_.ChordFileName != writtenFor_)) {
      seenRevision_ = songs_.Revision();
      // The edit came at some moment since the previous look; taking the earliest keeps
      // every promise about how soon it is written.
      schedule_.Edited(previousPoll_.value_or(now));
    }
    const std::optional<double> due = schedule_.DueAt();
    if (due && now >= *due) {
      step.wrote = true;
      step.written = Write(now);
    }
  }
  previousPoll_ = now;
  const std::optional<double> due = schedule_.DueAt();
  step.nextPollMs = due ? std::clamp(*due - now, 0.0, kPollMs) : kPollMs;
  return step;
}

Outcome Autosave::Write(double now) {
  Outcome written = store_.Autosave(songs_, settings_.ChordFileName);
  schedule_.Written(now);
  if (written.ok()) {
    writtenFor_ = settings_.ChordFileName;
  } else {
    // Tried again at the autosave's pace, not at every look.
    schedule_.Edited(now);
  }
  return written;
}

Outcome Autosave::WriteNow() {
  if (store_.Folder().empty() || !songs_.FileChanged()) return Outcome::Done();
  seenRevision_ = songs_.Revision();
  return Write(clock_.Now());
}

void Autosave::Forget() {
  store_.RemoveAutosave();
  schedule_.Clear();
  seenRevision_ = songs_.Revision();
}

void Autosave::CollectionReplaced() { Forget(); }

void Autosave::End() {
  schedule_.Clear();
  store_.EndSession();
}

}  // namespace vamplet
