#include "Runtime/TextRendering/DynamicFontData.h"

#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include "PlatformDependent/iPhonePlayer/SystemFonts.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFallbacks.h"

namespace TextRenderingPrivate
{
    FT_Library g_ftLib = nullptr;
    bool g_ftLibInit = false;

    namespace
    {
        FT_Bitmap g_bitmap8bpp;
        bool g_bitmap8bppInit = false;

        std::map<FontRef, OSFont>* gOSFontMap = nullptr;
        std::set<std::string>* gParsedFonts = nullptr;

        int StyleOfFace(FT_Face face)
        {
            return ((face->style_flags & FT_STYLE_FLAG_BOLD) ? kFontStyleBold : 0) | ((face->style_flags & FT_STYLE_FLAG_ITALIC) ? kFontStyleItalic : 0);
        }

        void AddFontToOSFontCache(const FontRef& ref, const std::string& path, int faceIndex)
        {
            gOSFontMap->emplace(ref, OSFont{path, faceIndex});  // the first face of a family and style wins
        }

        void ReadFontFileAndAddToCache(const std::string& path)
        {
            long faceCount = 1;
            for (long i = 0; i < faceCount; ++i)
            {
                FT_Face face = nullptr;
                if (g_ftLib == nullptr || FT_New_Face(g_ftLib, path.c_str(), i, &face) != 0)
                    continue;
                if (i == 0)
                    faceCount = face->num_faces;
                if (face->family_name != nullptr && (face->face_flags & FT_FACE_FLAG_SCALABLE))
                    AddFontToOSFontCache(FontRef(face->family_name, StyleOfFace(face)), path, (int)i);
                FT_Done_Face(face);
            }
        }

        void HandleFontNotFound(const FontRef& ref) { (*gOSFontMap)[ref] = OSFont(); }

        OSFont HandleSubstituteFontThatShouldHaveBeenRead(const FontRef& ref, const SystemFontDescription& description)
        {
            const FontRef substitute(description.familyName, (description.bold ? kFontStyleBold : 0) | (description.italic ? kFontStyleItalic : 0));
            auto found = gOSFontMap->find(substitute);
            if (found != gOSFontMap->end())
            {
                const OSFont location = found->second;
                (*gOSFontMap)[ref] = location;
                return location;
            }
            (*gOSFontMap)[substitute] = OSFont();
            (*gOSFontMap)[ref] = OSFont();
            return OSFont();
        }

        // The glyph index of ch in the face, 0 when it has none.
        bool FaceHasCharacter(FT_Face face, unsigned ch) { return face != nullptr && FT_Get_Char_Index(face, ch) != 0; }

        void* FTAlloc(FT_Memory, long size) { return ZUVEV_MALLOC_ALIGNED(kMemFont, (size_t)size, 16); }
        void FTFree(FT_Memory, void* block) { ZUVEV_FREE(kMemFont, block); }
        void* FTRealloc(FT_Memory, long, long newSize, void* block) { return ZUVEV_REALLOC_ALIGNED(kMemFont, block, (size_t)newSize, 16); }
        const FT_MemoryRec_ kFontMemoryTemplate = {nullptr, &FTAlloc, &FTFree, &FTRealloc};

        // The memory record of each started library (FreeType keeps its own
        // pointer to it out of reach of its public interface).
        struct StartedLibrary
        {
            FT_Library library;
            FT_Memory memory;
        };
        StartedLibrary gStartedLibraries[8];

        // Load flags by rendering mode; logs an unknown mode.
        FT_Int32 GetLoadTarget(int mode)
        {
            switch (mode)
            {
                case 0: return FT_LOAD_NO_HINTING;
                case 1: return FT_LOAD_DEFAULT;
                case 2: return FT_LOAD_TARGET_MONO;
                case 3: return FT_LOAD_NO_HINTING;
                default:
                    ErrorString("Unknown font rendering mode.");
                    return FT_LOAD_NO_HINTING;
            }
        }
    }

    void StartFreeType(const FT_MemoryRec_* memoryTemplate)
    {
        if (Zuvev_FT_Init_FreeType(&g_ftLib, memoryTemplate) != 0)
            ErrorString("Could not initialize FreeType");
        g_ftLibInit = true;
    }

