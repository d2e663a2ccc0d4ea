// Unrolling a chart's form: repeats with their endings first, then the jumps and the coda.
#include "interchange/form_unroller.h"

#include <algorithm>
#include <map>

namespace vamplet {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

bool Holds(const std::vector<int>& endings, int pass) {
  return std::find(endings.begin(), endings.end(), pass) != endings.end();
}

Text Ordinal(int n) {
  const Text number = NumberText(n);
  if (n % 100 >= 11 && n % 100 <= 13) return number + U"th";
  switch (n % 10) {
    case 1: return number + U"st";
    case 2: return number + U"nd";
    case 3: return number + U"rd";
    default: return number + U"th";
  }
}

// A run of measures in endings, and the repeat they end.
struct EndingGroup {
  size_t start = kNone;  // the measure its repeats go back to
  int times = 2;
  int last = 0;  // the number of the last ending, played on the last pass
  bool repeated = false;
};

class Unroller {
 public:
  Unroller(const std::vector<FormMeasure>& measures, size_t most)
      : m_(measures), most_(most), group_(measures.size(), -1), target_(measures.size(), kNone),
        toCoda_(measures.size(), false), coda_(measures.size(), false) {}

  PlayedForm Run() {
    FindGroups();
    FindRepeats();
    FindCodas();
    Play();
    for (size_t i = 0; i < m_.size(); ++i) {
      if (m_[i].jump.kind != JumpKind::None && !taken_.contains(i)) {
        Problem(i, U"the " + JumpName(m_[i].jump) +
                       U" is never reached as the chart is played, so it is not taken.");
      }
    }
    return std::move(out_);
  }

 private:
  void Problem(size_t measure, const Text& text) { out_.problems.push_back({measure, text}); }

  void FindGroups() {
    for (size_t i = 0; i < m_.size(); ++i) {
      if (m_[i].endings.empty()) continue;
      const bool continues = i > 0 && group_[i - 1] >= 0 &&
                             *std::min_element(m_[i].endings.begin(), m_[i].endings.end()) >=
                                 *std::min_element(m_[i - 1].endings.begin(),
                                                   m_[i - 1].endings.end());
      if (!continues) groups_.emplace_back();
      group_[i] = static_cast<int>(groups_.size() - 1);
    }
  }

  void FindRepeats() {
    std::vector<size_t> open;
    size_t afterLast = 0;
    for (size_t i = 0; i < m_.size(); ++i) {
      if (m_[i].repeatStart) open.push_back(i);
      EndingGroup* group = group_[i] >= 0 ? &groups_[static_cast<size_t>(group_[i])] : nullptr;
      if (group && group->start == kNone) group->start = open.empty() ? afterLast : open.back();
      if (!m_[i].repeatEnd) continue;
      if (group) {
        target_[i] = group->start;
        if (!open.empty() && open.back() == group->start) open.pop_back();
        group->repeated = true;
        group->times = std::max(group->times, m_[i].times);
      } else if (open.empty()) {
        target_[i] = afterLast;
      } else {
        target_[i] = open.back();
        open.pop_back();
      }
      times_[target_[i]] = m_[i].times > 0 ? m_[i].times : 2;
      afterLast = i + 1;
    }
    // Each ending group's passes: as many as its endings and its count say; a count above
    // the endings plays the one before the last on the passes between.
    endings_.resize(m_.size());
    for (size_t i = 0; i < m_.size(); ++i) endings_[i] = m_[i].endings;
    for (size_t g = 0; g < groups_.size(); ++g) {
      EndingGroup& group = groups_[g];
      int highest = 0;
      for (size_t i = 0; i < m_.size(); ++i) {
        if (group_[i] == static_cast<int>(g)) {
          highest = std::max(highest, *std::max_element(m_[i].endings.begin(), m_[i].endings.end()));
        }
      }
      if (!group.repeated) {
        bool told = false;
        for (size_t i = 0; i < m_.size(); ++i) {
          if (group_[i] != static_cast<int>(g)) continue;
          if (!told)
            Problem(i, U"an ending without a repeat sign to go back from; its measures are all "
                       U"played once, in order.");
          told = true;
          group_[i] = -1;
        }
        continue;
      }
      group.times = std::max(group.times, highest);
      group.last = group.times;
      times_[group.start] = group.times;
      if (group.times == highest) continue;
      for (size_t i = 0; i < m_.size(); ++i) {
        if (group_[i] != static_cast<int>(g)) continue;
        std::vector<int>& numbers = endings_[i];
        if (highest >= 2 && Holds(numbers, highest)) {
          numbers = {group.times};
        } else if (Holds(numbers, highest >= 2 ? highest - 1 : 1)) {
          for (int pass = std::max(highest, 2); pass < group.times; ++pass)
            if (!Holds(numbers, pass)) numbers.push_back(pass);
        }
      }
    }
  }

