// One open JACK MIDI port: a client of our own that writes each message at its due frame.
#include "platform/jack_midi_connection.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include "midi/midi_out_service.h"
#include "platform/scheduled_send.h"

namespace vamplet {

namespace {

constexpr const char* kClientName = "Vamplet";
constexpr const char* kPortName = "Chords";
// Room for a few seconds of dense playing and some whole system exclusive messages.
constexpr size_t kRingBytes = 1 << 16;
// How often a send looks whether its port is still there; a port that went away (the
// receiving program quit) fails the send instead of swallowing it.
constexpr double kPresenceIntervalMs = 200;
// The longest a closing port waits for its last messages to go out.
constexpr double kDrainLimitMs = 1000;

// What precedes each message's bytes in the ring.
struct Record {
  jack_time_t at;  // microseconds of JACK's clock: due time plus latency
  uint32_t size;
};

}  // namespace

JackMidiConnection::JackMidiConnection(std::string target)
    : target_(std::move(target)), ring_(kRingBytes) {}

JackMidiConnection::~JackMidiConnection() {
  if (client_ == nullptr) return;
  // What was sent is still due: a port closed right after Stop (the end of vamplet-cli play,
  // a shut-down) must still deliver the note-offs and the Stop, so closing waits until the
  // process callback has written every message, and one more cycle for the receiver to take
  // them, unless the server or the receiver is gone.
  const double until = MonotonicNowMs() + kDrainLimitMs;
  bool waited = false;
  while (!serverGone_ && !vanished_ && ring_.ReadSpace() > 0 && MonotonicNowMs() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    waited = true;
  }
  if (waited && !serverGone_)
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(LatencyMs()));
  // Closing waits for a running process callback, so the ring is freed after its last use.
  jack_client_close(client_);
}

MidiResult JackMidiConnection::Open(const std::string& target,
                                    std::unique_ptr<MidiPortConnection>& connection) {
  std::unique_ptr<JackMidiConnection> opened(new JackMidiConnection(target));
  const MidiResult result = opened->Start();
  if (result == MidiResult::Ok) connection = std::move(opened);
  return result;
}

MidiResult JackMidiConnection::Start() {
  client_ = jack_client_open(kClientName, JackNoStartServer, nullptr);
  if (client_ == nullptr) return MidiResult::NoDevice;
  jack_on_info_shutdown(
      client_,
      [](jack_status_t, const char*, void* self) {
        static_cast<JackMidiConnection*>(self)->serverGone_ = true;
      },
      this);
  port_ = jack_port_register(client_, kPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (port_ == nullptr || jack_set_process_callback(client_, Process, this) != 0) {
    return MidiResult::NotReady;
  }
  // A message must fit an empty port buffer whole, with room for the event's own header.
  const size_t buffer = jack_port_type_get_buffer_size(client_, JACK_DEFAULT_MIDI_TYPE);
  largestMessage_ = buffer > 64 ? std::min(buffer - 64, kRingBytes / 2) : 0;
  if (jack_activate(client_) != 0) return MidiResult::NotReady;
  if (jack_port_by_name(client_, target_.c_str()) == nullptr) return MidiResult::NoDevice;
  const int connected = jack_connect(client_, jack_port_name(port_), target_.c_str());
  if (connected != 0 && connected != EEXIST) return MidiResult::NotReady;
  checkedMs_ = MonotonicNowMs();
  return MidiResult::Ok;
}

double JackMidiConnection::LatencyMs() const {
  const double rate = jack_get_sample_rate(client_);
  const double period = rate > 0 ? 1000.0 * jack_get_buffer_size(client_) / rate : 0;
  return period + kSenderLatenessAllowanceMs;
}

// libjack keeps its time on a clock of its own: jackd2 1.9 on Linux reads CLOCK_MONOTONIC_RAW,
// which stands hundreds of milliseconds apart from CLOCK_MONOTONIC on a machine that has been
// up a while and runs at a rate NTP does not slew; other builds use other sources. Measuring
// the offset at every send, between two close readings of our clock, converts exactly
// whichever it is and follows any slew between them.
jack_time_t JackMidiConnection::ToJackTime(double monotonicMs) const {
  double before = 0, after = 0;
  jack_time_t jackNow = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    before = MonotonicNowMs();
    jackNow = jack_get_time();
    after = MonotonicNowMs();
    if (after - before < 0.02) break;  // not preempted between the readings
  }
  const double at = static_cast<double>(jackNow) + 1000.0 * (monotonicMs - (before + after) / 2);
  return at > 0 ? static_cast<jack_time_t>(at) : 0;
}