    void ReleaseGlyphScratchBitmap()
    {
        if (!g_bitmap8bppInit)
            return;
        FT_Bitmap_Done(g_ftLib, &g_bitmap8bpp);
        g_bitmap8bppInit = false;
    }

    namespace DynamicFontMap
    {
        void StaticInitialize()
        {
            if (gOSFontMap != nullptr)
                return;
            typedef std::map<FontRef, OSFont> OSFontMap;
            typedef std::set<std::string> ParsedFonts;
            gOSFontMap = ZUVEV_NEW(OSFontMap, kMemFont)();
            gParsedFonts = ZUVEV_NEW(ParsedFonts, kMemFont)();
        }
        void StaticDestroy()
        {
            ZUVEV_DELETE(gOSFontMap, kMemFont);
            ZUVEV_DELETE(gParsedFonts, kMemFont);
        }
        const std::map<FontRef, OSFont>* GetOSFontMap() { return gOSFontMap; }
        const std::set<std::string>* GetParsedFonts() { return gParsedFonts; }
    }

    DynamicFontData::~DynamicFontData()
    {
        for (auto& entry : m_Faces)
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
    }

    FT_Face DynamicFontData::GetFaceForFontRefFromOSFonts(const FontRef& ref)
    {
        DynamicFontMap::StaticInitialize();
        OSFont location;
        auto known = gOSFontMap->find(ref);
        if (known != gOSFontMap->end())
            location = known->second;
        else
        {
            const SystemFontDescription description =
                PlatformResolveFontByFamilyName(ref.family, (ref.style & kFontStyleBold) != 0, (ref.style & kFontStyleItalic) != 0);
            if (description.path.empty())
                HandleFontNotFound(ref);
            else
            {
                const bool scanned = gParsedFonts->count(description.path) != 0;
                if (!scanned)
                {
                    ReadFontFileAndAddToCache(description.path);
                    gParsedFonts->insert(description.path);
                }
                if (description.familyName != ref.family)
                    location = HandleSubstituteFontThatShouldHaveBeenRead(ref, description);
                else
                {
                    auto recorded = gOSFontMap->find(ref);
                    if (!scanned && recorded != gOSFontMap->end())
                        location = recorded->second;
                    else
                        HandleFontNotFound(ref);
                }
            }
        }
        if (location.path.empty())
            return nullptr;
        FT_Face face = nullptr;
        if (g_ftLib == nullptr || FT_New_Face(g_ftLib, location.path.c_str(), location.faceIndex, &face) != 0)
            face = nullptr;
        m_Faces[ref] = face;
        return face;
    }

    FT_Face DynamicFontData::GetFaceForFontRef(const FontRef& ref, const std::vector<PPtr<Font> >& fallbacks)
    {
        auto own = m_Faces.find(ref);
        if (own != m_Faces.end())
            return own->second;
        for (const PPtr<Font>& fallback : fallbacks)
        {
            Font* font = fallback;
            if (font == nullptr || font->GetDynamicData() == nullptr || font->GetDynamicData() == this)
                continue;
            auto found = font->GetDynamicData()->m_Faces.find(ref);
            if (found != font->GetDynamicData()->m_Faces.end())
                return found->second;
        }
        return GetFaceForFontRefFromOSFonts(ref);
    }

    FT_Face DynamicFontData::GetFaceForCharacterIfAvailableInFont(const FontRef& ref, const std::vector<PPtr<Font> >& fallbacks, unsigned ch)
    {
        FT_Face face = GetFaceForFontRef(ref, fallbacks);
        if (FaceHasCharacter(face, ch))
            return face;
        if (ref.style != 0)
        {
            face = GetFaceForFontRef(FontRef(ref.family, 0), fallbacks);
            if (FaceHasCharacter(face, ch))
                return face;
        }
        return nullptr;
    }

