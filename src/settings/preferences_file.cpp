// The preferences file: one JSON object, one entry per setting, unknown entries kept.
#include "settings/preferences_file.h"

#include <algorithm>
#include <utility>
#include <nlohmann/json.hpp>

#include "core/safe_file.h"

namespace vamplet {

namespace {

using Json = nlohmann::json;

// The largest file read; a settings file is a few hundred bytes.
constexpr size_t kMaxBytes = 1 << 20;

// One setting: its entry name and how it moves between the struct and the file. A value of
// the wrong kind in the file leaves the default.
struct Entry {
  const char* name;
  void (*read)(const Json& value, Preferences& preferences);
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
          },
          [](const Preferences& p, Json& value) { value = p.*field; }};
}

// A whole number that reads as the nearest value within its bounds.
template <int Preferences::*field, int low, int high>
Entry BindRange(const char* name) {
  return {name,
          [](const Json& value, Preferences& p) {
            if (value.is_number_integer())
              p.*field = static_cast<int>(std::clamp<Json::number_integer_t>(
                  value.get<Json::number_integer_t>(), low, high));
          },
          [](const Preferences& p, Json& value) { value = p.*field; }};
}

const Entry kEntries[] = {
    Bind<std::string, &Preferences::keyboard>("keyboard"),
    Bind<bool, &Preferences::exactChords>("exactChords"),
    Bind<int, &Preferences::controlChannel>("controlChannel"),
    Bind<int, &Preferences::chordChannel>("chordChannel"),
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

Text DecodePreferences(const std::string& json, Preferences& preferences) {
  Json document = Json::parse(json, nullptr, false);
  if (!document.is_object()) return U"it is not a settings file of this program";
  for (const auto& [former, current] : kFormerNames) {
    if (auto it = document.find(former); it != document.end()) {
      Json value = std::move(*it);
      document.erase(it);
      if (!document.contains(current)) document[current] = std::move(value);
    }
  }
  for (const Entry& entry : kEntries) {
    if (auto it = document.find(entry.name); it != document.end()) {
      entry.read(*it, preferences);
      document.erase(it);
    }
  }
  preferences.unknownEntries = document.empty() ? std::string() : document.dump();
  return {};
}

Outcome ReadPreferences(const Text& programDir, Preferences& preferences) {
  const Text path = programDir + kPreferencesFileName;
  std::string bytes;
  if (!ReadRegularFile(path, kMaxBytes, bytes)) return Outcome::Done();
  const Text problem = DecodePreferences(bytes, preferences);
  if (problem.empty()) return Outcome::Done();
  return Outcome::Failed(U"The settings in \"" + path + U"\" could not be read (" + problem +
                         U"); Vamplet uses its defaults and writes the file anew when it closes.");
}

Outcome WritePreferences(const Text& programDir, const Preferences& preferences) {
  return ReplaceFileBytes(programDir + kPreferencesFileName, EncodePreferences(preferences));
}

}  // namespace vamplet
