#pragma once
// Parsing of HTML-style colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"
// or one of the named colours (any case).

#include "Runtime/Math/Color.h"

// Returns true and the colour on success; false, with opaque white in the
// output, for anything else (including a null text).
bool TryParseHtmlColor(const char* text, ColorRGBA32& color);
