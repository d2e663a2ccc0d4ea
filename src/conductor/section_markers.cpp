// Reading section words out of brace text.
#include "conductor/section_markers.h"

#include <string>

namespace vamplet {

namespace {

bool IsLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The brace text as words of letters and numbers, upper case: "Intro2" is "INTRO", "2".
std::vector<std::string> Words(const Text& brace) {
  std::vector<std::string> words;
  std::string word;
  bool digits = false;
  for (const char32_t c : brace) {
    const bool letter = IsLetter(c);
    if ((letter || IsDigit(c)) && (word.empty() || digits == !letter)) {
      word.push_back(static_cast<char>(UpperAscii(c)));
      digits = !letter;
      continue;
    }
    if (!word.empty()) words.push_back(word);
    word.clear();
    if (letter || IsDigit(c)) {
      word.push_back(static_cast<char>(UpperAscii(c)));
      digits = !letter;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Intro and Ending take an optional number 1..4 or letter A..D after them.
Section Numbered(Section first, const std::vector<std::string>& words, size_t& i) {
  if (i + 1 < words.size() && words[i + 1].size() == 1) {
    const char c = words[i + 1][0];
    const int index = c >= '1' && c <= '4' ? c - '1' : c >= 'A' && c <= 'D' ? c - 'A' : -1;
    if (index >= 0) {
      ++i;
      return static_cast<Section>(static_cast<int>(first) + index);
    }
  }
  return first;
}

}  // namespace

std::vector<Section> ParseSectionMarkers(const Text& brace) {
  std::vector<Section> sections;
  const std::vector<std::string> words = Words(brace);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "INTRO") {
      sections.push_back(Numbered(Section::Intro1, words, i));
    } else if (word == "ENDING") {
      sections.push_back(Numbered(Section::Ending1, words, i));
    } else if (word == "MAIN" && i + 1 < words.size() && words[i + 1].size() == 1 &&
               words[i + 1][0] >= 'A' && words[i + 1][0] <= 'D') {
      ++i;
      sections.push_back(
          static_cast<Section>(static_cast<int>(Section::MainA) + (words[i][0] - 'A')));
    } else if (word == "FILL") {
      sections.push_back(Section::Fill);
    } else if (word == "BREAK") {
      sections.push_back(Section::Break);
    }
  }
  return sections;
}

Text SectionName(Section section) {
  switch (section) {
    case Section::Intro1: return U"Intro 1";
    case Section::Intro2: return U"Intro 2";
    case Section::Intro3: return U"Intro 3";
    case Section::Intro4: return U"Intro 4";
    case Section::MainA: return U"Main A";
    case Section::MainB: return U"Main B";
    case Section::MainC: return U"Main C";
    case Section::MainD: return U"Main D";
    case Section::Fill: return U"Fill";
    case Section::Break: return U"Break";
    case Section::Ending1: return U"Ending 1";
    case Section::Ending2: return U"Ending 2";
    case Section::Ending3: return U"Ending 3";
    case Section::Ending4: return U"Ending 4";
  }
  return U"";
}

bool PlaysWithinItsMeasure(Section section) {
  return section == Section::Fill || section == Section::Break;
}

bool IsMain(Section section) { return section >= Section::MainA && section <= Section::MainD; }

}  // namespace vamplet
