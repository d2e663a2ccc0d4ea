// vamplet-cli's messages on standard error: whole, whatever the text in them holds.
#pragma once

#include <cstdio>
#include <string>

#include "core/text.h"

namespace vamplet {

// `text` as UTF-8 for the terminal: a NUL, which would end a C string and cut the message
// there, shows as the symbol for null (U+2400).
std::string Printable(const Text& text);

// Writes `prefix`, the printable `message` and a line end to `out`.
void Say(std::FILE* out, const std::string& prefix, const Text& message);

}  // namespace vamplet
