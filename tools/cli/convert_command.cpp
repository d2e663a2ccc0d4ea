// vamplet-cli convert: charts between chord files, ChordPro, text, iReal Pro links, MusicXML
// and MIDI.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "chordfile/chord_file.h"
#include "chordfile/chord_file_lock.h"
#include "cli_output.h"
#include "cli_performance.h"
#include "cli_wording.h"
#include "commands.h"
#include "core/safe_file.h"
#include "engine/headless_seams.h"
#include "interchange/chart_import.h"
#include "interchange/chordpro_writer.h"
#include "interchange/import_commands.h"
#include "pdf_output.h"
#include "interchange/musicxml_writer.h"
#include "performance_options.h"
#include "settings/settings.h"
#ifdef VAMPLET_HAVE_XML
#include "xml/qt_xml_reader.h"
#endif

namespace vamplet {

namespace {

// Printed after every usage error, under the error's own line.
constexpr const char* kConvertUsage =
    "usage: vamplet-cli convert IN OUT [--from FORMAT] [--to FORMAT] [options]\n"
    "  IN:  .crd chord file, .cho/.chordpro/.chopro/.pro ChordPro, .txt text or iReal Pro\n"
    "       links, .html/.htm a page of iReal Pro links; - reads standard input (needs --from)\n"
    "  OUT: .crd, .cho (ChordPro), .mid (one song, see --song) or .pdf (printed songs);\n"
    "       - writes standard output (needs --to)\n"
    "  FORMAT: crd, cho, txt, html, mid or pdf; it overrides the extension\n"
    "       links, .html/.htm a page of iReal Pro links, .musicxml/.xml/.mxl MusicXML;\n"
    "       - reads standard input (needs --from)\n"
    "  OUT: .crd, .cho (ChordPro), .musicxml (one song, see --song) or .mid (one song);\n"
    "       - writes standard output (needs --to)\n"
    "  FORMAT: crd, cho, txt, html, musicxml (xml, mxl) or mid; it overrides the extension\n"
    "  options for .mid: --song N, --fingering 0..4, --channel 1..16, --intro, --fill,\n"
    "                    --no-chords, --repeat with --stop-at MS\n"
    "  options for .pdf: --song N or --set-list FILE [--sheet], --paper a4|letter,\n"
    "                    --transpose N; without them every song, with a table of contents\n"
    "  --force: write OUT even when a Vamplet window has it open or it is write-protected\n";

// Usage errors exit with status 2; Failure below exits with 1 for a file that cannot be read or
// written.
int Usage(const std::string& error) {
  std::fprintf(stderr, "vamplet-cli convert: %s\n%s", error.c_str(), kConvertUsage);
  return 2;
}

// Without VAMPLET_HAVE_XML the parser handed to the import is empty.
XmlParser TheXmlParser() {
#ifdef VAMPLET_HAVE_XML
  return ReadXmlTree;
#else
  return {};
#endif
}

int Failure(const Text& sentence) {
  Say(stderr, "vamplet-cli convert: ", sentence);
  return 1;
}

// Returns the live songs, or nullopt after the reason has already been printed, so the caller only
// has to exit with 1.
std::optional<std::vector<SongRecord>> ReadChordFileSongs(const std::string& path,
                                                          const std::string& bytes) {
  // The chord file reader reads from a path, so standard input goes through a file first.
  std::string file = path;
  std::string temp;
  if (path == "-") {
    // mkstemp replaces the trailing XXXXXX in place and creates and opens a new file; TMPDIR is
    // used when it is set, /tmp otherwise.
    temp = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") +
           "/vamplet-convert-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    // A short write counts as a failure just as a failed open does, and the descriptor is closed
    // in both cases.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      if (fd >= 0) ::close(fd);
      Failure(U"standard input could not be kept in a temporary file.");
      return std::nullopt;
    }
    ::close(fd);
    file = temp;
  }
  Settings settings;
  settings.ChordFileName = FromUtf8(file);
  // The collection is built without a window; the read's reason comes back in the Outcome and is
  // printed by Failure.
  NullSongDisplay display;
  CapturingDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  const Outcome read = ReadChordFile(songs, kCliReadAdvice);
  // The temporary file is removed before the outcome is checked, so it goes away after a failed
  // read too.
  if (!temp.empty()) ::unlink(temp.c_str());
  if (!read.ok()) {
    Failure(read.message());
    return std::nullopt;
  }
  return LiveSongs(songs);
}

// Why OUT is not replaced without --force: a window holds it, whose next save would overwrite
// what is written now (or lose its own changes), or its owner protected it.
std::optional<Text> RefuseToReplace(const Text& out) {
  // The lock is looked up in the default folders, and the probe checks whether the process holding
  // it runs.
  const ChordFileLock lock(ChordFileLock::DefaultFolders(), SystemProcessProbe::Instance());
  if (const std::optional<ProcessRecord> owner = lock.HeldElsewhere(out)) {
    return U"\"" + out + U"\" is open in Vamplet (process " + NumberText(owner->pid) +
           U"), which would overwrite it at its next save; close it there first, or add "
           U"--force to write it anyway.";
  }
  if (WriteProtected(out))
    return U"\"" + out + U"\" is write-protected; name another file, or add --force to replace it.";
  return std::nullopt;
}

// A throw-away collection is filled with the songs because the chord-file writer takes a
// SongCollection, not a list.
Text ChordFileBytes(const std::vector<SongRecord>& list) {
  Settings settings;
  NullSongDisplay display;
  CapturingDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.ResetForRead();
  AddImportedSongs(songs, list);
  return ChordFileText(songs);
}

}  // namespace