bool JackMidiConnection::TargetPresent() {
  if (vanished_) return false;
  const double now = MonotonicNowMs();
  if (now - checkedMs_ < kPresenceIntervalMs) return true;
  checkedMs_ = now;
  // Once gone, the connection stays gone: a port that comes back is a new device that the
  // port menu opens afresh.
  vanished_ = jack_port_by_name(client_, target_.c_str()) == nullptr;
  return !vanished_;
}

MidiResult JackMidiConnection::Send(const uint8_t* bytes, size_t size) {
  return SendAt(bytes, size, MonotonicNowMs());
}

MidiResult JackMidiConnection::SendAt(const uint8_t* bytes, size_t size, double dueMs) {
  if (serverGone_) return MidiResult::NoDevice;
  std::lock_guard<std::mutex> lock(senders_);
  if (!TargetPresent()) return MidiResult::NoDevice;
  if (size == 0 || size > largestMessage_) return MidiResult::NotReady;
  // A message sent at once answers something this cycle may still be carrying (a keyboard's
  // clock at a later frame than the cycle's first): one period from now it lands after it.
  const double at = std::isfinite(dueMs) ? dueMs + LatencyMs()
                                         : MonotonicNowMs() + LatencyMs() -
                                               kSenderLatenessAllowanceMs;
  const Record record{ToJackTime(at), static_cast<uint32_t>(size)};
  return ring_.Write(&record, sizeof record, bytes, size) ? MidiResult::Ok : MidiResult::NotReady;
}

// JACK's real-time thread: no locks, no allocation. Messages leave the ring in the order
// they were sent; the first one due in a later cycle ends this cycle's work.
int JackMidiConnection::Process(uint32_t frames, void* self) {
  auto* c = static_cast<JackMidiConnection*>(self);
  void* buffer = jack_port_get_buffer(c->port_, frames);
  jack_midi_clear_buffer(buffer);
  // The server's estimate of when this cycle's frames sound, as jack_time_to_frames uses it.
  // A server without real-time rights can miss its wake-ups so badly that its estimate of the
  // next cycle comes out before this one; the nominal rate then stands in for that cycle.
  jack_nframes_t cycleStart = 0;
  jack_time_t startUs = 0, nextUs = 0;
  float periodUs = 0;
  if (jack_get_cycle_times(c->client_, &cycleStart, &startUs, &nextUs, &periodUs) != 0) {
    cycleStart = jack_last_frame_time(c->client_);
    startUs = jack_get_time();
  }
  const double nominalUs = 1e6 / jack_get_sample_rate(c->client_);
  double usPerFrame = nextUs > startUs ? static_cast<double>(nextUs - startUs) / frames : 0;
  if (usPerFrame < nominalUs / 2 || usPerFrame > nominalUs * 2) usPerFrame = nominalUs;

  uint32_t earliest = 0;  // events must not go back in time within the buffer
  Record record;
  while (c->ring_.Peek(&record, sizeof record)) {
    const double offset =
        std::round((static_cast<double>(record.at) - static_cast<double>(startUs)) / usPerFrame);
    if (offset >= frames) break;
    const uint32_t at = std::max(earliest, offset > 0 ? static_cast<uint32_t>(offset) : 0u);
    jack_midi_data_t* data = jack_midi_event_reserve(buffer, at, record.size);
    if (data == nullptr) {
      // A full buffer waits for the next cycle; a message no empty buffer holds is dropped.
      if (jack_midi_get_event_count(buffer) > 0) break;
      c->ring_.Read(nullptr, sizeof record + record.size);
      continue;
    }
    c->ring_.Read(nullptr, sizeof record);
    c->ring_.Read(data, record.size);
    earliest = at;
  }
  return 0;
}

}  // namespace vamplet