  // Coda signs without a stated role: the first is where to leave, the next where the coda
  // starts; a lone one leaves when it stands at or before the first jump "al Coda".
  void FindCodas() {
    std::vector<size_t> signs;
    size_t firstCoda = kNone, firstToCoda = kNone, firstJump = kNone;
    for (size_t i = 0; i < m_.size(); ++i) {
      toCoda_[i] = m_[i].toCoda;
      coda_[i] = m_[i].coda;
      if (m_[i].codaSign) signs.push_back(i);
      if (m_[i].coda && firstCoda == kNone) firstCoda = i;
      if (m_[i].toCoda && firstToCoda == kNone) firstToCoda = i;
      if (m_[i].jump.goal == JumpGoal::Coda && firstJump == kNone) firstJump = i;
    }
    // Where the playback marks say both where to leave and where the coda starts, the signs
    // are only drawn.
    if (firstCoda != kNone && firstToCoda != kNone) return;
    for (size_t k = 0; k < signs.size(); ++k) {
      const size_t i = signs[k];
      bool leave;
      if (firstCoda != kNone) {
        leave = i < firstCoda;
      } else if (firstToCoda != kNone) {
        leave = i <= firstToCoda;
      } else if (signs.size() == 1) {
        leave = firstJump != kNone && i <= firstJump;
      } else {
        leave = k == 0;
      }
      (leave ? toCoda_ : coda_)[i] = true;
    }
  }

  int PassAt(size_t pos) const {
    int pass = 1;
    size_t innermost = 0;
    for (const auto& [start, count] : passes_) {
      if (start <= pos && pos <= ends_.at(start) && start >= innermost) {
        innermost = start;
        pass = count;
      }
    }
    return pass;
  }

  void Play() {
    for (size_t i = 0; i < m_.size(); ++i)
      if (target_[i] != kNone) ends_[target_[i]] = std::max(ends_[target_[i]], i);
    size_t pos = 0;
    while (pos < m_.size()) {
      if (out_.order.size() >= most_) {
        out_.tooLong = true;
        return;
      }
      const FormMeasure& m = m_[pos];
      int pass = 0;
      if (group_[pos] >= 0) {
        const EndingGroup& group = groups_[static_cast<size_t>(group_[pos])];
        const int wanted = jumped_ ? (jump_.ending > 0 ? jump_.ending : group.last)
                                   : (passes_.contains(group.start) ? passes_[group.start] : 1);
        if (!Holds(endings_[pos], wanted)) {
          ++pos;
          continue;
        }
        pass = wanted;
      }
      out_.order.push_back({pos, pass > 0 ? pass : PassAt(pos)});

      if (jumped_ && jump_.goal == JumpGoal::Fine && m.fine) return;
      if (jumped_ && jump_.goal == JumpGoal::Coda && toCoda_[pos]) {
        pos = CodaAfter(pos);
        jumped_ = false;
        passes_.clear();
        continue;
      }
      if (m.repeatEnd && !jumped_ && target_[pos] != kNone) {
        const size_t start = target_[pos];
        const int done = passes_.contains(start) ? passes_[start] : 1;
        if (done < times_[start]) {
          passes_[start] = done + 1;
          pos = start;
          continue;
        }
        passes_.erase(start);
      }
      if (m.jump.kind != JumpKind::None && !taken_.contains(pos)) {
        taken_.insert({pos, true});
        pos = TakeJump(pos);
        continue;
      }
      ++pos;
    }
  }

  size_t TakeJump(size_t from) {
    const Jump& jump = m_[from].jump;
    size_t dest = 0;
    if (jump.kind == JumpKind::DalSegno) {
      dest = kNone;
      for (size_t i = 0; i <= from; ++i)
        if (m_[i].segno) dest = i;
      if (dest == kNone) {
        Problem(from, U"the " + JumpName(jump) + U" has no segno before it to go back to; it " +
                          U"goes back to the start.");
        dest = 0;
      }
    }
    const auto any = [&](const std::vector<bool>& marks, size_t first, size_t last) {
      for (size_t i = first; i <= last && i < marks.size(); ++i)
        if (marks[i]) return true;
      return false;
    };
    std::vector<bool> fine(m_.size());
    for (size_t i = 0; i < m_.size(); ++i) fine[i] = m_[i].fine;
    if (jump.goal == JumpGoal::Coda && !any(toCoda_, dest, from)) {
      Problem(from, U"the " + JumpName(jump) + U" finds no To Coda sign to leave at; after " +
                        U"the jump the chart plays on past it.");
    } else if (jump.goal == JumpGoal::Fine && !any(fine, dest, m_.size())) {
      Problem(from, U"the " + JumpName(jump) + U" finds no Fine; after the jump the chart " +
                        U"plays to its end.");
    }
    jump_ = jump;
    if (jump.ending > 0 && !HasEnding(jump.ending, dest)) {
      Problem(from, U"the " + JumpName(jump) + U" finds no " + Ordinal(jump.ending) +
                        U" ending; after the jump the last ending is played.");
      jump_.ending = 0;
    }
    jumped_ = true;
    jumpFrom_ = from;
    passes_.clear();
    return dest;
  }