    FT_Face DynamicFontData::GetFaceForCharacter(const std::vector<std::string>& names, const std::vector<PPtr<Font> >& fallbacks, unsigned style,
                                                 unsigned ch)
    {
        for (const std::string& name : names)
        {
            if (FT_Face face = GetFaceForCharacterIfAvailableInFont(FontRef(name, (int)style), fallbacks, ch))
                return face;
            std::string derived = name;
            int derivedStyle = (int)style;
            size_t at = derived.find(" Bold");
            if (at != std::string::npos)
            {
                derived.erase(at, 5);
                derivedStyle |= kFontStyleBold;
            }
            at = derived.find(" Italic");
            if (at != std::string::npos)
            {
                derived.erase(at, 7);
                derivedStyle |= kFontStyleItalic;
            }
            if (FT_Face face = GetFaceForCharacterIfAvailableInFont(FontRef(derived, derivedStyle), fallbacks, ch))
                return face;
        }
        for (const std::string& family : GetFallbacks())
            if (FT_Face face = GetFaceForCharacterIfAvailableInFont(FontRef(family, (int)style), fallbacks, ch))
                return face;
        return nullptr;
    }

    bool DynamicFontData::GetFontMetricsForFace(const std::vector<std::string>& names, int size, const std::vector<PPtr<Font> >& fallbacks,
                                                float& ascent, float& lineSpacing)
    {
        for (const std::string& name : names)
        {
            FT_Face face = GetFaceForFontRef(FontRef(name, 0), fallbacks);
            if (face == nullptr)
                continue;
            FT_Set_Pixel_Sizes(face, (FT_UInt)(size > 0 ? size : 0), 0);
            const float unitsPerEM = face->units_per_EM != 0 ? (float)face->units_per_EM : 1.0F;
            const float yPixelsPerEM = face->size != nullptr ? (float)face->size->metrics.y_ppem : 0.0F;
            ascent = (float)face->ascender * yPixelsPerEM / unitsPerEM;
            lineSpacing = (float)face->height * yPixelsPerEM / unitsPerEM;
            return true;
        }
        return false;
    }

    void Font::SetupDynamicFont()
    {
        if (!m_FontData.empty() && m_DynamicData->m_Faces.empty())
        {
            FT_Face face = nullptr;
            if (g_ftLib == nullptr || FT_New_Memory_Face(g_ftLib, reinterpret_cast<const FT_Byte*>(m_FontData.data()), (FT_Long)m_FontData.size(), 0, &face) != 0)
                ErrorString("Failed to load font from memory");
            else
            {
                const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
                if (m_FontNames.empty() || m_FontNames.front() != family)
                    m_FontNames.insert(m_FontNames.begin(), family);
                const int style = StyleOfFace(face);
                m_DynamicData->m_Faces[FontRef(family, style)] = face;
                if (style != 0)
                {
                    FT_Face regular = nullptr;
                    if (FT_New_Memory_Face(g_ftLib, reinterpret_cast<const FT_Byte*>(m_FontData.data()), (FT_Long)m_FontData.size(), 0, &regular) == 0)
                    {
                        FT_Face& slot = m_DynamicData->m_Faces[FontRef(family, 0)];
                        if (slot != nullptr)
                            FT_Done_Face(slot);
                        slot = regular;
                    }
                }
            }
        }
        if (m_Ascent == 0.0F)
        {
            if (!m_DynamicData->GetFontMetricsForFace(m_FontNames, m_FontSize, m_FallbackFonts, m_Ascent, m_LineSpacing))
                m_DynamicData->GetFontMetricsForFace(GetFallbacks(), m_FontSize, m_FallbackFonts, m_Ascent, m_LineSpacing);
        }
    }

