// Process records from /proc: the start time from /proc/PID/stat, the boot from the kernel.
#include "core/process_probe.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace vamplet {

namespace {

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Field 22 of /proc/PID/stat, counted after the command name, which may hold spaces and
// parentheses of its own.
std::string StartTimeOf(long pid) {
  const std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return {};
  }
  return field;
}

std::string BootId() { return FirstLine("/proc/sys/kernel/random/boot_id"); }

}  // namespace

const SystemProcessProbe& SystemProcessProbe::Instance() {
  static const SystemProcessProbe probe;
  return probe;
}

ProcessRecord SystemProcessProbe::RecordOf(long pid) { return {pid, StartTimeOf(pid), BootId()}; }

ProcessRecord SystemProcessProbe::Self() const { return RecordOf(static_cast<long>(::getpid())); }

bool SystemProcessProbe::Alive(const ProcessRecord& record) const {
  if (record.pid <= 0) return false;
  if (!record.boot.empty() && record.boot != BootId()) return false;
  if (::kill(static_cast<pid_t>(record.pid), 0) != 0 && errno == ESRCH) return false;
  if (record.started.empty()) return true;
  const std::string started = StartTimeOf(record.pid);
  return started.empty() || started == record.started;
}

}  // namespace vamplet
