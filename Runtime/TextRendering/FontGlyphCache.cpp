// The glyph cache texture of a dynamic font: missing glyphs are rendered
// (GetCharacterBitmap), packed first-fit into square pages of an Alpha8
// texture and uploaded; a full texture is rebuilt with the glyphs of the
// current frame, or grows, up to the device's limit and 4096 a side.

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/Utilities/Word.h"

namespace TextRenderingPrivate
{
    namespace
    {
        const uint32_t kMaxCacheTextureSize = 4096;
        const size_t kClearBufferOnStack = 1984;
        const int kMaxGlyphBorder = 4096;
        // Keeps nested requests (through ApplyToMeshes) from notifying.
        int recursionDepth = 0;

        uint32_t NextPowerOfTwo(uint32_t value)
        {
            if (value == 0)
                return 0;
            uint32_t power = 1;
            while (power < value && power < 0x80000000u)
                power <<= 1;
            return power;
        }

        int CurrentFrame()
        {
            TimeManager* time = GetTimeManagerPtr();
            return time != nullptr ? time->GetFrameCount() : 0;
        }

        bool UsesImagePath() { return GetGraphicsCaps().dynamicTextureEditsUseImage; }

        TextureColorSpace UploadColorSpace(const Texture2D& texture)
        {
            return GetActiveColorSpace() == 1 ? texture.GetStoredColorSpace() : (TextureColorSpace)0;
        }
    }

    void Font::ResetPackingData()
    {
        m_FreePositions.clear();
        m_PlacedRects.clear();
        m_PositionCursor = m_FreePositions.insert(TexturePosition{0, 0}).first;
    }

    bool Font::IsRectFree(const IntRect& r) const
    {
        if (r.x < 0 || r.y < 0 || (int64_t)r.x + r.width > (int64_t)m_PackingPageSize || (int64_t)r.y + r.height > (int64_t)m_PackingPageSize)
            return false;
        for (const IntRect& placed : m_PlacedRects)
            if (r.x < placed.x + placed.width && placed.x < r.x + r.width && r.y < placed.y + placed.height && placed.y < r.y + r.height)
                return false;
        return true;
    }

    void Font::GrowTexture(int largestSize)
    {
        m_SidesBeforeGrowth[0] = m_TextureWidth;
        m_SidesBeforeGrowth[1] = m_TextureHeight;
        m_SidesBeforeGrowth[2] = m_PackingPageSize;
        if (m_TextureWidth < m_TextureHeight)
            m_TextureWidth *= 2;
        else
            m_TextureHeight *= 2;
        const uint32_t wanted = std::max(m_PackingPageSize, NextPowerOfTwo(4u * (uint32_t)std::max(largestSize, 0)));
        m_PackingPageSize = std::min(m_TextureWidth, wanted);
    }

