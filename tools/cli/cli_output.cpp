// Messages written with their length, never as C strings.
#include "cli_output.h"

namespace vamplet {

std::string Printable(const Text& text) {
  Text shown = text;
  for (char32_t& c : shown)
    if (c == U'\0') c = U'\u2400';
  return ToUtf8(shown);
}

void Say(std::FILE* out, const std::string& prefix, const Text& message) {
  const std::string line = prefix + Printable(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), out);
}

}  // namespace vamplet
