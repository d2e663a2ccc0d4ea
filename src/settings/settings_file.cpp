// The settings file "rifflo.CFG": byte layout, reading at start-up and the atomic writes.
#include "settings/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/safe_file.h"
#include "settings/settings_folder.h"

namespace vamplet {

namespace {

// The longest file a valid image can be: the fixed fields plus two texts of the largest
// length a 16-bit field can state. Nothing beyond it is ever read.
constexpr size_t kLongestImage = 22 + 2 * static_cast<size_t>(std::numeric_limits<int16_t>::max());

class ImageReader {
 public:
  explicit ImageReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  // A field that is not wholly inside the file reads as 0, and the file counts as ended.
  int16_t Integer() {
    if (bytes_.size() - pos_ < 2) {
      pos_ = bytes_.size();
      return 0;
    }
    const auto value = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return static_cast<int16_t>(value);
  }

  bool Box() { return Integer() == 1; }

  // A negative length cannot come from a writer: the text reads as empty and the rest of
  // the file as missing. A length past the end takes the bytes that are there.
  Text String() {
    const int16_t length = Integer();
    if (length < 0) {
      pos_ = bytes_.size();
      return Text();
    }
    const size_t take = std::min(static_cast<size_t>(length), bytes_.size() - pos_);
    const std::string_view raw(reinterpret_cast<const char*>(bytes_.data()) + pos_, take);
    pos_ += take;
    return FromUtf8(raw);
  }