int ConvertCommand(const Args& args) {
  std::vector<std::string> files;
  Args rest;
  std::optional<ChartFormat> from, to;
  bool force = false;
  bool toPdf = false;
  // --to pdf is taken before the general --from/--to branch, so the word pdf never reaches
  // FormatOfWord.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--force") {
      force = true;
    } else if (arg == "--to" && i + 1 < args.size() && args[i + 1] == "pdf") {
      toPdf = true;
      ++i;
    } else if (arg == "--from" || arg == "--to") {
      if (i + 1 >= args.size())
        return Usage(arg + " needs a format: crd, cho, txt, html, musicxml, mid or pdf.");
      const ChartFormat format = FormatOfWord(FromUtf8(args[++i]));
      if (format == ChartFormat::Unknown) {
        return Usage("'" + args[i] + "' is not a format: use crd, cho, txt, html, musicxml or mid.");
      }
      // mxl is accepted as a word for --from, but refused for --to.
      if (arg == "--to" && args[i] == "mxl")
        return Usage("convert writes MusicXML uncompressed: use --to musicxml.");
      (arg == "--from" ? from : to) = format;
    } else if ((arg == "-" || !arg.starts_with("-")) && files.size() < 2) {
      files.push_back(arg);
    } else {
      rest.push_back(arg);
    }
  }
  if (files.size() != 2) return Usage("IN and OUT, the files to read and write, are needed.");
  const std::string& in = files[0];
  const std::string& out = files[1];
  // An explicit --from or --to overrides the format taken from the file name's extension.
  const ChartFormat inFormat = from.value_or(FormatOfName(FromUtf8(in)));
  const ChartFormat outFormat = to.value_or(FormatOfName(FromUtf8(out)));
  if (in == "-" && !from) return Usage("reading standard input needs --from FORMAT.");
  // An OUT ending in .pdf, in any case, selects PDF unless --to names another format.
  if (!to && IsPdfName(out)) toPdf = true;
  if (out == "-" && !to && !toPdf) return Usage("writing standard output needs --to FORMAT.");
  // A MIDI file can be written but never read, so it is refused as IN.
  if (inFormat == ChartFormat::Unknown || inFormat == ChartFormat::MidiFile) {
    return Usage("'" + in +
                 "' is not a file convert reads: give IN a .crd, .cho, .chordpro, "
                 ".chopro, .pro, .txt, .html, .musicxml, .xml or .mxl name, or --from.");
  }
  // Without --to, an .mxl name asks for compressed MusicXML, which is refused; "out.mxl" with --to
  // musicxml is written uncompressed under that name.
  const bool compressedOut = !to && out.size() > 4 &&
                             (out.ends_with(".mxl") || out.ends_with(".MXL"));
  if (!toPdf && ((outFormat != ChartFormat::ChordFile && outFormat != ChartFormat::ChordPro &&
                  outFormat != ChartFormat::MidiFile && outFormat != ChartFormat::MusicXml) ||
                 compressedOut)) {
    return Usage("'" + out +
                 "' is not a file convert writes: give OUT a .crd, .cho, .musicxml, .mid or "
                 ".pdf name, or --to.");
  }
  PerformanceOptions options;
  // The PDF options are copied before IN is appended, so the PDF parser never sees IN, while the
  // performance parser gets it as its FILE.
  const Args pdfOptions = rest;
  rest.push_back(in);
  // For PDF the performance options are not parsed and keep their defaults; ConvertToPdf checks
  // `pdfOptions` itself.
  if (!toPdf) {
    if (const auto error = ParsePerformanceOptions(rest, OptionSet{}, options))
      return Usage(*error);
  }
  // The refusal comes before any input is read; standard output is never refused.
  if (out != "-" && !force) {
    if (const std::optional<Text> refusal = RefuseToReplace(FromUtf8(out))) return Failure(*refusal);
  }

  std::string bytes;
  // Standard input is read whole; a chord file named by path is not read here, since
  // ReadChordFileSongs reads it from the path.
  if (in == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else if (inFormat != ChartFormat::ChordFile) {
    if (const Outcome read = ReadFileBytes(FromUtf8(in), bytes); read.failed())
      return Failure(read.message());
  }

  std::vector<SongRecord> songs;
  if (inFormat == ChartFormat::ChordFile) {
    std::optional<std::vector<SongRecord>> read = ReadChordFileSongs(in, bytes);
    if (!read) return 1;
    songs = std::move(*read);
  } else {
    const std::string name = in == "-" ? std::string("standard input") : in;
    ImportResult result = ImportChartBytes(bytes, inFormat, FromUtf8(name), TheXmlParser());
    if (!result.error.empty()) return Failure(result.error);
    // The import report, as File > Import shows it: the summary, then one line per detail.
    Say(stderr, "vamplet-cli convert: ", ImportSummary(result));
    // The skipped lines come first, then the report's lines, each indented by two spaces under the
    // summary.
    for (const std::vector<Text>* lines : {&result.skipped, &result.report}) {
      for (const Text& line : *lines) Say(stderr, "  ", line);
    }
    songs = std::move(result.songs);
  }

  if (toPdf) return ConvertToPdf(songs, pdfOptions, out);
  std::string written;
  if (outFormat == ChartFormat::ChordFile) {
    written = ToUtf8(ChordFileBytes(songs));
  } else if (outFormat == ChartFormat::ChordPro) {
    written = ToUtf8(ChordProText(songs));
  } else if (outFormat == ChartFormat::MusicXml) {
    // --song counts from 1 and takes songs[N-1]: with two songs, --song 2 writes the second and
    // --song 3 is refused with status 2.
    if (static_cast<size_t>(options.song) > songs.size()) {
      return Usage("--song " + std::to_string(options.song) + ": '" + in + "' holds " +
                   std::to_string(songs.size()) + " songs.");
    }
    written = MusicXmlText(songs[static_cast<size_t>(options.song - 1)]);
  } else {
    // The MIDI file is recorded on a virtual clock with no output service.
    VirtualClock clock;
    CliPerformance performance(options, clock, nullptr);
    // Each chord message is recorded together with its notes.
    performance.engine().SetNotesWithChordMessages(true);
    performance.UseSongs(songs);
    if (const int status = performance.Record(clock); status != 0) return status;
    written = performance.Smf();
  }

  if (out == "-") {
    std::fwrite(written.data(), 1, written.size(), stdout);
    // Only the final flush decides the exit status when writing to standard output.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (const Outcome saved = ReplaceFileBytes(FromUtf8(out), written); saved.failed()) {
    return Failure(saved.message());
  }
  return 0;
}

}  // namespace vamplet
