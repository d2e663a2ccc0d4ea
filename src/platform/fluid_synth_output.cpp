// The built-in synthesizer: FluidSynth with a General MIDI sound font.
#include "platform/fluid_synth_output.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "midi/midi_out_service.h"
#include "platform/backend_quiet.h"

namespace vamplet {

namespace {

void CollectOption(void* data, const char*, const char* option) {
  static_cast<std::vector<std::string>*>(data)->push_back(option);
}

// Room for a few seconds of dense playing.
constexpr size_t kRingBytes = 1 << 14;
// How fast the estimate of the output's lead may fall: a sound card 200 ppm slower than
// the clock is still followed.
constexpr double kLeadFallPerSample = 200e-6;

}  // namespace

struct FluidSynthOutput::Event {
  int64_t sample;  // of the synthesizer's output, counted from Start
  uint8_t bytes[3];
  uint8_t size;
};

std::vector<std::string> FluidSynthOptions::DefaultSoundFonts() {
  const std::string dir = "/usr/share/sounds/sf2/";
  return {dir + "default-GM.sf2", dir + "FluidR3_GM.sf2", dir + "TimGM6mb.sf2"};
}

FluidSynthOutput::FluidSynthOutput(FluidSynthOptions options)
    : options_(std::move(options)), ring_(kRingBytes) {}

FluidSynthOutput::~FluidSynthOutput() { Stop(); }

MidiResult FluidSynthOutput::Start() {
  if (synth_ != nullptr) return MidiResult::Ok;
  // What a run before left unplayed goes; nothing renders yet, so this thread may read.
  ring_.Read(nullptr, ring_.ReadSpace());
  std::error_code ec;
  const auto font =
      std::find_if(options_.soundFonts.begin(), options_.soundFonts.end(),
                   [&ec](const std::string& f) { return std::filesystem::is_regular_file(f, ec); });
  if (font == options_.soundFonts.end()) return MidiResult::NoDriver;

  settings_ = new_fluid_settings();
  if (settings_ == nullptr) return MidiResult::OutOfMemory;
  // Loading only the samples that the selected presets use keeps the open short.
  fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings_, "audio.jack.autoconnect", 1);
  fluid_settings_setstr(settings_, "audio.jack.id", "Vamplet synthesizer");
  synth_ = new_fluid_synth(settings_);
  if (synth_ == nullptr) {
    Stop();
    return MidiResult::OutOfMemory;
  }
  double rate = 44100;
  fluid_settings_getnum(settings_, "synth.sample-rate", &rate);
  samplesPerMs_ = rate / 1000;
  latencySamples_ = std::llround(kSenderLatenessAllowanceMs * samplesPerMs_);
  rendered_ = 0;
  rendering_ = false;
  lead_ = -samplesPerMs_ * options_.nowMs();
  // The audio output comes before the sound font, so a machine without sound fails at once.
  if (options_.audio && !StartAudio()) {
    Stop();
    return MidiResult::NotReady;
  }
  if (fluid_synth_sfload(synth_, font->c_str(), 1) == FLUID_FAILED) {
    Stop();
    return MidiResult::NoDriver;
  }
  // Loading the font can take long: until the output has rendered, messages are placed as
  // if it started now, not before the font came.
  if (!rendering_) lead_ = -samplesPerMs_ * options_.nowMs();
  return MidiResult::Ok;
}

bool FluidSynthOutput::StartAudio() {
  std::vector<std::string> offered;
  fluid_settings_foreach_option(settings_, "audio.driver", &offered, CollectOption);
  // Never "file" (it writes into the working directory), and JACK only when its server
  // already runs, since FluidSynth's JACK driver may otherwise wait for one to start.
  for (const char* name : {"pipewire", "pulseaudio", "alsa", "jack"}) {
    if (std::find(offered.begin(), offered.end(), name) == offered.end()) continue;
    if (std::string(name) == "jack" && !JackServerRunning()) continue;
    fluid_settings_setstr(settings_, "audio.driver", name);
    driver_ = new_fluid_audio_driver2(settings_, OnAudio, this);
    if (driver_ != nullptr) {
      driverName_ = name;
      return true;
    }
  }
  return false;
}

