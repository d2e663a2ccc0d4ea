// Times importing the largest files a player brings in: a 300-song iReal Pro playlist and
// ChordPro files of 5 MB, and prints the time and the peak resident memory of each.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "interchange/chart_import.h"
#include "interchange/ireal_unscramble.h"

namespace {

using vamplet::Text;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The processor time used so far: on a shared, busy machine the wall clock overstates it.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A 32-bar standard with a repeat, sections and the chords of a real chart. Its bars carry
// no spaces, so that scrambling is only the block swap, which undoes itself.
std::string Progression(int n) {
  std::string p = "{*AT44C^7|A-7|D-9|G7b9|E-7|A7#9|D-7|G13|}";
  for (int bar = 0; bar < 24; ++bar) {
    p += bar % 4 == 0 ? "*B" : "";
    p += (bar + n) % 3 == 0 ? "F#h7|B7alt|" : "Bb^7|Eb7#11|";
  }
  return p + "C6Z";
}

std::string Playlist(int songs) {
  std::string body;
  for (int n = 0; n < songs; ++n) {
    const Text scrambled = vamplet::UnscrambleIRealMusic(vamplet::FromUtf8(Progression(n)));
    body += "Song " + std::to_string(n) + "=Composer Some==Medium Swing=C==1r34LbKcu7" +
            vamplet::ToUtf8(scrambled) + "=Medium Swing=160=0===";
  }
  std::string link = "irealb://";
  for (const char c : body + "Big Playlist") {
    if (c == '=' || c == ' ' || c == '#' || c == '^') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      link += escaped;
    } else {
      link += c;
    }
  }
  return "<html><body><a href=\"" + link + "\">Big Playlist</a></body></html>\n";
}

// Songs of a songbook, one after another, to about `bytes` bytes.
std::string Songbook(size_t bytes) {
  std::string text;
  for (int n = 0; text.size() < bytes; ++n) {
    text += "{title: Song " + std::to_string(n) + "}\n{artist: The Band}\n{key: G}\n";
    text += "{start_of_verse}\n";
    for (int line = 0; line < 8; ++line) {
      text += "[G]When the night has [Em]come and the [C]land is [D7]dark\n";
    }
    text += "{end_of_verse}\n{start_of_grid}\n| G . . . | Em . . . | C . D7 . | G . . . |\n";
    text += "{end_of_grid}\n{chorus}\n";
  }
  return text;
}

void Time(const char* what, const std::string& bytes, vamplet::ChartFormat format) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  const vamplet::ImportResult result = vamplet::ImportChartBytes(bytes, format, U"bench");
  const double seconds = Seconds(start);
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("%-38s %7.0f kB  %5.3f s (cpu %5.3f s)  %5zu songs  peak %ld kB%s%s\n", what,
              static_cast<double>(bytes.size()) / 1024.0, seconds, cpu, result.songs.size(),
              PeakKilobytes(),
              result.error.empty() ? "" : "  refused: ", vamplet::ToUtf8(result.error).c_str());
}

}  // namespace

int main() {
  std::printf("peak before: %ld kB\n", PeakKilobytes());
  Time("iReal Pro playlist, 300 songs (.html)", Playlist(300), vamplet::ChartFormat::IRealLinks);
  Time("ChordPro songbook, 5 MB", Songbook(5u << 20), vamplet::ChartFormat::ChordPro);
  std::string oneLine;
  while (oneLine.size() < (5u << 20)) oneLine += "[C]la [G]la [Am]la [F]la ";
  Time("ChordPro, one line of 5 MB", oneLine, vamplet::ChartFormat::ChordPro);
  Time("ChordPro, 5 MB of unclosed '['", std::string(5u << 20, '['),
       vamplet::ChartFormat::ChordPro);
  return 0;
}
