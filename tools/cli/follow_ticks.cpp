// Reading the list of --follow-ticks.
#include "follow_ticks.h"

#include <cmath>
#include <cstdlib>

#include "midi/short_message.h"
#include "player/player.h"

namespace vamplet {

namespace {

// The whole text must be used by strtod, and the value must be finite and not negative: "12.5"
// gives 12.5, while "12ms", "-1" and "inf" give nothing.
std::optional<double> Time(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

std::optional<uint32_t> Message(const std::string& kind) {
  // An item with no colon is a bare time and gives a Timing Clock.
  if (kind.empty()) return kTimingClock;
  if (kind == "start") return kStart;
  if (kind == "stop") return kStop;
  if (kind == "continue") return kContinue;
  // N must fit the two 7-bit data bytes of Song Position Pointer, low byte first: spp=300 packs 44
  // and 2.
  if (kind.rfind("spp=", 0) == 0) {
    const std::string number = kind.substr(4);
    char* end = nullptr;
    const long sixteenths = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || end != number.c_str() + number.size() || sixteenths < 0 ||
        sixteenths > 16383)
      return std::nullopt;
    return PackShortMsg(static_cast<int>(kSongPosition), static_cast<int>(sixteenths & 0x7F),
                        static_cast<int>(sixteenths >> 7));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseFollowTicks(const std::string& list,
                                            std::vector<ClockMessage>& messages) {
  messages.clear();
  size_t from = 0;
  // Because of `<=`, the item after the last comma is read too, so an empty list or a trailing
  // comma yields an empty item that fails as no time; after the loop, `messages` always holds at
  // least one entry.
  while (from <= list.size()) {
    const size_t comma = std::min(list.find(',', from), list.size());
    const std::string item = list.substr(from, comma - from);
    from = comma + 1;
    const size_t colon = item.find(':');
    const auto time = Time(item.substr(0, colon));
    const auto message = Message(colon == std::string::npos ? "" : item.substr(colon + 1));
    if (!time || !message)
      return "--follow-ticks: '" + item +
             "' is no clock time; give milliseconds (or MS:start, MS:stop, MS:continue, "
             "MS:spp=N) separated by commas.";
    // Equal times are allowed; only a time earlier than the previous one is refused.
    if (!messages.empty() && *time < messages.back().timeMs)
      return "--follow-ticks: the times must not go back ('" + item + "').";
    messages.push_back({*message, *time, 0});
  }
  // A list beginning with a clock or a stop gets Start inserted at 0 ms: "0,21,42" becomes Start
  // followed by three clocks.
  const uint32_t first = messages.front().Status();
  if (first != kStart && first != kContinue && first != kSongPosition)
    messages.insert(messages.begin(), ClockMessage{kStart, 0, 0});
  return std::nullopt;
}

}  // namespace vamplet
