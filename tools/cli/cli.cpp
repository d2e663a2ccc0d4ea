// Dispatch of vamplet-cli's subcommands, its usage text and its version.
#include "cli.h"

#include <cstdio>
#include <string>

#include "commands.h"

namespace vamplet {

namespace {

constexpr const char* kUsage =
    "usage: vamplet-cli COMMAND [arguments]\n"
    "  songs FILE                      print the songs of a chord file as JSON\n"
    "  events FILE [options]           print the MIDI events of a performance\n"
    "  export FILE -o OUT.mid [options] write a performance as a Standard MIDI File\n"
    "  ports [--inputs]                list the MIDI output (or input) ports\n"
    "  play FILE --port N [options]    play a song to a MIDI output port\n"
    "  convert IN OUT [--from F] [--to F] [--force] [options]\n"
    "                                  convert charts: .crd, ChordPro, text, iReal Pro\n"
    "                                  links in, .crd, ChordPro (.cho), .mid or .pdf out\n"
    "  recover --list | FILE -o OUT.crd | --discard FILE\n"
    "                                  collections a copy of Vamplet left unsaved\n"
    "options: --song N, --select START[:LENGTH], --fingering 0..4, --channel 1..16,\n"
    "         --intro, --fill, --repeat, --seamless, --no-chords, --stop-at MS,\n"
    "         --keyboard generic|yamaha|korg|ketron, --chords exact,\n"
    "         --control-channel 1..16, --chord-channel 1..16 (Korg Pa), --transpose -6..6,\n"
    "         --follow M (play), --follow-ticks T1,T2,... (events)\n"
    "'vamplet-cli --help' explains every command and option.\n";

// The rest of the --help text, after the usage lines.
constexpr const char* kHelpDetails =
    "\n"
    "Commands:\n"
    "  songs FILE\n"
    "      The collection in the chord file FILE, as the program reads it, as JSON on\n"
    "      standard output. Exit status 1 when the file could not be read completely.\n"
    "  events FILE [options]\n"
    "      Plays the song on a virtual clock and prints every MIDI message, selection\n"
    "      and key marker with its time in milliseconds. A chord whose type is unknown\n"
    "      (it plays as a major chord) is named once on standard error.\n"
    "  export FILE -o OUT.mid [options]\n"
    "      Plays the song on a virtual clock and writes it to OUT.mid as a Standard MIDI\n"
    "      File: tempo, time signature, chords, clicks, a marker per measure.\n"
    "  ports [--inputs]\n"
    "      The port menu: item number, a tab, the port's name. Item 1 is the built-in\n"
    "      synthesizer; item 0 plays to no port. With --inputs, the MIDI input ports\n"
    "      that --follow takes, numbered from 1.\n"
    "  play FILE --port N [options]\n"
    "      Plays the song in real time to item N of the port menu; Ctrl-C stops. The\n"
    "      built-in synthesizer opens for the clicks only with --intro or --fill.\n"
    "  convert IN OUT [--from F] [--to F] [--force] [options]\n"
    "      Converts the songs in IN and writes them to OUT, each format chosen by its\n"
    "      extension or by --from and --to (crd, cho, txt, html, mid, pdf); - is\n"
    "      standard input or output. An OUT that a Vamplet window has open, or that\n"
    "      is write-protected, is replaced only with --force.\n"
    "  convert IN OUT.pdf [--song N | --set-list FILE [--sheet]] [--paper a4|letter]\n"
    "          [--transpose N]\n"
    "      Prints the songs into a PDF, as File > Export PDF does: every song as a\n"
    "      songbook with a table of contents, one song (--song), the songs of a set\n"
    "      list file in its order (--set-list), or that set list's one-page sheet\n"
    "      (--sheet). --transpose prints the chords moved by N semitones.\n"
    "  recover --list\n"
    "      The collections that copies of Vamplet which are no longer running left\n"
    "      unsaved (autosaves, and copies kept when a save failed), one per line: the\n"
    "      recovery file's name, a tab, when it was written, a tab, the number of songs,\n"
    "      a tab, the chord file it belongs to (\"(unknown origin)\" when the file that\n"
    "      names it is damaged). They live in\n"
    "      $XDG_STATE_HOME/vamplet/recovery (~/.local/state/vamplet/recovery).\n"
    "  recover FILE -o OUT.crd [--force]\n"
    "      Writes the recovered collection FILE (a name from --list) to the chord file\n"
    "      OUT.crd; an existing OUT.crd only with --force. FILE stays in the folder.\n"
    "  recover --discard FILE\n"
    "      Deletes the recovered collection FILE.\n"
    "\n"
    "Options of events, export and play:\n"
    "  --song N               the Nth song of the file (default 1)\n"
    "  --select START[:LENGTH] play the measures that this range of the chart's text\n"
    "                         touches, as a selection in the window would\n"
    "  --fingering 0..4       0 full chords, 1 three fingers, 2 three fingers inverted,\n"
    "                         3 single finger (Yamaha), 4 single finger (Roland)\n"
    "  --channel 1..16        the MIDI channel of the chords (default 1)\n"
    "  --intro                count in before the first measure\n"
    "  --fill                 sound fill clicks where the chart asks for them\n"
    "  --repeat               repeat the selection (events and export need --stop-at)\n"
    "  --seamless             with --repeat: every pass plays its measures whole and the\n"
    "                         next follows on the running clock, without Stop and Start\n"
    "  --no-chords            send the clock but no chord notes\n"
    "  --stop-at MS           press Stop MS milliseconds after playback starts (the\n"
    "                         count-in is part of playback)\n"
    "  --keyboard NAME        the keyboard the chart drives: generic (clock and chords\n"
    "                         only, the default), yamaha, korg or ketron; section words\n"
    "                         in the chart's braces then switch its arrangement\n"
    "  --chords exact         send each chord as the keyboard's chord message\n"
    "  --control-channel N    Korg Pa: the channel of its control messages (default 16)\n"
    "  --chord-channel N      Korg Pa: the channel it reads chords from (default 15)\n"
    "  --transpose N          play every chord N semitones higher (-6..6; the chart stays)\n"
    "  -o OUT.mid             export: the MIDI file to write\n"
    "  --exact-only           export: with --chords exact, the chord messages alone; by\n"
    "                         default a chord sent as a system exclusive message also\n"
    "                         sounds as its notes on the chord channel, for ordinary players\n"
    "  --port N               play: the port menu item to play to, as 'ports' lists them\n"
    "  --follow M             play: follow the keyboard's clock on input port M, as\n"
    "                         'ports --inputs' lists them: its Start, Stop, Continue and\n"
    "                         clock lead, and no clock, Start or Stop is sent\n"
    "  --follow-ticks LIST    events: follow a keyboard's clock given as times in ms,\n"
    "                         T1,T2,... (Start at 0); an item MS:start, MS:stop,\n"
    "                         MS:continue or MS:spp=N (sixteenths) stands for that message\n"
    "\n"
    "Other options:\n"
    "  -h, --help             show this text\n"
    "  --version              show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a file or port fails, 2 on a usage error.\n";

}  // namespace

int RunCli(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  const Args args(argv + 2, argv + argc);
  if (command == "songs") return SongsCommand(args);
  if (command == "events") return EventsCommand(args);
  if (command == "export") return ExportCommand(args);
  if (command == "ports") return PortsCommand(args);
  if (command == "play") return PlayCommand(args);
  if (command == "convert") return ConvertCommand(args);
  if (command == "recover") return RecoverCommand(args);
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    std::fputs(kHelpDetails, stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("vamplet-cli %s\n", VAMPLET_VERSION);
    return 0;
  }
  std::fprintf(stderr, "vamplet-cli: unknown command '%s'\n%s", command.c_str(), kUsage);
  return 2;
}

}  // namespace vamplet
