// Choosing the reader by file name, and refusing bytes that are no text before any reading.
#include "interchange/chart_import.h"

#include <optional>
#include <string>
#include <utility>

#include "chordfile/text_encoding.h"
#include "core/safe_file.h"
#include "interchange/chordpro_reader.h"
#include "interchange/ireal_reader.h"
#include "interchange/musicxml_reader.h"

namespace vamplet {

namespace {

// Text holds few control characters: a stray one (an end-of-file mark 0x1A) is read past,
// but NUL bytes or many control bytes mean binary data.
bool LooksLikeText(std::string_view bytes) {
  // Any NUL rejects the bytes; otherwise 1000 bytes may hold up to 22 control bytes, since 22 × 50
  // = 1100 ≤ 1000 + 100, and no bytes at all pass.
  size_t control = 0;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0) return false;
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F) ++control;
  }
  return control * 50 <= bytes.size() + 100;
}

// UTF-16 with its byte order mark, as some editors on Windows save text.
std::optional<Text> DecodeUtf16(std::string_view bytes) {
  // Only bytes starting with one of the two byte order marks are read as UTF-16; anything else
  // goes on to the other decoding.
  if (bytes.size() < 2) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  const auto b1 = static_cast<unsigned char>(bytes[1]);
  const bool little = b0 == 0xFF && b1 == 0xFE;
  if (!little && !(b0 == 0xFE && b1 == 0xFF)) return std::nullopt;
  Text text;
  text.reserve(bytes.size() / 2);
  char32_t high = 0;  // a high surrogate waiting for its low half
  // The pairs start after the mark; a last odd byte is ignored.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    const auto unit = static_cast<char32_t>(hi << 8 | lo);
    // A high surrogate waits for the next unit; a second high in a row takes its place without a
    // replacement character.
    if (unit >= 0xD800 && unit < 0xDC00) {
      high = unit;
      continue;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
      // D83D then DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a low half with no high
      // before it becomes U+FFFD.
      text += high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : U'\uFFFD';
    } else {
      // A high half not followed by a low one becomes U+FFFD before the unit; one at the very end
      // is dropped.
      if (high != 0) text += U'\uFFFD';
      text += unit;
    }
    high = 0;
  }
  return text;
}

// Control characters other than line ends and tabs become spaces.
void BlankControls(Text& text) {
  for (char32_t& c : text) {
    // Form feed, which LooksLikeText lets pass, becomes a space here as well.
    if ((c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || c == 0x7F) c = U' ';
  }
}

Text LowerExtension(const Text& path) {
  const size_t slash = path.find_last_of(U'/');
  const size_t dot = path.find_last_of(U'.');
  // A dot before the last slash belongs to a folder, so "songs.v2/list" has no extension.
  if (dot == Text::npos || (slash != Text::npos && dot < slash)) return {};
  Text ext = path.substr(dot + 1);
  for (char32_t& c : ext) {
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  }
  return ext;
}

}  // namespace

// The word is compared in lower case; anything not listed, the empty word included, is Unknown.
ChartFormat FormatOfWord(const Text& word) {
  Text w = word;
  for (char32_t& c : w) {
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  }
  if (w == U"crd") return ChartFormat::ChordFile;
  if (w == U"cho" || w == U"chordpro" || w == U"chopro" || w == U"pro")
    return ChartFormat::ChordPro;
  if (w == U"txt") return ChartFormat::PlainText;
  if (w == U"html" || w == U"htm" || w == U"ireal") return ChartFormat::IRealLinks;
  if (w == U"mid" || w == U"midi") return ChartFormat::MidiFile;
  if (w == U"musicxml" || w == U"xml" || w == U"mxl") return ChartFormat::MusicXml;
  return ChartFormat::Unknown;
}

ChartFormat FormatOfName(const Text& path) { return FormatOfWord(LowerExtension(path)); }

Text FileStem(const Text& path) {
  const size_t slash = path.find_last_of(U'/');
  Text name = slash == Text::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(U'.');
  // A dot at the start keeps the whole name, so ".cho" stays ".cho".
  if (dot != Text::npos && dot > 0) name.resize(dot);
  return name;
}

ImportResult ImportChartBytes(std::string_view bytes, ChartFormat format, const Text& name,
                              const XmlParser& xml) {
  ImportResult result;
  // MusicXML bytes go to their reader as they are, with only the empty check; no text decoding or
  // text check is done on them.
  if (format == ChartFormat::MusicXml) {
    if (bytes.empty()) {
      result.error = U"\"" + name + U"\" is empty: there is no song in it to import.";
      return result;
    }
    return ReadMusicXml(bytes, name, xml);
  }
  Text text;
  if (std::optional<Text> wide = DecodeUtf16(bytes)) {
    text = std::move(*wide);
    // A NUL in the decoded text empties it, so the file is reported as empty.
    if (text.find(U'\0') != Text::npos) text.clear();
  } else {
    // The text check and decoding use the body and encoding InspectFileBytes gives back.
    const FileBody body = InspectFileBytes(bytes);
    if (!LooksLikeText(body.bytes)) {
      result.error = U"\"" + name + U"\" is not a text file: choose a ChordPro, text or iReal " +
                     U"Pro link file to import.";
      return result;
    }
    AppendDecoded(body.bytes, body.encoding, text);
  }
  // Stray control characters become spaces before the blank check, so a file of only such
  // characters counts as empty.
  BlankControls(text);
  if (IsBlank(text)) {
    result.error = U"\"" + name + U"\" is empty: there is no song in it to import.";
    return result;
  }
  // In a .txt file, "irealb" anywhere sends the whole text to the link reader; .html files always
  // go there.
  const bool holdsLinks = text.find(U"irealb") != Text::npos;
  switch (format) {
    case ChartFormat::ChordPro: return ReadChordPro(text, name, ChordProFlavour::ChordPro);
    case ChartFormat::PlainText:
      if (holdsLinks) return ReadIRealLinks(text, name);
      return ReadChordPro(text, name, ChordProFlavour::PlainText);
    case ChartFormat::IRealLinks: return ReadIRealLinks(text, name);
    // Chord files, MIDI files and unknown names end here with the list of formats this import
    // reads.
    default:
      result.error = U"\"" + name + U"\" is not a file this import reads: choose a ChordPro " +
                     U"(.cho, .chordpro, .chopro, .pro), text (.txt), iReal Pro link " +
                     U"(.html, .txt) or MusicXML (.musicxml, .xml, .mxl) file.";
      return result;
  }
}

ImportResult ImportChartFile(const Text& path, const XmlParser& xml) {
  std::string bytes;
  if (const Outcome read = ReadFileBytes(path, bytes); read.failed()) {
    ImportResult result;
    result.error = read.message();
    return result;
  }
  // Messages name the file by the part after the last slash.
  const size_t slash = path.find_last_of(U'/');
  return ImportChartBytes(bytes, FormatOfName(path),
                          slash == Text::npos ? path : path.substr(slash + 1), xml);
}

}  // namespace vamplet