    bool Font::ResetCachedTexture()
    {
        if (!IsDynamic())
            return true;
        // The limit is tested before anything is emptied: a request that asks
        // too much keeps every glyph the font already has.
        const uint32_t maxSide = std::min((uint32_t)std::max(GetGraphicsCaps().maxTextureSize, 1), kMaxCacheTextureSize);
        if (m_TextureWidth > maxSide || m_TextureHeight > maxSide)
        {
            DebugStringToFile(Format("Failed to update dynamic font (%s) texture; all the needed characters do not fit onto a single texture (max "
                                     "size %i). Try using less text or a smaller font size.",
                                     GetName(), (int)maxSide)
                                  .c_str(),
                              0, __FILE__, __LINE__, kError, GetInstanceID());
            m_TextureWidth = std::min(m_SidesBeforeGrowth[0], maxSide);
            m_TextureHeight = std::min(m_SidesBeforeGrowth[1], maxSide);
            m_PackingPageSize = std::min(m_SidesBeforeGrowth[2], m_TextureWidth);
            return false;
        }
        m_CharacterRects.clear();
        CacheRects();

        Texture2D* texture = dynamic_pptr_cast<Texture2D*>(m_Texture);
        if (texture == nullptr)
            return false;
        const bool imagePath = UsesImagePath();
        if (imagePath)
            texture->SetIsReadable(true);
        else
            texture->SetIsUnreloadable(true);
        const int renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNone;
        const bool recreate = texture->GetDataWidth() != (int)m_TextureWidth || texture->GetDataHeight() != (int)m_TextureHeight ||
                              !texture->IsTextureUploaded() || IsOpenGLESFamilyRenderer(renderer) || renderer == kGfxRendererMetal;
        if (recreate)
        {
            if (!texture->InitTexture((int)m_TextureWidth, (int)m_TextureHeight, kTexFormatAlpha8, 0, 1, -1, 0))
                return false;
            texture->UpdateImageData();
        }

        const size_t bytes = (size_t)m_TextureWidth * m_TextureHeight;
        if (imagePath)
        {
            ImageReference image;
            if (texture->GetWriteImageReference(&image, 0, 0))
                for (int row = 0; row < image.GetHeight(); ++row)
                    std::memset(image.GetRowPtr(row), 0, (size_t)image.GetWidth());
            texture->UpdateImageData();
        }
        else if (IsGfxDevice())
        {
            uint8_t onStack[kClearBufferOnStack];
            uint8_t* zeros = bytes <= kClearBufferOnStack ? onStack : static_cast<uint8_t*>(ZUVEV_MALLOC(kMemTempAlloc, bytes));
            std::memset(zeros, 0, bytes);
            GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), zeros, (int)bytes, 0, 0, 0, (int)m_TextureWidth, (int)m_TextureHeight,
                                                  kTexFormatAlpha8, UploadColorSpace(*texture));
            if (zeros != onStack)
                ZUVEV_FREE(kMemTempAlloc, zeros);
        }

        ResetPackingData();
        m_PackingPageIndex = 0;
        const uint32_t wanted = std::max(m_PackingPageSize, NextPowerOfTwo(8u * (uint32_t)std::max(m_FontSize, 0)));
        m_PackingPageSize = std::min(m_TextureWidth, wanted);
        m_SidesBeforeGrowth[0] = m_TextureWidth;
        m_SidesBeforeGrowth[1] = m_TextureHeight;
        m_SidesBeforeGrowth[2] = m_PackingPageSize;
        return true;
    }

    bool Font::AddCharacterToTexture(uint32_t ch, int size, float pixelsPerPoint, unsigned style)
    {
        unsigned width = 0, rows = 0;
        int pitch = 0;
        Rectf vert;
        float advance = 0.0F;
        const uint8_t* pixels = GetCharacterBitmap(width, rows, pitch, vert, advance, ch, size, pixelsPerPoint, style | m_DefaultStyle);
        if (pixels == nullptr)
            width = rows = 0;

        // Wider than tall: turned a quarter, so rows stay short. Either way
        // the rows handed on are exactly width bytes.
        bool flipped = false;
        if (width > rows)
        {
            m_GlyphScratch.resize((size_t)width * rows);
            for (unsigned r = 0; r < rows; ++r)
                for (unsigned c = 0; c < width; ++c)
                    m_GlyphScratch[(size_t)(width - 1 - c) * rows + (rows - 1 - r)] = pixels[(size_t)r * (size_t)pitch + c];
            std::swap(width, rows);
            pixels = m_GlyphScratch.data();
            flipped = true;
        }
        else if (pixels != nullptr && (unsigned)pitch > width)
        {
            m_GlyphScratch.resize((size_t)width * rows);
            for (unsigned r = 0; r < rows; ++r)
                std::memcpy(&m_GlyphScratch[(size_t)r * width], pixels + (size_t)r * (size_t)pitch, width);
            pixels = m_GlyphScratch.data();
        }

        // Stored spacing and padding past any glyph's size are corrupt data: clamped.
        const int p = std::clamp(m_CharacterPadding, 0, kMaxGlyphBorder);
        const int spacing = std::clamp(m_CharacterSpacing, 0, kMaxGlyphBorder);
        vert = Rectf(vert.x - (float)p, vert.y + (float)p, vert.width + 2.0F * (float)p, vert.height - 2.0F * (float)p);
        IntRect rect{0, 0, (int)width + spacing + 2 * p, (int)rows + spacing + 2 * p};

        // First fit from the cursor; a search that began past the first
        // candidate wraps around once before the page counts as full.
        std::set<TexturePosition>::iterator used;
        for (;;)
        {
            const bool fromFirst = m_PositionCursor == m_FreePositions.begin();
            used = m_FreePositions.end();
            for (auto it = m_PositionCursor; it != m_FreePositions.end(); ++it)
            {
                rect.x = it->x;
                rect.y = it->y;
                if (IsRectFree(rect))
                {
                    used = it;
                    break;
                }
            }
            if (used != m_FreePositions.end())
                break;
            if (fromFirst)
            {
                const uint32_t pages = m_PackingPageSize == 0 ? 0 : (m_TextureWidth / m_PackingPageSize) * (m_TextureHeight / m_PackingPageSize);
                if (m_PackingPageIndex + 1 >= pages)
                    return false;
                ++m_PackingPageIndex;
                ResetPackingData();
            }
            else
                m_PositionCursor = m_FreePositions.begin();
        }

        // Slide left, then up, a pixel at a time while the rectangle stays
        // free and off column and row 0: it stops at the nearest placed edge
        // in its way (a free rectangle overlaps nothing), or at 1.
        if (rect.x > 1)
        {
            int stop = 1;
            for (const IntRect& placed : m_PlacedRects)
                if (placed.y < rect.y + rect.height && rect.y < placed.y + placed.height && placed.x + placed.width <= rect.x)
                    stop = std::max(stop, placed.x + placed.width);
            rect.x = stop;
        }
        if (rect.y > 1)
        {
            int stop = 1;
            for (const IntRect& placed : m_PlacedRects)
                if (placed.x < rect.x + rect.width && rect.x < placed.x + placed.width && placed.y + placed.height <= rect.y)
                    stop = std::max(stop, placed.y + placed.height);
            rect.y = stop;
        }

        m_PlacedRects.push_back(rect);
        m_PositionCursor = std::next(used);
        m_FreePositions.erase(used);
        m_FreePositions.insert(TexturePosition{rect.x + rect.width, rect.y});
        m_FreePositions.insert(TexturePosition{rect.x, rect.y + rect.height});

        const uint32_t pageStart = m_PackingPageIndex * m_PackingPageSize;
        const int tx = rect.x + (int)(pageStart % m_TextureWidth);
        const int ty = rect.y + (int)(m_PackingPageSize * (pageStart / m_TextureWidth));

        if (pixels != nullptr)
        {
            Texture2D* texture = dynamic_pptr_cast<Texture2D*>(m_Texture);
            if (texture != nullptr && UsesImagePath())
            {
                ImageReference image;
                if (texture->GetWriteImageReference(&image, 0, 0))
                {
                    const ImageReference target = image.ClipImage(tx + p, ty + p, (int)width, (int)rows);
                    for (int r = 0; r < target.GetHeight(); ++r)
                        std::memcpy(target.GetRowPtr(r), pixels + (size_t)r * width, (size_t)target.GetWidth());
                }
            }
            else if (texture != nullptr && IsGfxDevice())
                GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), pixels, (int)(width * rows), 0, tx + p, ty + p, (int)width, (int)rows,
                                                      kTexFormatAlpha8, UploadColorSpace(*texture));
        }

        const Rectf uv((float)tx / (float)m_TextureWidth, (float)(ty + (int)rows + 2 * p) / (float)m_TextureHeight,
                       (float)((int)width + 2 * p) / (float)m_TextureWidth, -(float)((int)rows + 2 * p) / (float)m_TextureHeight);
        AddCharacterInfoEntry(uv, vert, advance, ch, flipped, size, style);
        return true;
    }

    void Font::CollectAllUsedCharacters(std::vector<uint16_t>& characters, std::vector<int>& sizes, std::vector<int>& styles, const uint16_t* text,
                                        int length) const
    {
        const int frame = CurrentFrame();
        characters.assign(text, text + length);
        sizes.assign((size_t)length, -1);
        styles.assign((size_t)length, -1);
        // An empty table slot (advance 0) holds no glyph, whatever its stamp.
        for (const CharacterInfo& info : m_AsciiCharacterTable)
            if (info.lastUsedInFrame == frame && info.advance != 0.0F)
            {
                characters.push_back((uint16_t)info.index);
                sizes.push_back(info.size);
                styles.push_back(info.style);
            }
        for (const CharacterInfo& info : m_CharacterCache)
            if (info.lastUsedInFrame == frame)
            {
                characters.push_back((uint16_t)info.index);
                sizes.push_back(info.size);
                styles.push_back(info.style);
            }
    }

    bool Font::CacheFontForText(const uint16_t* text, int length, int size, float pixelsPerPoint, unsigned style,
                                const std::vector<TextFormatChange>& formats)
    {
        if (!IsDynamic())
            return true;
        if (static_cast<Texture*>(m_Texture) == nullptr && !ResetCachedTexture())
            return false;

        int largestSize = 0;
        bool changed = false;
        bool collected = false;
        std::vector<uint16_t> characters;
        std::vector<int> sizes, styles;
        const uint16_t* units = text;
        int count = length;

        for (bool restart = true; restart;)
        {
            restart = false;
            FormatStack stack(ColorRGBA32(255, 255, 255, 255), size, (int)style);
            size_t j = 0;
            for (int i = 0; i < count; ++i)
            {
                while (j < formats.size() && i >= formats[j].startPosition)
                {
                    stack.PushFormat(formats[j]);
                    i += formats[j].length;
                    ++j;
                }
                if (i >= count)
                    break;
                int glyphSize = stack.Top().size;
                unsigned glyphStyle = (unsigned)stack.Top().style;
                if (collected && sizes[(size_t)i] != -1)
                {
                    glyphSize = sizes[(size_t)i];
                    glyphStyle = (unsigned)styles[(size_t)i];
                }
                if (glyphSize == m_FontSize)
                    glyphSize = 0;
                if (glyphSize > kMaxFontSize)
                    glyphSize = kMaxFontSize;
                if (glyphSize < 0)
                    glyphSize = 0;
                largestSize = std::max(largestSize, glyphSize);
                const uint32_t ch = units[i];
                if (ch < 32 || HasCharacterInTexture(ch, glyphSize, glyphStyle))
                    continue;
                if (AddCharacterToTexture(ch, glyphSize, pixelsPerPoint, glyphStyle))
                {
                    changed = true;
                    continue;
                }
                // Full: rebuild with what this frame uses, growing first when
                // that is most of what the cache holds.
                if (collected)
                    GrowTexture(largestSize);
                else
                {
                    CollectAllUsedCharacters(characters, sizes, styles, text, length);
                    collected = true;
                    units = characters.data();
                    count = (int)characters.size();
                    if ((double)count > 0.8 * (double)m_CharacterRects.size())
                        GrowTexture(largestSize);
                }
                if (!ResetCachedTexture())
                    return false;
                restart = true;
                break;
            }
        }

        Texture2D* texture = dynamic_pptr_cast<Texture2D*>(m_Texture);
        if (changed && texture != nullptr && UsesImagePath())
            texture->UpdateImageData();
        if (collected)
        {
            ++recursionDepth;
            ApplyToMeshes();
            --recursionDepth;
            if (recursionDepth == 0)
                InvokeFontTextureRebuiltCallback();
        }
        return true;
    }
}
