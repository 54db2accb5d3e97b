#pragma once
// The font asset (class 128): glyph records with their texture rectangles,
// advances, kerning pairs and line metrics. A baked font's glyphs were drawn
// into its texture when it was built; a dynamic font (m_ConvertCase
// kDynamicFont) renders glyphs at run time through FreeType
// (DynamicFontData.h) into a glyph cache texture (FontGlyphCache.cpp).
//
// Threads: main thread only. Lookups stamp glyphs with the current frame,
// so even queries write.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class Texture;
class UTF16String;
namespace Zuvev
{
    class Material;
}

namespace TextRenderingPrivate
{
    struct TextFormatChange;
    class DynamicFontData;
}

namespace TextRendering
{
    // The font as the rest of the engine sees it.
    class Font : public NamedObject
    {
    public:
        Font(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
        // Class 128, as the font itself: references to the public face resolve to fonts.
        static int GetClassIDStatic() { return 128; }
        // m_Texture when it refers to a live or loadable texture; otherwise
        // the default material's "_MainTex", or null.
        PPtr<Texture> GetTexture() const;
    };
}

namespace TextRenderingPrivate
{
    enum
    {
        kDynamicFont = -2,  // m_ConvertCase of a dynamic font
        kMaxFontSize = 500,
        kFontStyleBold = 1,
        kFontStyleItalic = 2,
    };

    class Font : public TextRendering::Font
    {
    public:
        struct CharacterInfo
        {
            uint32_t index = (uint32_t)-1;
            Rectf uv;
            Rectf vert;
            float advance = 0.0F;
            int32_t size = 0;
            int32_t style = 0;
            int32_t lastUsedInFrame = 0;
            bool flipped = false;

            // By glyph number (unsigned), then size, then style (unsigned).
            bool operator<(const CharacterInfo& other) const;
            DECLARE_SERIALIZE(CharacterInfo)
        };
        struct IntRect
        {
            int x, y, width, height;
        };
        // Ordered by x + y, ties by x: candidates near the page's top-left
        // corner along its diagonals come first.
        struct TexturePosition
        {
            int x, y;
            bool operator<(const TexturePosition& other) const
            {
                const int a = x + y, b = other.x + other.y;
                return a != b ? a < b : x < other.x;
            }
        };
        typedef std::pair<uint16_t, uint16_t> KerningPair;
        struct KerningCompare
        {
            bool operator()(const KerningPair& a, const KerningPair& b) const
            {
                return a.first != b.first ? a.first < b.first : a.second < b.second;
            }
        };
        typedef std::map<KerningPair, float, KerningCompare> KerningValues;

        Font(MemLabelIdentifier label, ObjectCreationMode mode);
        ~Font() override;
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 128; }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();
        // FreeType's start, the fallback tables and the "width" rename; and their end.
        static void InitializeClass();
        static void CleanupClass();

        void Reset() override;
        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        DECLARE_OBJECT_SERIALIZE()

        // ---- glyph lookups (sizes in pixels, 0 the font's own; styles as bits)
        int GetGlyphNo(uint32_t ch) const;
        void GetCharacterRenderInfo(uint32_t ch, int size, unsigned style, Rectf& vert, Rectf& uv, bool& flipped);
        float GetCharacterAdvance(uint32_t ch, int size, unsigned style);
        bool HasCharacter(uint32_t ch, int size = 0, unsigned style = 0);
        bool HasCharacterInTexture(uint32_t ch, int size, unsigned style);
        // 0 below the first advance; -1 at a character of advance 0.
        int GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width, int size, unsigned style);
        // Calls the script-side Font.InvokeTextureRebuilt_Internal with this
        // font's script object, when it has one.
        void InvokeFontTextureRebuiltCallback();

        // ---- the glyph cache of a dynamic font (FontGlyphCache.cpp)
        // Makes sure every glyph of the text, at every size and style its
        // format changes ask for, is in the cache; false only when the cache
        // texture cannot be (re)initialized. True for a baked font.
        bool CacheFontForText(const uint16_t* text, int length, int size, float pixelsPerPoint, unsigned style,
                              const std::vector<TextFormatChange>& formats);
        bool ResetCachedTexture();
        bool AddCharacterToTexture(uint32_t ch, int size, float pixelsPerPoint, unsigned style);
        void GrowTexture(int largestSize);
        void ResetPackingData();
        bool IsRectFree(const IntRect& rect) const;

