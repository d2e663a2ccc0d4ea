// When the recovery file of a changed collection is due, from the times of the edits.
#pragma once

#include <optional>

namespace vamplet {

// A pause in the typing this long writes the recovery file...
constexpr double kAutosaveQuietMs = 2000;
// ...and typing that goes on writes it this often: never more often, and never an edit left
// unwritten for longer.
constexpr double kAutosaveIntervalMs = 10000;

// Times are milliseconds on one monotonic clock (the PlayClock's).
class AutosaveSchedule {
 public:
  void Edited(double at);
  // The recovery file now holds every edit so far.
  void Written(double at);
  // Nothing is left to write: the collection was saved, replaced or discarded.
  void Clear();
  // When the next write is due; nothing while no edit waits.
  std::optional<double> DueAt() const;

 private:
  std::optional<double> firstEdit_;  // the first edit the recovery file lacks
  double lastEdit_ = 0;
  std::optional<double> lastWrite_;
};

}  // namespace vamplet
