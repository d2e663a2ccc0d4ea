// Weighing the tones a chord name asks for against each chord type.
#include "interchange/nearest_chord_type.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <limits>
#include <string_view>

#include "chords/chord_types.h"

namespace vamplet {

namespace {

const ChordTypeTable& Types() {
  static const ChordTypeTable table;
  return table;
}

using ToneSet = std::bitset<12>;

ToneSet TypeTones(int type) {
  ToneSet tones;
  const auto& interval = Types().ChordTypes[type].Interval;
  for (const int16_t tone : interval) {
    if (tone >= 0) tones.set(static_cast<size_t>(tone) % 12);
  }
  return tones;
}

// How much each tone a suffix asks for weighs in choosing a type: the third and the seventh
// carry a chord's function, an alteration written out (b9, #11) is the colour the writer
// asked for, then the fifth, then what a bigger number merely implies.
constexpr int kThirdWeight = 8;
constexpr int kSeventhWeight = 8;
constexpr int kAlterationWeight = 7;
constexpr int kSixthWeight = 5;
constexpr int kFifthWeight = 4;
constexpr int kImpliedWeight = 2;
// A tone the type plays that the suffix did not ask for.
constexpr int kForeignTonePenalty = 2;

using ToneWeights = std::array<int, 12>;

struct WantedTones {
  ToneWeights weights{};
  // "#11" written: of two types with the same tones (7b5 and 7(#11)), the one naming it.
  bool sharpEleven = false;
};

// The tones a suffix asks for, read the way players read chord symbols: a number above 7
// implies the seventh, "sus" replaces the third, "maj" makes the seventh major, "69" is a
// sixth with a ninth.
WantedTones SuffixTones(const std::string& s) {
  int third = 4, fifth = 7, seventh = -1, sixth = -1;
  ToneWeights extra{};
  int highest = 0;  // the biggest plain number: 9, 11 or 13 imply the steps below
  bool majorSeventh = false, alteredNinth = false, sharpEleven = false;
  size_t i = 0;
  auto number = [&](size_t& pos) {
    int n = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < 100)
      n = n * 10 + (s[pos++] - '0');
    return n;
  };
  auto word = [&](std::string_view w) {
    if (s.compare(i, w.size(), w) != 0) return false;
    i += w.size();
    return true;
  };
  auto alter = [&](int tone) { extra[static_cast<size_t>((tone + 12) % 12)] = kAlterationWeight; };
  while (i < s.size()) {
    if (word("maj")) {
      majorSeventh = true;
    } else if (word("m")) {
      third = 3;
    } else if (word("dim")) {
      third = 3;
      fifth = 6;
      if (i < s.size() && s[i] == '7') {
        ++i;
        seventh = 9;
      }
    } else if (word("aug")) {
      fifth = 8;
    } else if (word("sus2")) {
      third = 2;
    } else if (word("sus4") || word("sus")) {
      third = 5;
    } else if (word("add")) {
      const int n = number(i);
      if (n == 9 || n == 2) extra[2] = kImpliedWeight;
      if (n == 11 || n == 4) extra[5] = kImpliedWeight;
      if (n == 13 || n == 6) extra[9] = kImpliedWeight;
    } else if (word("alt")) {
      alter(1);
      alter(3);
      alter(8);
      alteredNinth = true;
      if (seventh < 0) seventh = 10;
    } else if (s[i] == 'b' || s[i] == '#') {
      const int shift = s[i] == 'b' ? -1 : 1;
      ++i;
      const int n = number(i);
      if (n == 5) fifth = 7 + shift;
      if (n == 9) {
        alter(2 + shift);
        alteredNinth = true;
      }
      if (n == 11) alter(5 + shift);
      if (n == 11 && shift > 0) sharpEleven = true;
      if (n == 13) alter(9 + shift);
    } else if (s[i] >= '0' && s[i] <= '9') {
      const int n = number(i);
      if (n == 69) {
        sixth = 9;
        extra[2] = kImpliedWeight;
      }
      if (n == 5) third = -1;
      if (n == 6) sixth = 9;
      if (n == 2) extra[2] = kImpliedWeight;
      if (n == 4) third = 5;
      if (n >= 7 && n != 69 && seventh < 0) seventh = 10;
      if (n != 69) highest = std::max(highest, n);
    } else {
      ++i;
    }
  }
  if (majorSeventh) seventh = 11;
  if (highest >= 9 && !alteredNinth && extra[2] == 0) extra[2] = kImpliedWeight;
  // An eleventh over a major third clashes; players leave it out.
  if (highest >= 11 && third != 4 && extra[5] == 0) extra[5] = kImpliedWeight;
  if (highest >= 13 && extra[9] == 0) extra[9] = kImpliedWeight;
  ToneWeights weights = extra;
  weights[0] = 1;
  if (third >= 0) weights[static_cast<size_t>(third)] = kThirdWeight;
  weights[static_cast<size_t>(fifth)] = std::max(weights[static_cast<size_t>(fifth)], kFifthWeight);
  if (sixth >= 0) weights[static_cast<size_t>(sixth)] = kSixthWeight;
  if (seventh >= 0) weights[static_cast<size_t>(seventh)] = kSeventhWeight;
  return {weights, sharpEleven};
}

// The type whose tones weigh most, less a penalty for each tone not asked for; the lower
// type number wins a tie, which favours the plainer chord.
int BestType(const WantedTones& wanted) {
  int best = 0;
  int bestScore = std::numeric_limits<int>::min();
  for (int type = 0; type < kChordTypeCount; ++type) {
    const ToneSet tones = TypeTones(type);
    int score = 0;
    for (size_t tone = 0; tone < 12; ++tone) {
      if (!tones.test(tone)) continue;
      score += wanted.weights[tone] > 0 ? wanted.weights[tone] : -kForeignTonePenalty;
    }
    // Doubled, so that naming the #11 decides a tie and nothing more.
    score *= 2;
    if (wanted.sharpEleven && Types().ChordTypes[type].Name.find(U"#11") != Text::npos) ++score;
    if (score > bestScore) {
      bestScore = score;
      best = type;
    }
  }
  return best;
}

}  // namespace

int NearestChordType(const std::string& canonicalSuffix) {
  return BestType(SuffixTones(canonicalSuffix));
}

}  // namespace vamplet