        // ---- FreeType (DynamicFontData.cpp)
        // Opens the embedded faces and, when m_Ascent is 0, the line metrics.
        void SetupDynamicFont();
        // The 8-bit coverage of one glyph, valid until the next call; null
        // for an empty or missing glyph (the advance is still reported).
        const uint8_t* GetCharacterBitmap(unsigned& width, unsigned& rows, int& pitch, Rectf& vert, float& advance, uint32_t ch, int size,
                                          float pixelsPerPoint, unsigned style);

        // Rebuilds the 256-slot table and the sorted cache from m_CharacterRects.
        void CacheRects();
        void AddRectToCache(const CharacterInfo& info);
        void AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, uint32_t ch, bool flipped, int size, unsigned style);

        bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
        DynamicFontData* GetDynamicData() const { return m_DynamicData; }
        const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
        const std::vector<CharacterInfo>& GetCharacterCache() const { return m_CharacterCache; }

        float m_LineSpacing = 0.1F;
        int m_FontSize = 0;
        PPtr<Zuvev::Material> m_DefaultMaterial;
        PPtr<Texture> m_Texture;
        KerningValues m_KerningValues;
        float m_Tracking = 1.0F;
        int m_CharacterSpacing = 1;
        int m_CharacterPadding = 0;
        int m_AsciiStartOffset = 0;
        int m_ConvertCase = 0;
        float m_PixelScale = 0.1F;
        std::vector<CharacterInfo> m_CharacterRects;
        std::vector<CharacterInfo> m_CharacterCache;
        std::vector<CharacterInfo> m_AsciiCharacterTable;
        std::vector<char> m_FontData;
        std::vector<std::string> m_FontNames;
        std::vector<PPtr<Font> > m_FallbackFonts;

        // Packing state of the glyph cache.
        uint32_t m_TextureWidth = 256;
        uint32_t m_TextureHeight = 256;
        uint32_t m_PackingPageSize = 1;
        uint32_t m_PackingPageIndex = 0;
        std::vector<IntRect> m_PlacedRects;
        std::set<TexturePosition> m_FreePositions;
        std::set<TexturePosition>::iterator m_PositionCursor;

        unsigned m_DefaultStyle = 0;
        float m_Ascent = 0.0F;
        int m_FontRenderingMode = 0;

    private:
        // Size 0 for the own size, capped at 500; both 0 (logged) for
        // overrides on a baked font.
        void NormalizeSizeAndStyle(int& size, unsigned& style) const;
        const CharacterInfo* FindInCache(int glyph, int size, unsigned style) const;
        bool UsesTable(int glyph, int size, unsigned style) const { return glyph >= 0 && glyph < 256 && size == 0 && style == 0; }
        // The glyphs of the text followed by every glyph used in this frame.
        void CollectAllUsedCharacters(std::vector<uint16_t>& characters, std::vector<int>& sizes, std::vector<int>& styles, const uint16_t* text,
                                      int length) const;
        template<class TransferFunction>
        void TransferLegacyGridFont(TransferFunction& transfer);

        DynamicFontData* m_DynamicData = nullptr;
        // The sides and page size before the last growth, restored when the
        // grown texture would pass the device's limit.
        uint32_t m_SidesBeforeGrowth[3] = {256, 256, 1};
        // Flipped or unpadded glyph rows, reused between glyphs.
        std::vector<uint8_t> m_GlyphScratch;
    };

    // Every text mesh regenerates against the fonts' glyph caches. The text
    // meshes register how one regenerates (class 102); until they do, only
    // the hook below runs.
    void ApplyToMeshes();
    typedef void ApplyToMeshFunction(Object& textMesh);
    void SetApplyToMeshFunction(ApplyToMeshFunction* function);
}

void RegisterClass_Font();
