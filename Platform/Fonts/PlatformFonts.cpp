#include "Platform/Fonts/PlatformFonts.h"

#include <algorithm>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <mutex>

namespace
{
    std::once_flag s_InitOnce;
    bool s_Initialised = false;
    std::mutex s_Mutex;  // fontconfig's configuration is not safe to share across threads unguarded

    bool Initialise()
    {
        std::call_once(s_InitOnce, [] {
            s_Initialised = FcInit() == FcTrue;
            // Releases the configuration and caches at exit, so a leak check
            // of the process sees only its own blocks.
            if (s_Initialised)
                atexit(FcFini);
        });
        return s_Initialised;
    }

    std::string StringOf(FcPattern* pattern, const char* object)
    {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
            return std::string();
        return reinterpret_cast<const char*>(value);
    }

    // The pattern's own spelling of the family (the last of its family names
    // that equals it regardless of case), or null when it has none. Valid
    // while the pattern lives.
    const char* FamilySpelling(FcPattern* pattern, const std::string& family)
    {
        const char* spelling = nullptr;
        FcChar8* value = nullptr;
        for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
            if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
                spelling = reinterpret_cast<const char*>(value);
        return spelling;
    }
}

bool PlatformMatchFontDescriptor(const std::string& family, bool bold, bool italic, PlatformFontDescriptor& match)
{
    match = PlatformFontDescriptor();
    if (family.empty() || !Initialise())
        return false;
    std::lock_guard<std::mutex> lock(s_Mutex);
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (found == nullptr)
        return false;

    const char* spelling = result == FcResultMatch ? FamilySpelling(found, family) : nullptr;
    const bool matched = spelling != nullptr;
    if (matched)
    {
        match.path = StringOf(found, FC_FILE);
        match.family = spelling;
        match.fullName = StringOf(found, FC_FULLNAME);
        match.style = StringOf(found, FC_STYLE);
        int weight = 0;
        int slant = 0;
        const bool hasWeight = FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch;
        const bool hasSlant = FcPatternGetInteger(found, FC_SLANT, 0, &slant) == FcResultMatch;
        match.hasTraits = hasWeight || hasSlant;
        match.bold = hasWeight && weight >= FC_WEIGHT_BOLD;
        match.italic = hasSlant && slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(found);
    return matched;
}

std::vector<std::string> ZuvevFontFallbacks()
{
    std::vector<std::string> names;
    if (!Initialise())
        return names;
    std::lock_guard<std::mutex> lock(s_Mutex);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr)
        return names;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (fonts == nullptr)
        return names;
    for (int i = 0; i < fonts->nfont; ++i)
    {
        const std::string family = StringOf(fonts->fonts[i], FC_FAMILY);
        if (!family.empty() && std::find(names.begin(), names.end(), family) == names.end())
            names.push_back(family);
    }
    FcFontSetDestroy(fonts);
    return names;
}