 private:
  const std::vector<unsigned char>& bytes_;
  size_t pos_ = 0;
};

void PutInteger(std::vector<unsigned char>& out, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  out.push_back(static_cast<unsigned char>(bits & 0xFF));
  out.push_back(static_cast<unsigned char>(bits >> 8));
}

// A check box is stored as 1 (checked) or 0; any other number was never shown checked.
void PutBox(std::vector<unsigned char>& out, bool checked) { PutInteger(out, checked ? 1 : 0); }

// A text whose UTF-8 form is longer than a length field can state is stored empty, so it
// reads back as its default instead of as a cut-off path.
void PutString(std::vector<unsigned char>& out, const Text& text) {
  std::string bytes = ToUtf8(text);
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) bytes.clear();
  PutInteger(out, static_cast<int16_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Each kind of field, written and read.
void Put(std::vector<unsigned char>& out, int16_t value) { PutInteger(out, value); }
void Put(std::vector<unsigned char>& out, Fingering value) {
  PutInteger(out, static_cast<int16_t>(value));
}
void Put(std::vector<unsigned char>& out, bool value) { PutBox(out, value); }
void Put(std::vector<unsigned char>& out, const Text& value) { PutString(out, value); }
void Take(ImageReader& in, int16_t& value) { value = in.Integer(); }
void Take(ImageReader& in, Fingering& value) { value = static_cast<Fingering>(in.Integer()); }
void Take(ImageReader& in, bool& value) { value = in.Box(); }
void Take(ImageReader& in, Text& value) { value = in.String(); }

// The stored fields, in their order in the file after its leading integer.
template <typename Visit>
void ForEachStoredField(Visit&& visit) {
  visit(&Settings::Fingering);
  visit(&Settings::ChordFileDir);
  visit(&Settings::ChordFileName);
  visit(&Settings::TextSize);
  visit(&Settings::ChordPort);
  visit(&Settings::ChordChannel);
  visit(&Settings::Intro);
  visit(&Settings::Fill);
  visit(&Settings::Chords);
  visit(&Settings::Repeat);
}

// The file's first kLongestImage bytes. An absent or unreadable file gives none, and so does
// anything but a regular file: a directory or a pipe in its place must not stall start-up.
std::vector<unsigned char> LoadImage(const Text& path) {
  std::string bytes;
  ReadRegularFile(path, kLongestImage, bytes);
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool StoredAlike(const Settings& a, const Settings& b) {
  bool alike = true;
  ForEachStoredField([&](auto field) { alike = alike && a.*field == b.*field; });
  return alike;
}

// Copies into `target` each stored field in which `now` differs from `since`.
void ApplySettingsChanges(const Settings& since, const Settings& now, Settings& target) {
  ForEachStoredField([&](auto field) {
    if (since.*field != now.*field) target.*field = now.*field;
  });
}

Text Number(int value) { return FromUtf8(std::to_string(value)); }

// The stored paths as the file holds them.
void TrimPaths(Settings& settings) {
  settings.ChordFileDir = TrimSpaces(settings.ChordFileDir);
  settings.ChordFileName = TrimSpaces(settings.ChordFileName);
}

Outcome WriteImage(const Settings& settings) {
  const std::vector<unsigned char> image = EncodeSettings(settings);
  const Text target = settings.ProgramDir + kSettingsFileName;
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  const int error = ReplaceFile(target, bytes);
  return error == 0 ? Outcome::Done() : Outcome::Failed(SettingsSaveFailure(target, error));
}

}  // namespace

std::vector<unsigned char> EncodeSettings(const Settings& settings) {
  std::vector<unsigned char> out;
  PutInteger(out, 1);
  ForEachStoredField([&](auto field) { Put(out, settings.*field); });
  return out;
}

std::vector<Text> DecodeSettings(const std::vector<unsigned char>& bytes, Settings& settings) {
  ImageReader in(bytes);
  in.Integer();
  ForEachStoredField([&](auto field) { Take(in, settings.*field); });
  if (IsBlank(settings.ChordFileDir)) settings.ChordFileDir = settings.ProgramDir;
  if (IsBlank(settings.ChordFileName)) settings.ChordFileName = settings.ProgramDir + U"chords.crd";

  // A damaged file must not silence the chords or turn the chord notes into other messages:
  // like a port that is not there, a fingering or a channel no menu item has falls back to
  // the first item.
  std::vector<Text> replaced;
  const int fingering = static_cast<int>(settings.Fingering);
  if (fingering < 0 || fingering >= kFingeringCount) {
    replaced.push_back(U"fingering " + Number(fingering) + U" by the first fingering");
    settings.Fingering = Fingering::Full;
  }
  if (settings.ChordChannel < 0 || settings.ChordChannel >= kMidiChannelCount) {
    replaced.push_back(U"Midi channel for chords " + Number(settings.ChordChannel + 1) +
                       U" by channel 1");
    settings.ChordChannel = 0;
  }
  return replaced;
}

Text ReadSettings(Settings& settings, SettingsDisplay& display) {
  const Text path = settings.ProgramDir + kSettingsFileName;
  const std::vector<Text> replaced = DecodeSettings(LoadImage(path), settings);
  display.ShowCheckBoxes();
  if (replaced.empty()) return {};
  Text list;
  for (const Text& item : replaced) list += (list.empty() ? U"" : U", ") + item;
  return U"Settings in \"" + path + U"\" were out of range and are replaced (" + list +
         U"); check them in the Settings menu.";
}

Outcome WriteSettings(Settings& settings) {
  TrimPaths(settings);
  return WriteImage(settings);
}

Outcome WriteSettingsChanges(const Settings& since, Settings& now) {
  TrimPaths(now);
  Settings known = since;
  TrimPaths(known);
  if (StoredAlike(known, now)) return Outcome::Done();
  // Without a file there is nothing of another copy's to keep.
  Settings onDisk = now;
  if (const std::vector<unsigned char> image = LoadImage(now.ProgramDir + kSettingsFileName);
      !image.empty()) {
    onDisk = Settings();
    onDisk.ProgramDir = now.ProgramDir;
    DecodeSettings(image, onDisk);
    ApplySettingsChanges(known, now, onDisk);
    TrimPaths(onDisk);
  }
  return WriteImage(onDisk);
}

}  // namespace vamplet
