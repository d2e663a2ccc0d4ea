// Sends timed ticks and whole system exclusive messages to an ALSA port of the port menu, for
// a receiver outside (aseqdump, amidi) to show; run by alsa_rig_job.sh in a guest with ALSA.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "midi/midi_out_service.h"
#include "midi/short_message.h"
#include "platform/backend_quiet.h"
#include "platform/realtime_priority.h"
#include "platform/scheduled_send.h"
#include "platform/system_midi_service.h"

int main(int argc, char** argv) {
  using namespace vamplet;
  if (argc != 2) {
    std::fprintf(stderr, "usage: vamplet_alsa_send_check CAPTION_PART\n");
    return 2;
  }
  QuietSoundLibraries();
  std::unique_ptr<MidiOutService> service = CreateSystemMidiService();
  int32_t handle = kClosedHandle;
  std::string caption;
  for (uint32_t d = 0; d < service->GetNumDevs() && handle == kClosedHandle; ++d) {
    if (service->GetDevCaps(d, caption) == MidiResult::Ok &&
        caption.find(argv[1]) != std::string::npos) {
      if (service->Open(static_cast<int32_t>(d), handle) != MidiResult::Ok) handle = kClosedHandle;
    }
  }
  if (handle == kClosedHandle) {
    std::fprintf(stderr, "no port of the menu holds \"%s\"\n", argv[1]);
    return 1;
  }
  std::printf("port: %s\nreal-time priority: %s\n", caption.c_str(),
              RaiseToRealtimePriority() ? "yes" : "no");
  int failures = 0;
  double latest = 0;
  const double firstMs = MonotonicNowMs() + 20;
  failures += service->ShortMsgAt(handle, PackShortMsg(0xFA), firstMs) != MidiResult::Ok;
  for (int k = 0; k < 24; ++k) {
    const double dueMs = firstMs + k * 500.0 / 24;
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::milli>(dueMs))));
    latest = std::max(latest, MonotonicNowMs() - dueMs);
    failures += service->ShortMsgAt(handle, PackShortMsg(0xF8), dueMs) != MidiResult::Ok;
  }
  const std::vector<uint8_t> identityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  std::vector<uint8_t> dump(200, 0x55);
  dump.front() = 0xF0;
  dump.back() = 0xF7;
  failures += service->LongMsgAt(handle, identityRequest, MonotonicNowMs()) != MidiResult::Ok;
  failures += service->LongMsgAt(handle, dump, MonotonicNowMs()) != MidiResult::Ok;
  failures += service->ShortMsgAt(handle, PackShortMsg(0xFC), MonotonicNowMs()) != MidiResult::Ok;
  service->Close(handle);
  std::printf(
      "sent 24 ticks (woken up to %.3f ms late), 2 system exclusive messages (6 and "
      "200 bytes); failed sends: %d\n",
      latest, failures);
  return failures == 0 ? 0 : 1;
}
