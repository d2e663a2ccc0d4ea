// The keyboard's clock on JACK, written frame by frame in the process callback.
#include "jack_clock_source.h"

#include <jack/jack.h>
#include <jack/midiport.h>

namespace vamplet::test {

JackClockSource::JackClockSource(const std::string& clientName) {
  client_ = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
  if (client_ == nullptr) return;
  port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (port_ == nullptr || jack_set_process_callback(client_, Process, this) != 0 ||
      jack_activate(client_) != 0) {
    jack_client_close(client_);
    client_ = nullptr;
  }
}

JackClockSource::~JackClockSource() {
  if (client_ != nullptr) jack_client_close(client_);
}

bool JackClockSource::ConnectTo(const std::string& port) {
  return jack_connect(client_, jack_port_name(port_), port.c_str()) == 0;
}

void JackClockSource::Play(int ticks, double firstFrames, double lastFrames) {
  ticks_ = ticks;
  first_ = firstFrames;
  last_ = lastFrames;
  nextFrame_ = static_cast<double>(jack_frame_time(client_) + 4 * jack_get_buffer_size(client_));
  started_ = true;
}

int JackClockSource::Process(uint32_t frames, void* self) {
  auto* s = static_cast<JackClockSource*>(self);
  void* buffer = jack_port_get_buffer(s->port_, frames);
  jack_midi_clear_buffer(buffer);
  if (!s->started_ || s->finished_) return 0;
  const jack_nframes_t base = jack_last_frame_time(s->client_);
  while (true) {
    auto offset = static_cast<int32_t>(static_cast<jack_nframes_t>(s->nextFrame_) - base);
    if (offset >= static_cast<int32_t>(frames)) break;
    if (offset < 0) offset = 0;
    jack_midi_data_t* m = jack_midi_event_reserve(buffer, static_cast<uint32_t>(offset), 1);
    if (m == nullptr) break;
    if (s->sent_ < 0) {
      m[0] = 0xFA;
      s->sent_ = 0;
    } else if (s->sent_ < s->ticks_) {
      m[0] = 0xF8;
      ++s->sent_;
      s->nextFrame_ += s->first_ + (s->last_ - s->first_) * s->sent_ / s->ticks_;
    } else {
      m[0] = 0xFC;
      s->finished_ = true;
      break;
    }
  }
  return 0;
}

}  // namespace vamplet::test
