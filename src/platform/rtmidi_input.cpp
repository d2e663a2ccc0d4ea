// The control input: listing the MIDI sources and receiving from the one chosen.
#include "platform/rtmidi_input.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include "midi/midi_out_service.h"
#include "midi/short_message.h"
#include "player/clock_input.h"

namespace vamplet {

namespace {

constexpr const char* kClientName = "Vamplet";
constexpr const char* kAlsaLabel = "ALSA: ";
constexpr const char* kJackLabel = "JACK: ";

// The program's own output ports ("Vamplet:Chords ...") are sources too; they carry chords.
bool Own(const std::string& port) { return port.rfind(kClientName, 0) == 0; }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void Quiet(RtMidiError::Type, const std::string&, void*) {}

}  // namespace

RtMidiInputService::RtMidiInputService() = default;

RtMidiInputService::~RtMidiInputService() {
  Close();
  alsaLister_.reset();
  if (jack_ != nullptr) jack_client_close(jack_);
}

std::vector<std::string> RtMidiInputService::AlsaSources() {
  if (!alsaTried_) {
    alsaTried_ = true;
    // RtMidi prints before it throws when the sequencer is missing; asking first keeps a
    // machine without one quiet.
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) == 0) {
      snd_seq_close(seq);
      try {
        alsaLister_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, kClientName);
        alsaLister_->setErrorCallback(Quiet);
      } catch (...) {
        alsaLister_.reset();
      }
    }
  }
  std::vector<std::string> ports;
  if (!alsaLister_) return ports;
  try {
    const unsigned count = alsaLister_->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      const std::string name = alsaLister_->getPortName(i);
      if (!name.empty() && !Own(name)) ports.push_back(kAlsaLabel + name);
    }
  } catch (...) {
    ports.clear();
  }
  return ports;
}

std::vector<std::string> RtMidiInputService::JackSources() {
  std::vector<std::string> ports;
  if (jack_ == nullptr) {
    jack_ = jack_client_open("Vamplet input list", JackNoStartServer, nullptr);
    if (jack_ == nullptr) return ports;
  }
  const char** names = jack_get_ports(jack_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
  if (names == nullptr) {
    // A server that went away answers nothing; the next listing asks a new one.
    jack_client_close(jack_);
    jack_ = nullptr;
    return ports;
  }
  for (const char** n = names; *n != nullptr; ++n)
    if (!Own(*n)) ports.push_back(kJackLabel + std::string(*n));
  jack_free(names);
  return ports;
}

std::vector<std::string> RtMidiInputService::ListPorts() {
  std::vector<std::string> ports = AlsaSources();
  for (std::string& port : JackSources()) ports.push_back(std::move(port));
  return ports;
}

MidiResult RtMidiInputService::Open(const std::string& name, Receiver receive) {
  Close();
  RtMidi::Api api = RtMidi::UNSPECIFIED;
  std::string port;
  if (StartsWith(name, kAlsaLabel)) {
    api = RtMidi::LINUX_ALSA;
    port = name.substr(std::string(kAlsaLabel).size());
  } else if (StartsWith(name, kJackLabel)) {
    api = RtMidi::UNIX_JACK;
    port = name.substr(std::string(kJackLabel).size());
  } else {
    return MidiResult::BadDeviceId;
  }
  if (api == RtMidi::UNIX_JACK && jack_ == nullptr) return MidiResult::NoDevice;
  try {
    auto in = std::make_unique<RtMidiIn>(api, kClientName);
    in->setErrorCallback(Quiet);
    const unsigned count = in->getPortCount();
    unsigned index = count;
    for (unsigned i = 0; i < count && index == count; ++i)
      if (in->getPortName(i) == port) index = i;
    if (index == count) return MidiResult::NoDevice;
    {
      std::lock_guard<std::mutex> lock(receiverMutex_);
      receiver_ = std::move(receive);
    }
    in->setCallback(OnMessage, this);
    // The keyboard's clock and transport are wanted (a performance may follow them).
    in->ignoreTypes(true, false, true);
    in->openPort(index, "Control");
    if (!in->isPortOpen()) return MidiResult::NotReady;
    open_ = std::move(in);
  } catch (const RtMidiError& e) {
    return e.getType() == RtMidiError::MEMORY_ERROR ? MidiResult::OutOfMemory
                                                    : MidiResult::NotReady;
  } catch (const std::bad_alloc&) {
    return MidiResult::OutOfMemory;
  } catch (...) {
    return MidiResult::NotReady;
  }
  return MidiResult::Ok;
}

void RtMidiInputService::Close() {
  // Closing the port ends RtMidi's reader, so no message arrives after this.
  open_.reset();
  std::lock_guard<std::mutex> lock(receiverMutex_);
  receiver_ = nullptr;
}

void RtMidiInputService::OnMessage(double, std::vector<unsigned char>* bytes, void* self) {
  // Channel messages press controls; clock, Start, Continue, Stop and Song Position drive a
  // performance that follows the keyboard. The rest (running status never reaches here:
  // RtMidi completes it) is dropped.
  if (bytes == nullptr || bytes->empty() || bytes->size() > 3 || (*bytes)[0] < 0x80) return;
  const int data1 = bytes->size() > 1 ? (*bytes)[1] : 0;
  const int data2 = bytes->size() > 2 ? (*bytes)[2] : 0;
  const uint32_t message = PackShortMsg((*bytes)[0], data1, data2);
  if ((*bytes)[0] >= 0xF0 && !IsClockMessage(message)) return;
  auto* service = static_cast<RtMidiInputService*>(self);
  std::lock_guard<std::mutex> lock(service->receiverMutex_);
  if (service->receiver_) service->receiver_(message);
}

}  // namespace vamplet
