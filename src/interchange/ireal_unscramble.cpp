// Unscrambling iReal Pro progressions.
//
// The scheme, as the open-source readers of the format describe it (pianosnake/ireal-reader,
// and infojunkie/ireal-musicxml's parser, which credits ironss/accompaniser): the text is cut
// into blocks of 50 characters, leaving the last block unscrambled when 50 or 51 characters
// or fewer remain. In each scrambled block, positions 0-4 trade places with 49-45 and
// positions 10-23 with 39-26. Afterwards "Kcl" stands for "| x", "LZ" for " |" and "XyQ" for
// three spaces.
#include "interchange/ireal_unscramble.h"

#include <string_view>
#include <utility>

namespace vamplet {

namespace {

constexpr size_t kBlock = 50;

void UnscrambleBlock(Text& text, size_t at) {
  for (size_t i = 0; i < 5; ++i) std::swap(text[at + i], text[at + kBlock - 1 - i]);
  for (size_t i = 10; i < 24; ++i) std::swap(text[at + i], text[at + kBlock - 1 - i]);
}

}  // namespace

Text UnscrambleIRealMusic(const Text& scrambled) {
  Text text = scrambled;
  for (size_t at = 0; text.size() - at > kBlock + 1; at += kBlock) UnscrambleBlock(text, at);
  struct Code {
    std::u32string_view code;
    std::u32string_view meaning;
  };
  static constexpr Code kCodes[] = {{U"Kcl", U"| x"}, {U"LZ", U" |"}, {U"XyQ", U"   "}};
  // One pass per code, in this order, as the format's writers expand them.
  for (const Code& code : kCodes) {
    Text out;
    out.reserve(text.size() + text.size() / 8);
    size_t from = 0;
    for (size_t at = text.find(code.code); at != Text::npos; at = text.find(code.code, from)) {
      out.append(text, from, at - from).append(code.meaning);
      from = at + code.code.size();
    }
    out.append(text, from, Text::npos);
    text = std::move(out);
  }
  return text;
}

}  // namespace vamplet
