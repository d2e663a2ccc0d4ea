// Directive names and values, and the substitution of song facts into text.
#include "interchange/chordpro_directives.h"

#include <algorithm>
#include <string_view>

namespace vamplet {

namespace {

constexpr std::u32string_view kLayout[] = {U"album",
                                           U"year",
                                           U"lyricist",
                                           U"arranger",
                                           U"copyright",
                                           U"capo",
                                           U"sorttitle",
                                           U"define",
                                           U"chord",
                                           U"textfont",
                                           U"textsize",
                                           U"textcolour",
                                           U"textcolor",
                                           U"chordfont",
                                           U"chordsize",
                                           U"chordcolour",
                                           U"chordcolor",
                                           U"tabfont",
                                           U"tabsize",
                                           U"tabcolour",
                                           U"tabcolor",
                                           U"gridfont",
                                           U"gridsize",
                                           U"gridcolour",
                                           U"gridcolor",
                                           U"titlefont",
                                           U"titlesize",
                                           U"titlecolour",
                                           U"titlecolor",
                                           U"titles",
                                           U"columns",
                                           U"col",
                                           U"column_break",
                                           U"colb",
                                           U"new_page",
                                           U"np",
                                           U"new_physical_page",
                                           U"npp",
                                           U"pagetype",
                                           U"grid",
                                           U"g",
                                           U"no_grid",
                                           U"ng",
                                           U"image",
                                           U"diagrams",
                                           U"footer",
                                           U"end_of_chorus",
                                           U"eoc",
                                           U"end_of_verse",
                                           U"eov",
                                           U"end_of_bridge",
                                           U"eob",
                                           U"end_of_part",
                                           U"eop",
                                           U"subtitle",
                                           U"st",
                                           U"sortartist",
                                           U"pagesize",
                                           U"end_of_tab",
                                           U"eot",
                                           U"end_of_grid",
                                           U"eog"};

struct Section {
  std::u32string_view start;
  std::u32string_view report;
};
constexpr Section kNotation[] = {{U"start_of_abc", U"ABC music"},
                                 {U"start_of_ly", U"LilyPond music"},
                                 {U"start_of_svg", U"SVG pictures"},
                                 {U"start_of_textblock", U"text blocks"}};

// The value of attribute `name` in `text` (name="value"), if present.
std::optional<Text> Attribute(const Text& text, std::u32string_view name) {
  const Text key = Text(name) + U"=\"";
  const size_t at = LowerAscii(text).find(key);
  if (at == Text::npos || (at > 0 && text[at - 1] != U' ' && text[at - 1] != U':')) {
    return std::nullopt;
  }
  const size_t from = at + key.size();
  const size_t close = text.find(U'"', from);
  return text.substr(from, close == Text::npos ? Text::npos : close - from);
}

}  // namespace

Text LowerAscii(const Text& text) {
  Text out = text;
  for (char32_t& c : out) {
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  }
  return out;
}

Directive ParseDirective(const Text& inner) {
  Directive directive;
  const size_t split = inner.find_first_of(U": \t");
  directive.name = LowerAscii(TrimSpaces(inner.substr(0, split)));
  Text value = split == Text::npos ? Text() : TrimSpaces(inner.substr(split + 1));
  // "{title : x}" puts a space before the colon.
  if (split != Text::npos && inner[split] != U':' && !value.empty() && value[0] == U':') {
    value = TrimSpaces(value.substr(1));
  }
  // A selector ("title-guitar") limits a directive to some instruments; all apply here.
  if (const size_t dash = directive.name.find(U'-'); dash != Text::npos && dash > 0) {
    directive.name.resize(dash);
  }
  const std::optional<Text> label = Attribute(value, U"label");
  if (label || Attribute(value, U"shape")) {
    directive.attributes = true;
    directive.value = label.value_or(Text());
  } else {
    directive.value = value;
  }
  return directive;
}

bool IsLayoutDirective(const Text& name) {
  return std::find(std::begin(kLayout), std::end(kLayout), name) != std::end(kLayout);
}

std::optional<Text> NotationSection(const Text& name) {
  for (const Section& section : kNotation) {
    if (section.start == name) return Text(section.report);
  }
  return std::nullopt;
}

Text SubstituteMeta(const Text& text,
                    const std::function<std::optional<Text>(const Text&)>& lookup) {
  Text out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find(U"%{", i);
    if (open == Text::npos) break;
    // The closing brace that matches, past any %{…} nested in the branches.
    size_t close = open + 2;
    int depth = 1;
    for (; close < text.size() && depth > 0; ++close) {
      if (text[close] == U'{') ++depth;
      if (text[close] == U'}') --depth;
    }
    if (depth > 0) break;
    out.append(text, i, open - i);
    const Text inner = text.substr(open + 2, close - 1 - (open + 2));
    const size_t bar = inner.find(U'|');
    const Text name = LowerAscii(TrimSpaces(inner.substr(0, bar)));
    const std::optional<Text> value = lookup(name);
    if (bar == Text::npos) {
      if (value) out += *value;
    } else {
      const size_t second = inner.find(U'|', bar + 1);
      const Text then = inner.substr(bar + 1, second == Text::npos ? Text::npos : second - bar - 1);
      const Text otherwise = second == Text::npos ? Text() : inner.substr(second + 1);
      Text chosen = value && !value->empty() ? then : otherwise;
      for (size_t at = chosen.find(U"%{}"); at != Text::npos; at = chosen.find(U"%{}", at)) {
        chosen.replace(at, 3, value.value_or(Text()));
        at += value.value_or(Text()).size();
      }
      out += chosen;
    }
    i = close;
  }
  out.append(text, i, Text::npos);
  return out;
}

}  // namespace vamplet
