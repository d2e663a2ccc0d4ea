// vamplet-cli convert to PDF: the options, the songs they name, and Qt's PDF writer offscreen.
#include "pdf_output.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "core/safe_file.h"
#include "engine/headless_seams.h"
#include "interchange/import_commands.h"
#include "interchange/printout.h"
#include "setlist/set_list_file.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#ifdef VAMPLET_HAVE_PDF
#include "printing/pdf_file.h"
#endif

namespace vamplet {

namespace {

// Prints the sentence and returns `status`: callers pass 2 for usage errors and 1 for other
// failures.
int Fail(const std::string& sentence, int status) {
  std::fprintf(stderr, "vamplet-cli convert: %s\n", sentence.c_str());
  return status;
}

// std::stol must use the whole text; "12x" gives nothing, and so does a value out of range, since
// its exception is caught.
std::optional<long> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  size_t used = 0;
  try {
    const long value = std::stol(text, &used);
    if (used == text.size()) return value;
  } catch (...) {
  }
  return std::nullopt;
}

// With no song and no set list, every song is printed, with a table of contents.
struct PdfOptions {
  std::optional<int> song;
  std::string setList;
  bool sheet = false;
  PrintOptions print;
};

// The usage error's sentence, or nothing.
std::optional<std::string> ParsePdfOptions(const Args& args, PdfOptions& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --sheet is the only option that takes no value; every other option consumes the next word.
    if (arg == "--sheet") {
      options.sheet = true;
      continue;
    }
    if (arg != "--song" && arg != "--set-list" && arg != "--paper" && arg != "--transpose")
      return "'" + arg +
             "' is no option of a PDF: use --song, --set-list, --sheet, --paper or "
             "--transpose.";
    if (i + 1 >= args.size()) return arg + " needs a value.";
    const std::string& value = args[++i];
    if (arg == "--song") {
      const auto n = Number(value);
      // 32767 is the largest song number CurrentSong, an int16_t, can hold.
      if (!n || *n < 1 || *n > 32767) return "--song takes a song number from 1 to 32767.";
      options.song = static_cast<int>(*n);
    } else if (arg == "--set-list") {
      options.setList = value;
    } else if (arg == "--paper") {
      std::string lower = value;
      // The paper name is compared in lower case, so "A4" and "Letter" are accepted.
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower != "a4" && lower != "letter") return "--paper takes a4 or letter.";
      options.print.paper = lower == "letter" ? Paper::Letter : Paper::A4;
    } else {
      // "+3" and "3" both give 3, and "-3" gives -3; a lone "+" is passed on unchanged and fails
      // as no number.
      const bool plus = value.size() > 1 && value[0] == '+';
      const auto n = Number(plus ? value.substr(1) : value);
      if (!n || *n < kMinTranspose || *n > kMaxTranspose)
        return "--transpose takes semitones from " + std::to_string(kMinTranspose) + " to " +
               std::to_string(kMaxTranspose) + ".";
      options.print.transpose = static_cast<int>(*n);
    }
  }
  // These conflicts are checked after every argument has been read, so the order of the options
  // does not matter.
  if (options.song && !options.setList.empty()) return "--song and --set-list exclude each other.";
  if (options.sheet && options.setList.empty()) return "--sheet needs --set-list FILE.";
  return std::nullopt;
}

}  // namespace

// The last four characters are compared in lower case: "Songs.PDF" counts as a PDF name, and a
// name shorter than four characters never does.
bool IsPdfName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".pdf";
}

int ConvertToPdf(const std::vector<SongRecord>& list, const Args& args, const std::string& out) {
  PdfOptions options;
  if (const auto error = ParsePdfOptions(args, options)) return Fail(*error, 2);

  Settings settings;
  NullSongDisplay display;
  CapturingDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.ResetForRead();
  // The songs go into a fresh collection because the layout takes a SongCollection.
  AddImportedSongs(songs, list);
  SetList setList;
  PrintRequest request;
  request.options = options.print;
  request.scope = PrintScope::Collection;
  if (options.song) {
    // Song numbers count from 1, so with 3 songs --song 4 fails with status 1.
    if (*options.song > songs.SongCount)
      return Fail("the file holds " + std::to_string(songs.SongCount) +
                      " songs, so there is no song " + std::to_string(*options.song) + ".",
                  1);
    songs.CurrentSong = static_cast<int16_t>(*options.song);
    request.scope = PrintScope::CurrentSong;
  } else if (!options.setList.empty()) {
    std::string bytes;
    if (const Outcome read = ReadFileBytes(FromUtf8(options.setList), bytes); read.failed())
      return Fail(ToUtf8(read.message()), 1);
    std::vector<Text> titles = DecodeSetList(bytes);
    // A title that matches no song only produces a warning; every title, found or not, still goes
    // into the set list.
    for (const Text& title : titles) {
      if (FindSongByTitle(songs, title) == 0)
        std::fprintf(stderr, "vamplet-cli convert: no song is titled '%s'; it is left out.\n",
                     ToUtf8(title).c_str());
    }
    setList.SetTitles(std::move(titles));
    request.scope = options.sheet ? PrintScope::SetListSheet : PrintScope::SetList;
  }
  const PageModel model = LayoutPrintout(songs, setList, request);
  // When nothing can be laid out, for example a set list whose titles match no song, the run exits
  // with 1 and writes nothing.
  if (model.pages.empty()) return Fail("there is no song to print.", 1);

#ifdef VAMPLET_HAVE_PDF
  // The offscreen GUI object is kept alive while PdfBytes runs, since the PDF is written through
  // Qt without a window.
  OffscreenGui gui;
  const std::string pdf = PdfBytes(model, U"Vamplet songs");
  if (out == "-") {
    std::fwrite(pdf.data(), 1, pdf.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (const Outcome saved = ReplaceFileBytes(FromUtf8(out), pdf); saved.failed())
    return Fail(ToUtf8(saved.message()), 1);
  return 0;
#else
  (void)out;
  return Fail(
      "this vamplet-cli was built without Qt, which writes PDF; build it with the window "
      "program (VAMPLET_BUILD_APP=ON) to print.",
      1);
#endif
}

}  // namespace vamplet
