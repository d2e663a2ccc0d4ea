// vamplet-cli convert to PDF: the printout of File > Print without a window.
#pragma once

#include <string>
#include <vector>

#include "commands.h"
#include "songs/song_record.h"

namespace vamplet {

// True for an output name ending in ".pdf", in any case.
bool IsPdfName(const std::string& name);

// Writes `songs` to `out` ("-" for standard output) as the options in `args` ask:
// --song N, --set-list FILE, --sheet, --paper a4|letter, --transpose N. The exit status.
int ConvertToPdf(const std::vector<SongRecord>& songs, const Args& args, const std::string& out);

}  // namespace vamplet
