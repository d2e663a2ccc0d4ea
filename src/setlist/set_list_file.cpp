// Reading and writing the set list file.
#include "setlist/set_list_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_set>

#include "core/safe_file.h"

namespace vamplet {

namespace {

// A set list of a few hundred titles is a few kilobytes.
constexpr size_t kMaxBytes = 1 << 20;
// Missing titles named in the message; the rest are counted, so the message fits a screen.
constexpr int kNamedMissing = 20;

Text FileName(const Text& path) {
  const size_t slash = path.rfind(U'/');
  return slash == Text::npos ? path : path.substr(slash + 1);
}

}  // namespace

Text SetListPath(const Text& chordFileName) {
  const Text path = TrimSpaces(chordFileName);
  if (path.empty()) return {};
  const size_t slash = path.rfind(U'/');
  const size_t dot = path.rfind(U'.');
  const bool hasExtension = dot != Text::npos && (slash == Text::npos || dot > slash + 1);
  return (hasExtension ? path.substr(0, dot) : path) + U".setlist";
}

std::vector<Text> DecodeSetList(const std::string& bytes) {
  std::string_view rest(bytes);
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  std::vector<Text> titles;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (Text title = TrimSpaces(FromUtf8(line)); !title.empty()) titles.push_back(std::move(title));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return titles;
}

std::string EncodeSetList(const std::vector<Text>& titles) {
  std::string bytes;
  for (const Text& title : titles) bytes += ToUtf8(title) + "\n";
  return bytes;
}

Outcome ReadSetListFile(const Text& chordFileName, SongCollection& songs, SetList& setList) {
  setList.SetTitles({});
  const Text path = SetListPath(chordFileName);
  if (path.empty()) return Outcome::Done();
  std::string bytes;
  // One byte beyond the limit tells a longer file; it is read up to its last whole line.
  if (!ReadRegularFile(path, kMaxBytes + 1, bytes)) return Outcome::Done();
  const bool cut = bytes.size() > kMaxBytes;
  if (cut) {
    const size_t lastBreak = bytes.rfind('\n', kMaxBytes - 1);
    bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  // The titles FindSongByTitle finds, looked up at once rather than song by song.
  std::unordered_set<Text> held;
  const int last = std::min<int>(songs.SongCount, static_cast<int>(songs.Songs.size()) - 1);
  for (int i = 1; i <= last; ++i)
    if (!songs.Songs[i].Deleted) held.insert(songs.Songs[i].Title);
  std::vector<Text> titles;
  Text missing;
  int missingCount = 0;
  for (Text& title : DecodeSetList(bytes)) {
    if (held.contains(title)) {
      titles.push_back(std::move(title));
      continue;
    }
    if (missingCount < kNamedMissing)
      missing += (missingCount == 0 ? U"\"" : U", \"") + title + U"\"";
    ++missingCount;
  }
  setList.SetTitles(std::move(titles));
  Text message;
  if (missingCount > 0) {
    if (missingCount > kNamedMissing)
      missing += U" and " + NumberText(missingCount - kNamedMissing) + U" more";
    message = U"The set list \"" + FileName(path) + U"\" names " +
              (missingCount == 1 ? Text(U"a song") : NumberText(missingCount) + U" songs") +
              U" this chord file does not hold (" + missing + U"), so the set list leaves " +
              (missingCount == 1 ? U"it" : U"them") + U" out.";
  }
  if (cut) {
    message += Text(message.empty() ? U"" : U" ") + U"The set list \"" + FileName(path) +
               U"\" is longer than 1 MB: only the titles in its first megabyte are read, and a "
               U"change to the set list saves only those.";
  }
  return message.empty() ? Outcome::Done() : Outcome::Failed(message);
}

Outcome WriteSetListFile(const Text& chordFileName, const SetList& setList) {
  const Text path = SetListPath(chordFileName);
  if (path.empty()) {
    return Outcome::Failed(
        U"The set list could not be saved because the chord file has no name yet; save the "
        U"chord file first, then open the set list again.");
  }
  if (setList.empty()) {
    if (std::remove(ToUtf8(path).c_str()) != 0 && errno != ENOENT) {
      return Outcome::Failed(U"The empty set list could not remove \"" + path + U"\": " +
                             SystemErrorText(errno) + U".");
    }
    return Outcome::Done();
  }
  return ReplaceFileBytes(path, EncodeSetList(setList.titles()));
}

}  // namespace vamplet
