// The parts of a ChordPro directive, the names a chart has no use for, and %{…} substitution.
#pragma once

#include <functional>
#include <optional>

#include "core/text.h"

namespace vamplet {

// "{name: value}", "{name value}" or "{name label="Intro" shape="4x8"}": the name in lower
// case without its selector ("title-guitar" is "title"), and the value, which for a value
// written as attributes is the label's text (a grid's shape has no place on a chart).
struct Directive {
  Text name;
  Text value;
  bool attributes = false;  // the value was written as label="…" or shape="…"
};
Directive ParseDirective(const Text& inner);

// Page layout, fonts and facts a chart has no place for: skipped without a word.
bool IsLayoutDirective(const Text& name);

// The sections a chart cannot hold (ABC, LilyPond, SVG, a text block): for their start
// directive, the name the import report gives them; nothing for any other directive.
std::optional<Text> NotationSection(const Text& name);

// Replaces every %{name} by the value `lookup` gives for it, and %{name|then|else} by `then`
// (where "%{}" stands for the value) when there is one, else by `else`. Names without a
// value are dropped.
Text SubstituteMeta(const Text& text,
                    const std::function<std::optional<Text>(const Text&)>& lookup);

// Lower-case ASCII letters.
Text LowerAscii(const Text& text);

}  // namespace vamplet
