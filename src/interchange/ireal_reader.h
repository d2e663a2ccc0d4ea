// The reader of iReal Pro links, shared (irealb://) and plain (irealbook://).
#pragma once

#include "core/text.h"
#include "interchange/import_result.h"

namespace vamplet {

// Reads every iReal Pro link in `text` (a bare link, a file of links or a web page holding
// them): the shared, scrambled irealb:// form, single songs and playlists, and the plain
// irealbook:// form, which may hold spaces. Each song becomes a song; a link without measures
// is left out and reported. `name` appears in error sentences.
//
// In a measure the chords share the beats like the cells of a grid measure (two in 4/4 take
// two beats each, three take 2+1+1); spaces between bars are layout, not measures. Sections,
// segno, coda and staff text become brace text, "x" and "r" repeat the last one or two
// measures, "n" is no chord; repeats {...} are played twice, or as often as a staff text "3x"
// says, with first and second endings. A time signature change inside a song is reported:
// a chart keeps one number of beats.
ImportResult ReadIRealLinks(const Text& text, const Text& name);

}  // namespace vamplet
