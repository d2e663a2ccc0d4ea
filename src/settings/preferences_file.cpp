// The preferences file: one JSON object, one entry per setting, unknown entries kept.
#include "settings/preferences_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>
#include <nlohmann/json.hpp>

#include "core/safe_file.h"
#include "settings/settings.h"
#include "settings/settings_folder.h"

namespace vamplet {

namespace {

using Json = nlohmann::json;

// The largest file read. A settings file is a few kilobytes, but one with many remote
// controls or a newer version's entries may be more, and must not be taken for a damaged one.
constexpr size_t kMaxBytes = size_t{64} << 20;

// One setting: its entry name and how it moves between the struct and the file. A value of
// the wrong kind in the file leaves the default; reading returns true when the stored value
// was out of its bounds and was replaced by the nearest within them.
struct Entry {
  const char* name;
  bool (*read)(const Json& value, Preferences& preferences);
  void (*write)(const Preferences& preferences, Json& value);
};

template <typename T, T Preferences::*field>
Entry Bind(const char* name) {
  return {name,
          [](const Json& value, Preferences& p) {
            try {
              p.*field = value.get<T>();
            } catch (const Json::exception&) {
            }
            return false;
          },
          [](const Preferences& p, Json& value) { value = p.*field; }};
}

// A whole number that reads as the nearest value within its bounds.
template <int Preferences::*field, int low, int high>
Entry BindRange(const char* name) {
  return {name,
          [](const Json& value, Preferences& p) {
            if (!value.is_number_integer()) return false;
            const auto stored = value.get<Json::number_integer_t>();
            p.*field = static_cast<int>(std::clamp<Json::number_integer_t>(stored, low, high));
            return stored != p.*field;
          },
          [](const Preferences& p, Json& value) { value = p.*field; }};
}

const Entry kEntries[] = {
    Bind<std::string, &Preferences::keyboard>("keyboard"),
    Bind<bool, &Preferences::exactChords>("exactChords"),
    BindRange<&Preferences::controlChannel, 1, kMidiChannelCount>("controlChannel"),
    BindRange<&Preferences::chordChannel, 1, kMidiChannelCount>("chordChannel"),
    BindRange<&Preferences::transpose, kMinTranspose, kMaxTranspose>("transpose"),
    Bind<bool, &Preferences::playNextSong>("playNextSong"),
    BindRange<&Preferences::nextSongPauseBeats, 0, kMaxNextSongPauseBeats>("nextSongPauseBeats"),
    Bind<bool, &Preferences::speedUpRepeats>("speedUpRepeats"),
    BindRange<&Preferences::speedUpStep, kMinSpeedUpStep, kMaxSpeedUpStep>("speedUpStep"),
    BindRange<&Preferences::speedUpTarget, kMinSpeedUpTarget, kMaxSpeedUpTarget>("speedUpTarget"),
    Bind<bool, &Preferences::seamlessRepeat>("seamlessRepeat"),
    Bind<std::string, &Preferences::chordPortName>("chordPortName"),
    Bind<std::string, &Preferences::controlInputName>("controlInputName"),
    Bind<int, &Preferences::controlInputNumber>("controlInputNumber"),
    Bind<std::map<std::string, std::string>, &Preferences::remoteControls>("remoteControls"),
    Bind<std::string, &Preferences::stageScreen>("stageScreen"),
    Bind<bool, &Preferences::stageLightTheme>("stageLightTheme"),
    Bind<bool, &Preferences::followKeyboardClock>("followKeyboardClock"),
    Bind<std::string, &Preferences::importExportFolder>("importExportFolder"),
    Bind<std::string, &Preferences::windowGeometry>("windowGeometry"),
    Bind<std::string, &Preferences::lastSongFile>("lastSongFile"),
    Bind<std::string, &Preferences::lastSongTitle>("lastSongTitle"),
    Bind<int, &Preferences::lastSongNumber>("lastSongNumber"),
};

// Entries that earlier versions wrote under another name: a file that holds one is read as
// if it held the current name (which wins when both are there), and is written back with
// the current name only.
constexpr std::pair<const char*, const char*> kFormerNames[] = {
    {"korgControlChannel", "controlChannel"},
    {"korgChordChannel", "chordChannel"},
};

// What the file on the disk holds.
struct Stored {
  enum class State { Missing, Document, Damaged, Unreadable } state = State::Missing;
  Json document;
  Text problem;  // what is wrong with a damaged file
};

Stored Load(const Text& path) {
  Stored stored;
  std::error_code error;
  if (std::filesystem::status(ToUtf8(path), error).type() == std::filesystem::file_type::not_found)
    return stored;
  std::string bytes;
  if (!ReadRegularFile(path, kMaxBytes + 1, bytes)) {
    stored.state = Stored::State::Unreadable;
  } else if (bytes.size() > kMaxBytes) {
    stored.state = Stored::State::Damaged;
    stored.problem = U"it is larger than any settings file";
  } else {
    stored.document = Json::parse(bytes, nullptr, false);
    stored.state = stored.document.is_object() ? Stored::State::Document : Stored::State::Damaged;
    if (!stored.document.is_object()) stored.problem = U"it is not a settings file of this program";
  }
  return stored;
}

// Renames a damaged file to the first free name of "vamplet.json.bad", "vamplet.json.bad2",
// ...; returns the new name, or an empty text when it could not be moved.
Text MoveAside(const Text& path) {
  for (int i = 1; i <= 99; ++i) {
    const Text aside = path + U".bad" + (i == 1 ? Text() : FromUtf8(std::to_string(i)));
    std::error_code error;
    if (std::filesystem::symlink_status(ToUtf8(aside), error).type() !=
        std::filesystem::file_type::not_found)
      continue;
    return std::rename(ToUtf8(path).c_str(), ToUtf8(aside).c_str()) == 0 ? aside : Text();
  }
  return {};
}

// The entries in which `now` differs from `since`.
std::vector<const Entry*> ChangedEntries(const Preferences& since, const Preferences& now) {
  std::vector<const Entry*> changed;
  for (const Entry& entry : kEntries) {
    Json before;
    Json after;
    entry.write(since, before);
    entry.write(now, after);
    if (before != after) changed.push_back(&entry);
  }
  return changed;
}

void SetEntry(const Entry& entry, const Preferences& now, Json& document) {
  entry.write(now, document[entry.name]);
  // The former name would otherwise hold an older value beside the new one.
  for (const auto& [former, current] : kFormerNames)
    if (std::string_view(current) == entry.name) document.erase(former);
}

// Reads a settings document into `preferences`; see DecodePreferences.
void DecodeDocument(Json document, Preferences& preferences, std::vector<Text>* replaced) {
  for (const auto& [former, current] : kFormerNames) {
    if (auto it = document.find(former); it != document.end()) {
      Json value = std::move(*it);
      document.erase(it);
      if (!document.contains(current)) document[current] = std::move(value);
    }
  }
  for (const Entry& entry : kEntries) {
    if (auto it = document.find(entry.name); it != document.end()) {
      if (entry.read(*it, preferences) && replaced != nullptr) {
        Json now;
        entry.write(preferences, now);
        replaced->push_back(FromUtf8(std::string(entry.name) + " " + it->dump() + " by " +
                                     now.dump()));
      }
      document.erase(it);
    }
  }
  preferences.unknownEntries = document.empty() ? std::string() : document.dump();
}

Outcome WriteText(const Text& path, const std::string& text) {
  const int error = ReplaceFile(path, text);
  return error == 0 ? Outcome::Done() : Outcome::Failed(SettingsSaveFailure(path, error));
}

Text Quoted(const Text& path) { return U"\"" + path + U"\""; }

}  // namespace

std::string EncodePreferences(const Preferences& preferences) {
  Json document = Json::object();
  if (!preferences.unknownEntries.empty()) {
    const Json kept = Json::parse(preferences.unknownEntries, nullptr, false);
    if (kept.is_object()) document = kept;
  }
  for (const Entry& entry : kEntries) entry.write(preferences, document[entry.name]);
  return document.dump(2) + "\n";
}

Text DecodePreferences(const std::string& json, Preferences& preferences,
                       std::vector<Text>* replaced) {
  Json document = Json::parse(json, nullptr, false);
  if (!document.is_object()) return U"it is not a settings file of this program";
  DecodeDocument(std::move(document), preferences, replaced);
  return {};
}

PreferencesRead ReadPreferences(const Text& programDir, Preferences& preferences) {
  const Text path = programDir + kPreferencesFileName;
  const Stored stored = Load(path);
  PreferencesRead read;
  switch (stored.state) {
    case Stored::State::Missing: break;
    case Stored::State::Unreadable:
      read.notice = U"The settings in " + Quoted(path) +
                    U" could not be read; Vamplet uses its defaults and saves no settings there "
                    U"until the file can be read (check its permissions).";
      break;
    case Stored::State::Damaged: {
      const Text aside = MoveAside(path);
      read.notice = U"The settings in " + Quoted(path) + U" could not be read (" + stored.problem +
                    (aside.empty() ? U"); Vamplet uses its defaults and saves no settings there "
                                     U"until the file is moved away."
                                   : U"); the file is kept as " + Quoted(aside) +
                                         U" and Vamplet starts with its defaults.");
      break;
    }
    case Stored::State::Document: {
      std::vector<Text> replaced;
      DecodeDocument(stored.document, preferences, &replaced);
      if (replaced.empty()) break;
      read.replaced = true;
      Text list;
      for (const Text& item : replaced) list += (list.empty() ? U"" : U", ") + item;
      read.notice = U"Settings in " + Quoted(path) + U" were out of range and are replaced (" +
                    list + U"); check them in the Settings menu.";
      break;
    }
  }
  return read;
}

Outcome WritePreferences(const Text& programDir, const Preferences& preferences) {
  return WriteText(programDir + kPreferencesFileName, EncodePreferences(preferences));
}

Outcome WritePreferenceChanges(const Text& programDir, const Preferences& since,
                               const Preferences& now) {
  const std::vector<const Entry*> changed = ChangedEntries(since, now);
  if (changed.empty()) return Outcome::Done();
  const Text path = programDir + kPreferencesFileName;
  Stored stored = Load(path);
  switch (stored.state) {
    // Without a file there is nothing of another copy's to keep.
    case Stored::State::Missing: return WritePreferences(programDir, now);
    case Stored::State::Document:
      for (const Entry* entry : changed) SetEntry(*entry, now, stored.document);
      return WriteText(path, stored.document.dump(2) + "\n");
    case Stored::State::Damaged:
    case Stored::State::Unreadable: break;
  }
  return Outcome::Failed(U"The settings could not be saved to " + Quoted(path) +
                         U" (it holds something other than settings that Vamplet can read); "
                         U"move that file away so that Vamplet can keep them.");
}

}  // namespace vamplet
