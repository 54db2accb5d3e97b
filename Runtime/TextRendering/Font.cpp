#include "Runtime/TextRendering/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/DynamicFontData.h"
#include "Runtime/TextRendering/FontFallbacks.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/Word.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
    // A legacy grid of more cells than this is refused as corrupt.
    const int64_t kMaxGridCells = 65536;
    TextRenderingPrivate::ApplyToMeshFunction* gApplyToMesh = nullptr;

    int CurrentFrame()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFrameCount() : 0;
    }
}

PPtr<Texture> TextRendering::Font::GetTexture() const
{
    const auto& self = static_cast<const TextRenderingPrivate::Font&>(*this);
    if (static_cast<Texture*>(self.m_Texture) != nullptr)
        return self.m_Texture;
    if (Zuvev::Material* material = self.m_DefaultMaterial)
        return PPtr<Texture>(material->GetTexture(DadedoRoz::FastPropertyName("_MainTex")));
    return PPtr<Texture>();
}

namespace TextRenderingPrivate
{
    bool Font::CharacterInfo::operator<(const CharacterInfo& other) const
    {
        if (index != other.index)
            return index < other.index;
        if (size != other.size)
            return size < other.size;
        return (uint32_t)style < (uint32_t)other.style;
    }

    template<class TransferFunction>
    void Font::CharacterInfo::Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(advance, "advance");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
    }

    Font::Font(MemLabelIdentifier label, ObjectCreationMode mode)
        : TextRendering::Font(label, mode), m_AsciiCharacterTable(256)
    {
        m_DynamicData = ZUVEV_NEW_ALIGNED(DynamicFontData, kMemFont, 16)();
        ResetPackingData();
    }

    Font::~Font()
    {
        // The faces read the embedded data: they close before it goes.
        ZUVEV_DELETE(m_DynamicData, kMemFont);
    }

    Object* Font::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Font>(label, mode); }

    void Font::RegisterClass()
    {
        if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
            NamedObject::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "Font", (int)sizeof(Font), &Font::PRODUCE, false, false);
    }

    void Font::InitializeClass()
    {
        GetFontsManager::StaticInitialize();
        StartFreeType(GetFontMemoryTemplate());
        RegisterAllowNameConversion("CharacterInfo", "width", "advance");
    }

    void Font::CleanupClass()
    {
        ReleaseGlyphScratchBitmap();
        if (g_ftLibInit)
        {
            Zuvev_FT_Done_FreeType(g_ftLib);
            g_ftLib = nullptr;
            g_ftLibInit = false;
        }
        DynamicFontMap::StaticDestroy();
        GetFontsManager::StaticDestroy();
    }

    void Font::Reset()
    {
        TextRendering::Font::Reset();
        m_Tracking = 1.0F;
        m_LineSpacing = 0.1F;
        m_AsciiStartOffset = 0;
        m_ConvertCase = 0;
    }

    template<class TransferFunction>
    void Font::TransferLegacyGridFont(TransferFunction& transfer)
    {
        bool gridFont = false;
        transfer.Transfer(gridFont, "m_GridFont");
        if (!gridFont)
            return;
        int countX = 0, countY = 0;
        transfer.Transfer(countX, "m_FontCountX");
        transfer.Transfer(countY, "m_FontCountY");
        std::vector<std::pair<int, float> > perCharacterKerning;
        transfer.Transfer(perCharacterKerning, "m_PerCharacterKerning");
        if (countX < 1 || countY < 1 || (int64_t)countX * countY > kMaxGridCells)
        {
            DebugStringToFile(Format("Font grid of %i x %i cells is out of range; it is ignored.", countX, countY).c_str(), 0, __FILE__, __LINE__,
                              kError, GetInstanceID());
            return;
        }
        m_PixelScale = -(float)countX;
        const int cells = countX * countY;
        // Each cell's advance: that of the last pair naming it.
        std::vector<float> advances((size_t)cells, 1.0F);
        for (const auto& kerning : perCharacterKerning)
        {
            const int64_t cell = (int64_t)kerning.first - m_AsciiStartOffset;
            if (cell >= 0 && cell < cells)
                advances[(size_t)cell] = kerning.second;
        }
        m_CharacterRects.reserve(m_CharacterRects.size() + (size_t)cells);
        for (int i = 0; i < cells; ++i)
        {
            const int16_t column = (int16_t)(i % countX);
            const int16_t row = (int16_t)(i / countX);
            CharacterInfo info;
            info.uv = Rectf((float)column / (float)countX, 1.0F - (float)row / (float)countY - 1.0F / (float)countY, 1.0F / (float)countX,
                            1.0F / (float)countY);
            info.vert = Rectf(0.0F, 0.0F, 1.0F, -1.0F);
            info.advance = advances[(size_t)i];
            info.index = (uint32_t)i;
            m_CharacterRects.push_back(info);
        }
    }

    template<class TransferFunction>
    void Font::Transfer(TransferFunction& transfer)
    {
        TextRendering::Font::Transfer(transfer);
        transfer.SetVersion(4);
        transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(m_Tracking, "m_Tracking");
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
        transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
        transfer.Transfer(m_ConvertCase, "m_ConvertCase");
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
        if (m_ConvertCase == kDynamicFont)
        {
            // A dynamic font's records are its cache: never stored.
            std::vector<CharacterInfo> none;
            transfer.Transfer(none, "m_CharacterRects");
            if (transfer.IsReading())
                m_CharacterRects.clear();
        }
        else
            transfer.Transfer(m_CharacterRects, "m_CharacterRects");
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_KerningValues, "m_KerningValues");
        if (transfer.IsOldVersion(1))
            m_LineSpacing += 1.0F;
        transfer.Transfer(m_PixelScale, "m_PixelScale");
        if (transfer.IsVersionSmallerOrEqual(3))
            TransferLegacyGridFont(transfer);
        transfer.Align();
        transfer.Transfer(m_FontData, "m_FontData");
        transfer.Align();
        float fontSize = (float)m_FontSize;
        transfer.Transfer(fontSize, "m_FontSize");
        if (transfer.IsReading())
        {
            // Truncated toward zero; what no int holds (NaN, out of range) is 0.
            if (std::isfinite(fontSize) && fontSize > -2147483648.0F && fontSize < 2147483648.0F)
                m_FontSize = (int)fontSize;
            else
            {
                DebugStringToFile("Font size is not a number in range; 0 is used.", 0, __FILE__, __LINE__, kError, GetInstanceID());
                m_FontSize = 0;
            }
        }
        transfer.Transfer(m_Ascent, "m_Ascent");
        transfer.Transfer(m_DefaultStyle, "m_DefaultStyle");
        transfer.Transfer(m_FontNames, "m_FontNames");
        transfer.Transfer(m_FallbackFonts, "m_FallbackFonts");
        transfer.Align();
        transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
    }

    IMPLEMENT_OBJECT_SERIALIZE(Font)

    void Font::AwakeFromLoad(AwakeFromLoadMode mode)
    {
        TextRendering::Font::AwakeFromLoad(mode);
        if (m_PixelScale < 0.0F)
        {
            Texture* texture = GetTexture();
            const float scale = texture != nullptr && texture->GetDataWidth() > 0 ? -m_PixelScale / (float)texture->GetDataWidth() : 1.0F;
            m_PixelScale = scale;
            for (CharacterInfo& info : m_CharacterRects)
            {
                info.vert = Rectf(0.0F, 0.0F, 1.0F / scale, -1.0F / scale);
                info.advance /= scale;
            }
            m_LineSpacing /= scale;
        }
        CacheRects();
        if (IsDynamic())
        {
            if (m_FontNames.empty())
            {
                DebugStringToFile("Font does not contain font names!", 0, __FILE__, __LINE__, kError, GetInstanceID());
                m_FontNames.push_back("Arial");
            }
            SetupDynamicFont();
            ResetCachedTexture();
            if (mode == 0 || (mode & 1) != 0)
                InvokeFontTextureRebuiltCallback();
        }
        if ((mode & 1) == 0)
            ApplyToMeshes();
    }

    int Font::GetGlyphNo(uint32_t ch) const
    {
        int64_t glyph = ch;
        if (m_ConvertCase == 1 || m_ConvertCase == 2)
        {
            glyph = (int8_t)(uint8_t)(ch & 0xFF);
            if (m_ConvertCase == 2 && glyph >= 'A' && glyph <= 'Z')
                glyph += 32;
            else if (m_ConvertCase == 1 && glyph >= 'a' && glyph <= 'z')
                glyph -= 32;
        }
        // A stored offset far outside the character range names no glyph.
        const int64_t number = glyph - m_AsciiStartOffset;
        return number >= INT32_MIN && number <= INT32_MAX ? (int)number : -1;
    }

    void Font::NormalizeSizeAndStyle(int& size, unsigned& style) const
    {
        if (size == m_FontSize)
            size = 0;
        if (size > kMaxFontSize)
            size = kMaxFontSize;
        if (!IsDynamic() && (size != 0 || style != 0))
        {
            ErrorString("Font size and style overrides are only supported for dynamic fonts.");
            size = 0;
            style = 0;
        }
    }

    const Font::CharacterInfo* Font::FindInCache(int glyph, int size, unsigned style) const
    {
        // A glyph number below 0 names no record.
        if (glyph < 0)
            return nullptr;
        CharacterInfo key;
        key.index = (uint32_t)glyph;
        key.size = size;
        key.style = (int)style;
        auto found = std::lower_bound(m_CharacterCache.begin(), m_CharacterCache.end(), key);
        if (found == m_CharacterCache.end() || key < *found)
            return nullptr;
        return &*found;
    }

    void Font::GetCharacterRenderInfo(uint32_t ch, int size, unsigned style, Rectf& vert, Rectf& uv, bool& flipped)
    {
        NormalizeSizeAndStyle(size, style);
        const int glyph = GetGlyphNo(ch);
        if (UsesTable(glyph, size, style))
        {
            const CharacterInfo& info = m_AsciiCharacterTable[(size_t)glyph];
            vert = info.vert;
            uv = info.uv;
            flipped = info.flipped;
            return;
        }
        if (const CharacterInfo* info = FindInCache(glyph, size, style))
        {
            vert = info->vert;
            uv = info->uv;
            flipped = info->flipped;
            return;
        }
        vert = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        uv = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        flipped = false;
    }

    float Font::GetCharacterAdvance(uint32_t ch, int size, unsigned style)
    {
        NormalizeSizeAndStyle(size, style);
        const int glyph = GetGlyphNo(ch);
        if (UsesTable(glyph, size, style))
            return m_AsciiCharacterTable[(size_t)glyph].advance * m_Tracking;
        const CharacterInfo* info = FindInCache(glyph, size, style);
        return info != nullptr ? info->advance * m_Tracking : 0.0F;
    }

    bool Font::HasCharacter(uint32_t ch, int size, unsigned style)
    {
        if (IsDynamic())
            return ch >= 32;
        return HasCharacterInTexture(ch, size, style);
    }

    bool Font::HasCharacterInTexture(uint32_t ch, int size, unsigned style)
    {
        NormalizeSizeAndStyle(size, style);
        const int glyph = GetGlyphNo(ch);
        if (UsesTable(glyph, size, style) && m_AsciiCharacterTable[(size_t)glyph].advance != 0.0F)
        {
            m_AsciiCharacterTable[(size_t)glyph].lastUsedInFrame = CurrentFrame();
            return true;
        }
        if (CharacterInfo* info = const_cast<CharacterInfo*>(FindInCache(glyph, size, style)))
        {
            info->lastUsedInFrame = CurrentFrame();
            return true;
        }
        return false;
    }

    int Font::GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width, int size, unsigned style)
    {
        const std::vector<TextFormatChange> none;
        CacheFontForText(text.text, text.length, size, 1.0F, style, none);
        float sum = 0.0F;
        for (int i = 0; i < text.length; ++i)
        {
            const float advance = GetCharacterAdvance(text.text[i], size, style);
            if (advance == 0.0F)
                return -1;
            sum += advance;
            if (sum > width)
                return i;
        }
        return text.length;
    }

    void Font::InvokeFontTextureRebuiltCallback()
    {
        ScriptingObjectPtr wrapper = GetCachedScriptingObject();
        if (wrapper == nullptr)
            return;
        // A missing entry point was logged when the core table was built.
        ScriptingMethodVu2Rid method = GetCoreScriptingClasses().invokeFontTextureRebuilt;
        if (method.IsNull())
            return;
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddObject(wrapper);
        invocation.objectInstanceIDContextForException = GetInstanceID();
        invocation.Invoke();
    }

    void Font::CacheRects()
    {
        m_AsciiCharacterTable.assign(256, CharacterInfo());
        for (CharacterInfo& slot : m_AsciiCharacterTable)
            slot.index = 0;
        m_CharacterCache.clear();
        for (size_t i = 0; i < m_CharacterRects.size(); ++i)
        {
            if (m_CharacterRects[i].index == (uint32_t)-1)
                m_CharacterRects[i].index = (uint32_t)i;
            AddRectToCache(m_CharacterRects[i]);
        }
    }

    void Font::AddRectToCache(const CharacterInfo& info)
    {
        if (info.index > 255 || info.size != 0 || info.style != 0)
        {
            auto at = std::lower_bound(m_CharacterCache.begin(), m_CharacterCache.end(), info);
            if (at == m_CharacterCache.end() || info < *at)
                m_CharacterCache.insert(at, info);
        }
        else
            m_AsciiCharacterTable[info.index] = info;
    }

    void Font::AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, uint32_t ch, bool flipped, int size, unsigned style)
    {
        CharacterInfo info;
        info.index = (uint32_t)((int64_t)ch - m_AsciiStartOffset);
        info.uv = uv;
        info.vert = vert;
        info.advance = advance;
        info.size = size == m_FontSize ? 0 : size;
        info.style = (int)style;
        info.lastUsedInFrame = CurrentFrame();
        info.flipped = flipped;
        m_CharacterRects.push_back(info);
        AddRectToCache(info);
    }

    void SetApplyToMeshFunction(ApplyToMeshFunction* function) { gApplyToMesh = function; }

    void ApplyToMeshes()
    {
        if (gApplyToMesh == nullptr)
            return;
        dynamic_array<Object*> meshes(kMemTempAlloc);
        Object::FindObjectsOfType(102, meshes);
        for (Object* mesh : meshes)
            gApplyToMesh(*mesh);
    }
}

void RegisterClass_Font()
{
    using TextRenderingPrivate::Font;
    RegisterInitializeClassCallback(Font::GetClassIDStatic(), &Font::RegisterClass, &Font::InitializeClass, nullptr, &Font::CleanupClass);
}