  bool HasEnding(int ending, size_t dest) const {
    for (size_t i = dest; i < m_.size(); ++i)
      if (group_[i] >= 0 && Holds(endings_[i], ending)) return true;
    return false;
  }

  size_t CodaAfter(size_t pos) {
    for (size_t i = pos + 1; i < m_.size(); ++i)
      if (coda_[i]) return i;
    // No sign marks the coda: it is what follows the jump.
    if (jumpFrom_ + 1 > pos) return jumpFrom_ + 1;
    Problem(pos, U"the To Coda sign finds no coda after it; the chart plays on.");
    return pos + 1;
  }

  const std::vector<FormMeasure>& m_;
  size_t most_;
  std::vector<int> group_;
  std::vector<EndingGroup> groups_;
  std::vector<std::vector<int>> endings_;
  std::vector<size_t> target_;
  std::map<size_t, int> times_;  // by the measure a repeat goes back to
  std::map<size_t, size_t> ends_;
  std::vector<bool> toCoda_, coda_;
  std::map<size_t, int> passes_;  // the pass each running repeat is in
  std::map<size_t, bool> taken_;
  bool jumped_ = false;
  Jump jump_;
  size_t jumpFrom_ = 0;
  PlayedForm out_;
};

// Lower case ASCII with dots and spaces left out: "D.S. al Coda" is "dsalcoda".
std::string Squeezed(const Text& words) {
  std::string out;
  for (char32_t c : words) {
    if (c == U'.' || c == U' ' || c == U'\t') continue;
    if (c >= 0x80) {
      out += '?';
    } else {
      out += static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
    }
  }
  return out;
}

}  // namespace

PlayedForm UnrollForm(const std::vector<FormMeasure>& measures, size_t mostMeasures) {
  return Unroller(measures, mostMeasures).Run();
}

std::optional<Jump> JumpOfWords(const Text& words) {
  const std::string s = Squeezed(words);
  Jump jump;
  std::string rest;
  for (const auto& [prefix, kind] : {std::pair{"dacapo", JumpKind::DaCapo},
                                     std::pair{"dalsegno", JumpKind::DalSegno},
                                     std::pair{"dc", JumpKind::DaCapo},
                                     std::pair{"ds", JumpKind::DalSegno}}) {
    if (s.starts_with(prefix)) {
      jump.kind = kind;
      rest = s.substr(std::string(prefix).size());
      break;
    }
  }
  if (jump.kind == JumpKind::None) return std::nullopt;
  if (!rest.empty() && !rest.starts_with("al") && !rest.starts_with("e") &&
      !rest.starts_with("(") && !rest.starts_with(",")) {
    return std::nullopt;
  }
  if (rest.find("coda") != std::string::npos) {
    jump.goal = JumpGoal::Coda;
  } else if (rest.find("fine") != std::string::npos) {
    jump.goal = JumpGoal::Fine;
  }
  const size_t end = rest.find("end");
  if (end != std::string::npos && end >= 3 && rest[end - 3] >= '1' && rest[end - 3] <= '9') {
    jump.ending = rest[end - 3] - '0';
  }
  return jump;
}

Text JumpName(const Jump& jump) {
  Text name = jump.kind == JumpKind::DaCapo ? U"D.C." : U"D.S.";
  if (jump.ending > 0) return name + U" al " + Ordinal(jump.ending) + U" ending";
  if (jump.goal == JumpGoal::Coda) return name + U" al Coda";
  if (jump.goal == JumpGoal::Fine) return name + U" al Fine";
  return name;
}

FormWord FormWordOf(const Text& words) {
  const std::string s = Squeezed(words);
  if (s == "fine") return FormWord::Fine;
  if (s == "tocoda" || s == "alcoda") return FormWord::ToCoda;
  if (s == "coda") return FormWord::Coda;
  if (s == "segno") return FormWord::Segno;
  return FormWord::None;
}

}  // namespace vamplet
