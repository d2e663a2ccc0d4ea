// The import report: one summary line and the details under it.
#include "interchange/import_result.h"

#include <algorithm>

namespace vamplet {

namespace {

// The singular is used only for exactly 1: 1 gives "1 song", 0 gives "0 songs".
Text Counted(size_t count, const Text& one, const Text& many) {
  return NumberText(static_cast<long>(count)) + U" " + (count == 1 ? one : many);
}

}  // namespace

void AddOnce(std::vector<Text>& lines, const Text& line) {
  // Once the limit note has been added the list holds one line more than the limit and takes
  // nothing further; empty lines are ignored.
  if (line.empty() || lines.size() > kMostReportLines) return;
  // At exactly the limit the note goes in instead of `line`, even if `line` is a duplicate.
  if (lines.size() == kMostReportLines) {
    lines.push_back(U"More than that; the list stops here.");
  } else if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
    lines.push_back(line);
  }
}

Text ImportSummary(const ImportResult& result) {
  Text summary = U"Imported " + Counted(result.songs.size(), U"song", U"songs") + U".";
  if (!result.skipped.empty()) {
    summary += U" " + Counted(result.skipped.size(), U"thing was", U"things were") + U" left out.";
  }
  if (!result.report.empty()) {
    summary += U" " + Counted(result.report.size(), U"chord plays", U"chords play") +
               U" otherwise than written.";
  }
  return summary;
}

Text ImportDetails(const ImportResult& result) {
  Text details;
  // Skipped lines come first, then approximations, joined by newlines with none at the end.
  for (const std::vector<Text>* lines : {&result.skipped, &result.report}) {
    for (const Text& line : *lines) details += (details.empty() ? U"" : U"\n") + line;
  }
  return details;
}

// Takes the result by value and clears all three lists when an error is set.
ImportResult WithoutPartsOfAFailure(ImportResult result) {
  if (!result.error.empty()) {
    result.songs.clear();
    result.report.clear();
    result.skipped.clear();
  }
  return result;
}

}  // namespace vamplet
