// The set-list sheet: one page for the music stand with each song's place, title, key as
// played, tempo, style and keyboard setup.
#pragma once

#include <vector>

#include "interchange/page_model.h"
#include "interchange/print_layout.h"
#include "songs/song_record.h"

namespace vamplet {

// `songs` in playing order on one page; the rows grow smaller only when a long list needs it.
PageModel LayoutSetListSheet(const Text& heading, const std::vector<SongRecord>& songs,
                             const PrintOptions& options);

}  // namespace vamplet
