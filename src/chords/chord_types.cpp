// The chord type table: suffixes, tone offsets, message numbers and voicing traits.
#include "chords/chord_types.h"

namespace vamplet {

namespace {

// Traits of a row, as the voicing needs them.
constexpr uint8_t kMinor = 1;
constexpr uint8_t kSeventh = 2;
constexpr uint8_t kMajorSeventh = 4;
constexpr uint8_t kDiminished = 8;
constexpr uint8_t kDropsFifth = 16;  // three-finger play keeps the seventh instead

struct Row {
  std::u32string_view name;
  std::array<int16_t, 5> interval;
  uint8_t messageType;
  uint8_t traits;
};

// The order fixes the type numbers the scanner hands on; adding a type means one row here.
constexpr Row kRows[kChordTypeCount] = {
    {U"", {0, 4, 7, -1, -1}, 0x00, 0},
    {U"6", {0, 4, 7, 9, -1}, 0x01, 0},
    {U"Maj7", {0, 4, 7, 11, -1}, 0x02, kSeventh | kMajorSeventh | kDropsFifth},
    {U"Maj7(#11)", {0, 4, 6, 11, -1}, 0x03, kSeventh | kMajorSeventh},
    {U"add(9)", {0, 4, 7, 2, -1}, 0x04, 0},
    {U"Maj7(9)", {0, 4, 7, 11, 2}, 0x05, kSeventh | kMajorSeventh},
    {U"6(9)", {0, 4, 7, 9, 2}, 0x06, 0},
    {U"aug", {0, 4, 8, -1, -1}, 0x07, 0},
    {U"m", {0, 3, 7, -1, -1}, 0x08, kMinor},
    {U"m6", {0, 3, 7, 9, -1}, 0x09, kMinor},
    {U"m7", {0, 3, 7, 10, -1}, 0x0A, kMinor | kSeventh | kDropsFifth},
    {U"m7b5", {0, 3, 6, 10, -1}, 0x0B, kMinor | kSeventh},
    {U"madd(9)", {0, 3, 7, 2, -1}, 0x0C, kMinor},
    {U"m7(9)", {0, 3, 7, 10, 2}, 0x0D, kMinor | kSeventh},
    {U"m7(11)", {0, 3, 7, 10, 5}, 0x0E, kMinor | kSeventh},
    {U"mMaj7", {0, 3, 7, 11, -1}, 0x0F, kMinor | kSeventh | kMajorSeventh | kDropsFifth},
    {U"mMaj7(9)", {0, 3, 7, 11, 2}, 0x10, kMinor | kSeventh | kMajorSeventh},
    {U"dim", {0, 3, 6, -1, -1}, 0x11, kDiminished},
    {U"dim7", {0, 3, 6, 9, -1}, 0x12, kSeventh | kDiminished},
    {U"7", {0, 4, 7, 10, -1}, 0x13, kSeventh | kDropsFifth},
    {U"7sus4", {0, 5, 7, 10, -1}, 0x14, kSeventh},
    {U"7b5", {0, 4, 6, 10, -1}, 0x15, kSeventh},
    {U"7(9)", {0, 4, 7, 10, 2}, 0x16, kSeventh},
    {U"7(#11)", {0, 4, 6, 10, -1}, 0x17, kSeventh},
    {U"7(13)", {0, 4, 7, 10, 9}, 0x18, kSeventh},
    {U"7(b9)", {0, 4, 7, 10, 1}, 0x19, kSeventh},
    {U"7(b13)", {0, 4, 7, 10, 8}, 0x1A, kSeventh},
    {U"7(#9)", {0, 4, 7, 10, 3}, 0x1B, kSeventh},
    {U"Maj7aug", {0, 4, 7, 11, 8}, 0x1C, kSeventh | kMajorSeventh},
    {U"7aug", {0, 4, 8, 10, -1}, 0x1D, kSeventh},
    {U"1+8", {0, 0, 0, -1, -1}, 0x1E, 0},
    {U"1+5", {0, 7, 7, -1, -1}, 0x1F, 0},
    {U"sus4", {0, 5, 7, -1, -1}, 0x20, 0},
    {U"1+2+5", {0, 2, 7, -1, -1}, 0x21, 0},
};

// Two types sharing a message number would be indistinguishable to a keyboard, and the
// numbers stop below the keyboards' "cancel" code.
constexpr bool MessageTypesDistinctAndInRange() {
  for (int i = 0; i < kChordTypeCount; ++i) {
    if (kRows[i].messageType >= 0x22) return false;
    for (int j = i + 1; j < kChordTypeCount; ++j)
      if (kRows[i].messageType == kRows[j].messageType) return false;
  }
  return true;
}
static_assert(MessageTypesDistinctAndInRange());

}  // namespace

int16_t ChordTypeTable::TypeNamed(const Text& suffix) const {
  const Text upper = UpperAscii(suffix);
  for (int i = 0; i < kChordTypeCount; ++i)
    if (UpperAscii(ChordTypes[static_cast<size_t>(i)].Name) == upper)
      return static_cast<int16_t>(i);
  return -1;
}

void ChordTypeTable::InitChordTypes() {
  for (int i = 0; i < kChordTypeCount; ++i) {
    const Row& r = kRows[i];
    ChordTypes[i] = {Text(r.name),
                     r.interval,
                     r.messageType,
                     (r.traits & kDropsFifth) != 0,
                     (r.traits & kMinor) != 0,
                     (r.traits & kSeventh) != 0,
                     (r.traits & kMajorSeventh) != 0,
                     (r.traits & kDiminished) != 0};
  }
}

uint8_t ChordMessageType(int16_t type) { return kRows[type].messageType; }

}  // namespace vamplet