    const uint8_t* Font::GetCharacterBitmap(unsigned& width, unsigned& rows, int& pitch, Rectf& vert, float& advance, uint32_t ch, int size,
                                            float pixelsPerPoint, unsigned style)
    {
        width = rows = 0;
        pitch = 0;
        vert = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        advance = 0.0F;
        if (size == 0)
            size = m_FontSize;
        FT_Face face = m_DynamicData->GetFaceForCharacter(m_FontNames, m_FallbackFonts, style, ch);
        if (face == nullptr)
        {
            Font* builtin = GetBuiltinResource<Font>("Arial.ttf");
            if (builtin != nullptr && builtin != this && builtin->m_DynamicData != nullptr)
                face = builtin->m_DynamicData->GetFaceForCharacter(builtin->m_FontNames, builtin->m_FallbackFonts, style, ch);
            if (face == nullptr)
                return nullptr;
        }

        FT_Matrix transform;
        transform.xx = (style & kFontStyleBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? 0x14000 : 0x10000;
        transform.xy = (style & kFontStyleItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? 0x4000 : 0;
        transform.yx = 0;
        transform.yy = 0x10000;
        FT_Set_Transform(face, &transform, nullptr);

        const double height26d6 = (double)size * (double)pixelsPerPoint * 64.0;
        if (!(height26d6 >= 1.0 && height26d6 < 2147483647.0) || FT_Set_Char_Size(face, 0, (FT_F26Dot6)height26d6, 72, 72) != 0)
            return nullptr;
        const FT_UInt glyph = FT_Get_Char_Index(face, ch);
        if (glyph == 0)
            return nullptr;
        const FT_Int32 flags = GetLoadTarget(m_FontRenderingMode);
        if (FT_Load_Glyph(face, glyph, flags) != 0)
            return nullptr;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, (FT_Render_Mode)((flags >> 16) & 15)) != 0)
            return nullptr;

        const FT_Bitmap* bitmap = &slot->bitmap;
        if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
        {
            if (!g_bitmap8bppInit)
            {
                FT_Bitmap_Init(&g_bitmap8bpp);
                g_bitmap8bppInit = true;
            }
            if (FT_Bitmap_Convert(g_ftLib, bitmap, &g_bitmap8bpp, 4) != 0)
                return nullptr;
            if (g_bitmap8bpp.num_grays != 256 && g_bitmap8bpp.num_grays > 1)
            {
                const unsigned scale = 255 / (g_bitmap8bpp.num_grays - 1);
                const size_t count = (size_t)g_bitmap8bpp.rows * (size_t)std::abs(g_bitmap8bpp.pitch);
                for (size_t i = 0; i < count; ++i)
                    g_bitmap8bpp.buffer[i] = (uint8_t)(g_bitmap8bpp.buffer[i] * scale);
            }
            bitmap = &g_bitmap8bpp;
        }

        const float f = 1.0F / pixelsPerPoint;
        width = bitmap->width;
        rows = bitmap->rows;
        pitch = bitmap->pitch;
        vert = Rectf((float)slot->bitmap_left * f, (float)slot->bitmap_top * f, (float)width * f, -(float)rows * f);
        advance = std::floor((float)slot->metrics.horiAdvance / 64.0F * f + 0.5F);
        return rows * width != 0 && pitch > 0 ? bitmap->buffer : nullptr;
    }
}

const FT_MemoryRec_* GetFontMemoryTemplate() { return &TextRenderingPrivate::kFontMemoryTemplate; }

int Zuvev_FT_Init_FreeType(FT_Library* library, const FT_MemoryRec_* memoryTemplate)
{
    *library = nullptr;
    FT_Memory memory = static_cast<FT_Memory>(ZUVEV_MALLOC_NULL(kMemFont, sizeof(FT_MemoryRec_)));
    if (memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Unimplemented_Feature;
    }
    *memory = *memoryTemplate;
    const FT_Error error = FT_New_Library(memory, library);
    if (error != 0)
    {
        ZUVEV_FREE(kMemFont, memory);
        *library = nullptr;
        return error;
    }
    FT_Add_Default_Modules(*library);
    for (TextRenderingPrivate::StartedLibrary& started : TextRenderingPrivate::gStartedLibraries)
        if (started.library == nullptr)
        {
            started = {*library, memory};
            return 0;
        }
    // More libraries at once than any caller starts: this one keeps its record.
    return 0;
}

int Zuvev_FT_Done_FreeType(FT_Library library)
{
    if (library == nullptr)
        return 0;
    FT_Done_Library(library);
    for (TextRenderingPrivate::StartedLibrary& started : TextRenderingPrivate::gStartedLibraries)
        if (started.library == library)
        {
            ZUVEV_FREE(kMemFont, started.memory);
            started = {nullptr, nullptr};
        }
    return 0;
}
