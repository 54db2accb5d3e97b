#pragma once
// The FreeType faces of a dynamic font: from its embedded file, from its
// fallback fonts' faces and from the installed fonts, found by family name
// through the platform lookup (PlatformResolveFontByFamilyName) and scanned
// once per file. Also FreeType's start and end on the engine's allocator
// (label Font, alignment 16) and the process-wide tables of installed faces.
//
// Threads: main thread only; the process-wide tables are unguarded.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_MemoryRec_* FT_Memory;

namespace TextRenderingPrivate
{
    class Font;

    // A family and style bits (1 bold, 2 italic).
    struct FontRef
    {
        std::string family;
        int style = 0;
        FontRef() = default;
        FontRef(const std::string& f, int s) : family(f), style(s) {}
        bool operator<(const FontRef& other) const { return family != other.family ? family < other.family : style < other.style; }
    };

    // A face inside an installed font file; an empty path: not installed.
    struct OSFont
    {
        std::string path;
        int faceIndex = 0;
    };

    class DynamicFontData
    {
    public:
        DynamicFontData() = default;
        DynamicFontData(const DynamicFontData&) = delete;
        DynamicFontData& operator=(const DynamicFontData&) = delete;
        // Closes every face.
        ~DynamicFontData();

        FT_Face GetFaceForCharacter(const std::vector<std::string>& names, const std::vector<PPtr<Font> >& fallbacks, unsigned style,
                                    unsigned ch);
        FT_Face GetFaceForCharacterIfAvailableInFont(const FontRef& ref, const std::vector<PPtr<Font> >& fallbacks, unsigned ch);
        FT_Face GetFaceForFontRef(const FontRef& ref, const std::vector<PPtr<Font> >& fallbacks);
        FT_Face GetFaceForFontRefFromOSFonts(const FontRef& ref);
        bool GetFontMetricsForFace(const std::vector<std::string>& names, int size, const std::vector<PPtr<Font> >& fallbacks, float& ascent,
                                   float& lineSpacing);

        // A null face records a failed open, which is not retried.
        std::map<FontRef, FT_Face> m_Faces;
    };

    // The installed faces scanned so far, and the families known to be
    // missing (empty paths); created on the first device lookup.
    namespace DynamicFontMap
    {
        void StaticInitialize();
        void StaticDestroy();
        // Null before the first lookup.
        const std::map<FontRef, OSFont>* GetOSFontMap();
        const std::set<std::string>* GetParsedFonts();
    }

    extern FT_Library g_ftLib;
    extern bool g_ftLibInit;

    // Starts the process-wide library on the allocator the template names;
    // a failure logs "Could not initialize FreeType" and leaves the library
    // null (every face open then fails). Marks it started either way.
    void StartFreeType(const FT_MemoryRec_* memoryTemplate);

    // Releases the scratch bitmap of converted glyphs, when one was made.
    void ReleaseGlyphScratchBitmap();
}

// FreeType on the allocator the template names (its user field, alloc, free
// and realloc are copied into a record of label Font). FreeType's error
// code; 7 when the record cannot be allocated.
int Zuvev_FT_Init_FreeType(FT_Library* library, const FT_MemoryRec_* memoryTemplate);
// Destroys the library and its record; 0 always, also for null.
int Zuvev_FT_Done_FreeType(FT_Library library);
// The engine allocator's record template: user data null, label Font, alignment 16.
const FT_MemoryRec_* GetFontMemoryTemplate();
