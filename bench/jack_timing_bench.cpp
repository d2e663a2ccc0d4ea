// Timing of vamplet-cli play as an outside JACK client hears it: lost ticks, interval
// deviation and tempo error, from the frame of every Timing Clock tick received.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jack_midi_receiver.h"
#include "midi/short_message.h"
#include "platform/backend_quiet.h"
#include "platform/realtime_priority.h"
#include "platform/scheduled_send.h"
#include "platform/system_midi_service.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr int kTempo = 120;
constexpr double kTickMs = 60000.0 / kTempo / 24;

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t index =
      static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size()))) - 1;
  return values[std::min(index, values.size() - 1)];
}

// The port menu item whose caption is `caption`, from vamplet-cli ports; -1 when none is.
int PortItem(const std::string& cli, const std::string& caption) {
  const std::string command = "'" + cli + "' ports";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return -1;
  char line[512];
  int item = -1;
  while (std::fgets(line, sizeof line, out) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t tab = text.find('\t');
    if (tab != std::string::npos && text.substr(tab + 1) == caption) {
      item = std::atoi(text.c_str());
    }
  }
  pclose(out);
  return item;
}

constexpr const char* kReceiverPort = "JACK: vamplet-bench:in";

// Plays `seconds` of a performance with vamplet-cli to the receiver's port; its exit status.
int PlayWithCli(const std::string& cli, double seconds, vamplet::test::JackMidiReceiver& receiver) {
  const int port = PortItem(cli, kReceiverPort);
  if (port < 0) {
    std::fprintf(stderr, "jack_timing_bench: vamplet-cli does not list the receiver's port.\n");
    return -1;
  }
  const std::filesystem::path song = std::filesystem::temp_directory_path() /
                                     ("vamplet-bench-" + std::to_string(getpid()) + ".crd");
  std::ofstream(song, std::ios::binary)
      << "T:Bench\r\nB:4\r\nQ:" << kTempo << "\r\n.C|G7|Am|F|\r\n";
  const std::string stopAt = std::to_string(static_cast<long>(seconds * 1000));
  const std::string portText = std::to_string(port);
  std::vector<std::string> args = {cli,      "play",     song.string(), "--port",
                                   portText, "--repeat", "--stop-at",   stopAt};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, cli.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "jack_timing_bench: cannot start %s\n", cli.c_str());
    return -1;
  }
  // Drains the receiver while the performance runs, so its ring never fills.
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) receiver.Wait(SIZE_MAX, 100ms);
  std::filesystem::remove(song);
  return WEXITSTATUS(status);
}

