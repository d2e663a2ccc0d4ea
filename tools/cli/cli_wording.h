// vamplet-cli's own words where the window's messages name its controls and menus.
#pragma once

#include "chordfile/chord_file.h"
#include "core/text.h"

namespace vamplet {

inline const ReadAdvice kCliReadAdvice{
    U"correct that line to read the rest.",
    U"'vamplet-cli convert' reads ChordPro (.cho) and iReal Pro (.html) files into chord files."};

inline const Text kCliChordNamesAdvice =
    U"see \"Chord names Vamplet does not know\" in Vamplet's help";

inline const Text kCliTempoAdvice = U"change it in the song's file (a chord file's Q: line).";
inline const Text kCliBeatsAdvice = U"in the song's file (a chord file's B: line).";

inline const Text kCliSendFailureAdvice =
    U"play again; 'vamplet-cli ports' lists the ports.";

}  // namespace vamplet