void FluidSynthOutput::Stop() {
  // The driver goes first, so no rendering runs while the synthesizer goes.
  if (driver_ != nullptr) delete_fluid_audio_driver(driver_);
  std::lock_guard<std::mutex> lock(senders_);
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
  driver_ = nullptr;
  synth_ = nullptr;
  settings_ = nullptr;
  driverName_.clear();
}

MidiResult FluidSynthOutput::Send(const uint8_t* bytes, size_t size) {
  return SendAt(bytes, size, options_.nowMs());
}

MidiResult FluidSynthOutput::SendAt(const uint8_t* bytes, size_t size, double dueMs) {
  std::lock_guard<std::mutex> lock(senders_);
  if (synth_ == nullptr) return MidiResult::BadHandle;
  if (size == 0 || size > 3) return MidiResult::Ok;
  if (!std::isfinite(dueMs)) dueMs = options_.nowMs();  // kSendAtOnce
  Event event{std::llround(dueMs * samplesPerMs_ + lead_.load()) + latencySamples_, {}, 0};
  std::copy(bytes, bytes + size, event.bytes);
  event.size = static_cast<uint8_t>(size);
  return ring_.Write(&event, sizeof event) ? MidiResult::Ok : MidiResult::NotReady;
}

void FluidSynthOutput::Apply(const uint8_t* bytes, size_t size) {
  const int channel = bytes[0] & 0x0F;
  const int d1 = size > 1 ? bytes[1] : 0;
  const int d2 = size > 2 ? bytes[2] : 0;
  // A note-off for a note that no longer sounds is no failure of the device, so the
  // synthesizer's own results are not passed on.
  switch (bytes[0] & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth_, channel, d1); break;
    case 0x90: fluid_synth_noteon(synth_, channel, d1, d2); break;
    case 0xA0: fluid_synth_key_pressure(synth_, channel, d1, d2); break;
    case 0xB0: fluid_synth_cc(synth_, channel, d1, d2); break;
    case 0xC0: fluid_synth_program_change(synth_, channel, d1); break;
    case 0xD0: fluid_synth_channel_pressure(synth_, channel, d1); break;
    case 0xE0: fluid_synth_pitch_bend(synth_, channel, d1 | (d2 << 7)); break;
    default:
      if (bytes[0] == 0xFF) fluid_synth_system_reset(synth_);
      break;  // clock, Start and Stop drive no sound
  }
}

// Runs on the audio driver's thread, or in Render without audio: no locks, no allocation.
void FluidSynthOutput::RenderScheduled(float* left, float* right, int frames) {
  Event event;
  int done = 0;
  while (done < frames) {
    int64_t next = rendered_ + (frames - done);
    while (ring_.Peek(&event, sizeof event)) {
      if (event.sample > rendered_) {
        next = std::min(next, event.sample);
        break;
      }
      ring_.Read(nullptr, sizeof event);
      Apply(event.bytes, event.size);
    }
    const int chunk = static_cast<int>(next - rendered_);
    fluid_synth_write_float(synth_, chunk, left, done, 1, right, done, 1);
    done += chunk;
    rendered_ += chunk;
  }
  const double lead = static_cast<double>(rendered_) - samplesPerMs_ * options_.nowMs();
  // The first rendering sets where the output stands; the guess from Start does not count.
  lead_ =
      rendering_.exchange(true) ? std::max(lead, lead_.load() - kLeadFallPerSample * frames) : lead;
}

int FluidSynthOutput::OnAudio(void* self, int frames, int, float*[], int nout, float* out[]) {
  if (nout < 2) return FLUID_FAILED;
  static_cast<FluidSynthOutput*>(self)->RenderScheduled(out[0], out[1], frames);
  return FLUID_OK;
}

bool FluidSynthOutput::Render(float* left, float* right, int frames) {
  if (synth_ == nullptr || driver_ != nullptr || frames < 0) return false;
  RenderScheduled(left, right, frames);
  return true;
}

}  // namespace vamplet