// Sends the ticks as a timing thread does: woken at each due time, at real-time priority
// where allowed, through the program's own MIDI output service.
int PlayDirect(double seconds, vamplet::test::JackMidiReceiver& receiver) {
  std::unique_ptr<vamplet::MidiOutService> service = vamplet::CreateSystemMidiService();
  int32_t handle = vamplet::kClosedHandle;
  const uint32_t count = service->GetNumDevs();
  for (uint32_t d = 0; d < count && handle == vamplet::kClosedHandle; ++d) {
    std::string name;
    if (service->GetDevCaps(d, name) == vamplet::MidiResult::Ok && name == kReceiverPort) {
      if (service->Open(static_cast<int32_t>(d), handle) != vamplet::MidiResult::Ok) return -1;
    }
  }
  if (handle == vamplet::kClosedHandle) return -1;
  bool realtime = false;
  double lateMs = 0;
  std::thread timing([&] {
    realtime = vamplet::RaiseToRealtimePriority();
    const double firstMs = vamplet::MonotonicNowMs() + 100;
    const long ticks = std::lround(seconds * 1000 / kTickMs);
    for (long k = 0; k < ticks; ++k) {
      const double dueMs = firstMs + static_cast<double>(k) * kTickMs;
      std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double, std::milli>(dueMs))));
      lateMs = std::max(lateMs, vamplet::MonotonicNowMs() - dueMs);
      service->ShortMsgAt(handle, vamplet::PackShortMsg(0xF8), dueMs);
    }
  });
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<long>(seconds * 1000 + 100));
  while (std::chrono::steady_clock::now() < end) receiver.Wait(SIZE_MAX, 100ms);
  timing.join();
  receiver.Wait(SIZE_MAX, 100ms);
  std::fprintf(stderr, "jack_timing_bench: the timing thread woke up to %.3f ms late%s\n", lateMs,
               realtime ? "" : ", without real-time priority");
  service->Close(handle);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  const std::string how = argc > 2 ? argv[2] : VAMPLET_CLI_PATH;
  if (seconds <= 0) {
    std::fprintf(stderr,
                 "usage: jack_timing_bench [SECONDS [VAMPLET_CLI | --direct]] (under a JACK "
                 "server; bench/jack_timing_bench.sh starts one)\n");
    return 2;
  }
  vamplet::QuietSoundLibraries();
  vamplet::test::JackMidiReceiver receiver("vamplet-bench");
  if (!receiver.Ready()) {
    std::fprintf(stderr, "jack_timing_bench: no JACK server answers; start one first.\n");
    return 1;
  }
  const bool direct = how == "--direct";
  const int status = direct ? PlayDirect(seconds, receiver) : PlayWithCli(how, seconds, receiver);
  if (status < 0) return 1;
  receiver.Wait(SIZE_MAX, 300ms);

  const std::vector<std::vector<uint8_t>> messages = receiver.Wait(SIZE_MAX, 0ms);
  std::vector<uint32_t> ticks;
  std::vector<double> ticksUs;
  for (size_t i = 0; i < messages.size(); ++i) {
    if (messages[i] != std::vector<uint8_t>{0xF8}) continue;
    ticks.push_back(receiver.Frames()[i]);
    ticksUs.push_back(receiver.TimesUs()[i]);
  }
  if (ticks.size() < 2) {
    std::fprintf(stderr, "jack_timing_bench: %zu ticks arrived; the player exited with %d.\n",
                 ticks.size(), status);
    return 1;
  }
  const double framesPerMs = receiver.SampleRate() / 1000.0;
  // Every interval counts, a gap or two ticks together too: that is what the keyboard hears.
  // The same on JACK's clock, where the server puts each frame: a dummy driver on a busy
  // machine loses frames now and then, which a sound card does not; this shows the placement.
  std::vector<double> deviations, clockDeviations;
  for (size_t i = 1; i < ticks.size(); ++i) {
    const double ms = static_cast<int32_t>(ticks[i] - ticks[i - 1]) / framesPerMs;
    deviations.push_back(std::fabs(ms - kTickMs));
    clockDeviations.push_back(std::fabs((ticksUs[i] - ticksUs[i - 1]) / 1000 - kTickMs));
  }
  // The ticks due in the performance's time; vamplet-cli's last one may fall either side of
  // its Stop time.
  const long expected = std::lround(seconds * 1000 / kTickMs);
  const long lost = std::max(0L, expected - static_cast<long>(ticks.size()));
  // The tempo from first to last tick, counting the intervals between them on the grid.
  const double spanMs = static_cast<int32_t>(ticks.back() - ticks.front()) / framesPerMs;
  const double tempoError =
      100.0 * (kTickMs * static_cast<double>(std::lround(spanMs / kTickMs)) / spanMs - 1);
  std::printf(
      "jack_timing_bench: %s, %.0f s at %d BPM, %u frames at %u Hz: ticks %zu/%ld (lost %ld), "
      "interval deviation p99 %.3f ms max %.3f ms, tempo error %+.5f %% (on JACK's clock: "
      "p99 %.3f ms max %.3f ms)\n",
      direct ? "timing thread" : "vamplet-cli play", seconds, kTempo,
      static_cast<unsigned>(receiver.BufferSize()), receiver.SampleRate(), ticks.size(), expected,
      lost, Percentile(deviations, 99), *std::max_element(deviations.begin(), deviations.end()),
      tempoError, Percentile(clockDeviations, 99),
      *std::max_element(clockDeviations.begin(), clockDeviations.end()));
  return 0;
}
