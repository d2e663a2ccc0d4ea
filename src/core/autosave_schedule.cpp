// The autosave's timing: soon after a pause, at a steady pace while the typing goes on.
#include "core/autosave_schedule.h"

#include <algorithm>

namespace vamplet {

void AutosaveSchedule::Edited(double at) {
  if (!firstEdit_) firstEdit_ = at;
  lastEdit_ = std::max(lastEdit_, at);
}

void AutosaveSchedule::Written(double at) {
  firstEdit_.reset();
  lastWrite_ = at;
}

void AutosaveSchedule::Clear() { firstEdit_.reset(); }

std::optional<double> AutosaveSchedule::DueAt() const {
  if (!firstEdit_) return std::nullopt;
  const double due = std::min(lastEdit_ + kAutosaveQuietMs, *firstEdit_ + kAutosaveIntervalMs);
  // The previous write came before the first waiting edit, so this never passes
  // firstEdit + interval either.
  return lastWrite_ ? std::max(due, *lastWrite_ + kAutosaveIntervalMs) : due;
}

}  // namespace vamplet
