// Building the bytes of a Standard MIDI File from recorded events.
#include "player/smf_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chords/chord_types.h"
#include "conductor/chord_messages.h"

namespace vamplet {

namespace {

struct TimedBytes {
  int64_t tick;
  std::string bytes;
};

// Writes the low `count` bytes of `value`, most significant first: 480 with count 2 gives 01 E0.
void PutBig(std::string& out, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Seven bits per byte, high groups first, with the top bit set on every byte but the last: 200
// splits into groups 48 and 01 and is written 81 48.
void PutVarLen(std::string& out, uint64_t value) {
  std::array<char, 10> groups{};
  int n = 0;
  // A do-while so that zero still writes one 00 byte.
  do {
    groups[n++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value > 0 && n < 10);
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<char>(groups[i] | (i > 0 ? 0x80 : 0)));
}

// A meta event: FF, its type, the data's length as a variable-length number, then the data.
std::string Meta(uint8_t type, const std::string& data) {
  std::string out = {static_cast<char>(0xFF), static_cast<char>(type)};
  PutVarLen(out, data.size());
  return out + data;
}

// Each event's delta is taken from the event before it, so `events` must come in tick order.
std::string Track(const std::vector<TimedBytes>& events, int64_t endTick) {
  std::string body;
  int64_t last = 0;
  for (const TimedBytes& e : events) {
    PutVarLen(body, static_cast<uint64_t>(e.tick - last));
    body += e.bytes;
    last = e.tick;
  }
  // End of track at `endTick`, or at once when the last event already lies beyond it.
  PutVarLen(body, static_cast<uint64_t>(std::max<int64_t>(endTick - last, 0)));
  body += Meta(0x2F, "");
  std::string out = "MTrk";
  PutBig(out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

// F0, the length of the rest, then the rest of the message up to and with F7.
std::string SysExEvent(const std::vector<uint8_t>& bytes) {
  std::string out = {static_cast<char>(0xF0)};
  // The length counts every byte after the leading F0; callers pass a message that is not empty.
  PutVarLen(out, bytes.size() - 1);
  for (size_t i = 1; i < bytes.size(); ++i) out.push_back(static_cast<char>(bytes[i]));
  return out;
}

// The packed message holds status, first data byte and second data byte from the low byte up;
// program change (C0) and channel pressure (D0) carry one data byte only.
std::string ChannelMessage(uint32_t message) {
  const uint8_t status = message & 0xFF;
  std::string out = {static_cast<char>(status), static_cast<char>((message >> 8) & 0x7F)};
  const uint8_t kind = status & 0xF0;
  if (kind != 0xC0 && kind != 0xD0) out.push_back(static_cast<char>((message >> 16) & 0x7F));
  return out;
}

}  // namespace

std::string BuildSmf(const std::vector<PlayEvent>& events, const SmfSong& song) {
  // At tempo 120 this is 480 * 120 / 60000 = 0.96 ticks per ms, so 500 ms becomes 480 ticks, one
  // beat.
  const double ticksPerMs = kSmfTicksPerBeat * song.tempo / 60000.0;
  auto tickOf = [&](double ms) { return static_cast<int64_t>(std::llround(ms * ticksPerMs)); };

  std::vector<TimedBytes> conductor, chords, clicks;
  std::string tempo;
  // Microseconds per beat: 60000000 / 120 = 500000, written as three bytes.
  PutBig(tempo, static_cast<uint32_t>(std::llround(60000000.0 / song.tempo)), 3);
  conductor.push_back({0, Meta(0x03, ToUtf8(song.title))});
  conductor.push_back({0, Meta(0x51, tempo)});
  // Time signature: the song's beats over 2^2 (quarter notes), 24 clocks per click, 8
  // thirty-seconds per quarter.
  conductor.push_back(
      {0, Meta(0x58, {static_cast<char>(song.beats), 2, 24, 8})});  // beats / quarter notes
  chords.push_back({0, Meta(0x03, "Chords")});
  clicks.push_back({0, Meta(0x03, "Clicks")});

  // The last selection restores the user's; every one before it highlights a measure.
  const auto restore = std::find_if(events.rbegin(), events.rend(), [](const PlayEvent& e) {
    return e.kind == PlayEvent::Kind::Select;
  });
  // A measure's marker stands at its first clock: the first measure of a pass is highlighted
  // before the count-in and its first clock follows Start; every later one is highlighted
  // two clocks ahead of its first.
  constexpr int64_t kTicksPerClock = kSmfTicksPerBeat / 24;
  // True before the first Start and again after each Stop, so a highlight made before the count-in
  // waits for the next Start.
  bool awaitingStart = true;
  std::string pendingMarker;
  bool markerPending = false;
  int64_t endTick = 0;
  for (const PlayEvent& e : events) {
    const int64_t tick = tickOf(e.time);
    endTick = std::max(endTick, tick);
    switch (e.kind) {
      case PlayEvent::Kind::Chord: {
        const uint32_t status = e.message & 0xFF;
        if (!e.bytes.empty()) {
          chords.push_back({tick, SysExEvent(e.bytes)});
        } else if (status < 0xF0) {
          chords.push_back({tick, ChannelMessage(e.message)});
        } else if (status == 0xFA) {
          if (markerPending) conductor.push_back({tick, pendingMarker});
          markerPending = false;
          awaitingStart = false;
        } else if (status == 0xFC) {
          awaitingStart = true;
        }
        break;
      }
      case PlayEvent::Kind::Click: clicks.push_back({tick, ChannelMessage(e.message)}); break;
      case PlayEvent::Kind::Select: {
        // Only the restoring selection is skipped, matched by address rather than by value.
        if (restore != events.rend() && &*restore == &e) break;
        const auto size = static_cast<int32_t>(song.chart.size());
        // Clamping keeps the substring inside the chart even when a recorded selection runs past
        // its end.
        const int32_t start = std::clamp(e.start, 0, size);
        const int32_t length = std::clamp(e.length, 0, size - start);
        const std::string marker = Meta(0x06, ToUtf8(TrimSpaces(song.chart.substr(start, length))));
        if (awaitingStart) {
          pendingMarker = marker;
          markerPending = true;
        } else {
          // Two clocks are 2 * 20 = 40 ticks, the lead with which later measures are highlighted.
          conductor.push_back({tick + 2 * kTicksPerClock, marker});
        }
        break;
      }
      case PlayEvent::Kind::Keys:
        if (e.root >= 0) {
          // 7F stands for "no bass" when the chord has no slash bass.
          const uint8_t bass = e.bass >= 0 ? SpelledRootByte(e.bass, e.bassAccidental) : 0x7F;
          chords.push_back(
              {tick,
               Meta(0x7F,
                    {0x43, 0x7B, 0x01, static_cast<char>(SpelledRootByte(e.root, e.accidental)),
                     static_cast<char>(ChordMessageType(e.type)), static_cast<char>(bass), 0x7F})});
        }
        break;
      case PlayEvent::Kind::HideKeys: break;
    }
  }
  // Markers placed two clocks ahead can pass the last event, so the tracks end after them.
  for (const TimedBytes& e : conductor) endTick = std::max(endTick, e.tick);

  // Header: length 6, format 1, three tracks, 480 ticks per beat.
  std::string out = "MThd";
  PutBig(out, 6, 4);
  PutBig(out, 1, 2);
  PutBig(out, 3, 2);
  PutBig(out, kSmfTicksPerBeat, 2);
  return out + Track(conductor, endTick) + Track(chords, endTick) + Track(clicks, endTick);
}

}  // namespace vamplet
