// Which process this is, and whether a process named by an earlier record still runs.
#pragma once

#include <string>

namespace vamplet {

// A process as a lock file records it. The start time and the boot tell a process from a later
// one that was given the same number.
struct ProcessRecord {
  long pid = 0;
  std::string started;  // the start time the system gives it since boot; may be empty
  std::string boot;     // the system's boot identity; may be empty
};

class ProcessProbe {
 public:
  virtual ~ProcessProbe() = default;
  virtual ProcessRecord Self() const = 0;
  // Whether the process `record` names still runs: the same number, started at the same
  // time, since the same boot. A part the record leaves empty is not compared.
  virtual bool Alive(const ProcessRecord& record) const = 0;
};

// The processes of this system, as /proc and kill(pid, 0) tell them.
class SystemProcessProbe : public ProcessProbe {
 public:
  static const SystemProcessProbe& Instance();
  ProcessRecord Self() const override;
  bool Alive(const ProcessRecord& record) const override;
  // The record of the running process `pid`; its start time is empty when unknown.
  static ProcessRecord RecordOf(long pid);
};

}  // namespace vamplet
