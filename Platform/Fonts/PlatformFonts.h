#pragma once
// Installed fonts in place of the platform's font descriptors, over fontconfig.
//
// Threads: any thread (fontconfig's default configuration is loaded once).

#include <string>
#include <vector>

// What the platform tells of one installed font face.
struct PlatformFontDescriptor
{
    std::string path;        // the font file
    std::string family;
    std::string fullName;    // the face's full name ("DejaVu Sans Bold")
    std::string style;       // "Bold", "Oblique", ...
    bool hasTraits = false;  // whether bold and italic below are known
    bool bold = false;
    bool italic = false;
};

// The best installed face of the family with the asked weight and slant;
// false when no face of that family is installed (fontconfig's nearest match
// of another family does not count).
bool PlatformMatchFontDescriptor(const std::string& family, bool bold, bool italic, PlatformFontDescriptor& match);

// The shell's list of fallback font names: the family names of the installed
// fonts in the order the default configuration prefers for "sans-serif",
// without repeats.
std::vector<std::string> ZuvevFontFallbacks();
