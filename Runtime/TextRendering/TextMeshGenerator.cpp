#include "Runtime/TextRendering/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace TextRenderingPrivate
{
    const int kTextAnchorToAlignment[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};

    namespace
    {
        typedef dynamic_array<TextMeshGenerator*> GeneratorCache;
        RuntimeStatic<GeneratorCache> s_Generators(kMemFont, kDefaultMemoryAlignment, kRuntimeStaticInitializeWithRegistry, "TextRendering",
                                                   "TextMeshGenerators");

        // Generators unused for more frames than this are collected.
        const int kUnusedFramesKept = 5;
        // Material 0's indices below this many bytes live on the stack.
        const size_t kStackIndexBytes = 2000;

        int CurrentFrame()
        {
            TimeManager* time = GetTimeManagerPtr();
            return time != nullptr ? time->GetFrameCount() : 0;
        }

        GeneratorCache& Cache()
        {
            if (s_Generators.Get() == nullptr)
                s_Generators.Initialize();
            return *s_Generators;
        }

        // Equal as stored: the generator compares floats exactly.
        bool SameColor(ColorRGBA32 a, ColorRGBA32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
        bool SameText(const UTF16String& a, const UTF16String& b)
        {
            return a.length == b.length && (a.length == 0 || std::equal(a.text, a.text + a.length, b.text));
        }
    }

    Font* GetBuiltinFont()
    {
        static PPtr<Font> s_Builtin;
        if (s_Builtin.GetInstanceID() == 0)
            if (Font* font = GetBuiltinResource<Font>("Arial.ttf"))
                s_Builtin = font;
        return s_Builtin;
    }

    TextMeshGenerator* TextMeshGenerator::Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth, float tabSize,
                                              float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, float pixelsPerPoint,
                                              int fontSize, int fontStyle)
    {
        if (font == nullptr)
            font = GetBuiltinFont();
        if (font == nullptr)
            return nullptr;
        bool overrideWarning = false;
        if (!font->IsDynamic())
        {
            overrideWarning = fontSize != 0 || fontStyle != 0;
            fontSize = 0;
            fontStyle = 0;
        }
        fontSize = std::min(fontSize, 500);
        if (anchor >= 0 && anchor <= 8 && alignment == 3)
            alignment = kTextAnchorToAlignment[anchor];

        GeneratorCache& cache = Cache();
        const int fontID = font->GetInstanceID();
        for (TextMeshGenerator* generator : cache)
        {
            if (generator->Matches(text, fontID, anchor, alignment, wrapWidth, tabSize, lineSpacing, richText, pixelCorrect, color,
                                   pixelsPerPoint, fontSize, fontStyle))
            {
                generator->m_LastUsedFrame = CurrentFrame();
                return generator;
            }
        }

        if (overrideWarning)
            WarningString("Font size and style overrides are only supported for dynamic fonts.");
        TextMeshGenerator* made = ZUVEV_NEW(TextMeshGenerator, kMemFont)(text, *font, anchor == 9 ? 0 : anchor, alignment, wrapWidth, tabSize,
                                                                         lineSpacing, richText, pixelCorrect, color, pixelsPerPoint, fontSize,
                                                                         fontStyle);
        made->Generate();
        made->m_LastUsedFrame = CurrentFrame();
        cache.push_back(made);
        return made;
    }

    void TextMeshGenerator::GarbageCollect()
    {
        if (s_Generators.Get() == nullptr)
            return;
        GeneratorCache& cache = *s_Generators;
        const int frame = CurrentFrame();
        for (size_t i = cache.size(); i-- > 0;)
        {
            if (frame - cache[i]->m_LastUsedFrame > kUnusedFramesKept)
            {
                ZUVEV_DELETE(cache[i], kMemFont);
                cache.erase(cache.begin() + i);
            }
        }
    }

    void TextMeshGenerator::Flush()
    {
        if (s_Generators.Get() == nullptr)
            return;
        GeneratorCache& cache = *s_Generators;
        for (size_t i = cache.size(); i-- > 0;)
            ZUVEV_DELETE(cache[i], kMemFont);
        cache.clear();
    }

    size_t TextMeshGenerator::CachedCount() { return s_Generators.Get() != nullptr ? s_Generators->size() : 0; }

    TextMeshGenerator::TextMeshGenerator(const UTF16String& text, Font& font, int anchor, int alignment, float wrapWidth, float tabSize,
                                         float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, float pixelsPerPoint,
                                         int fontSize, int fontStyle)
        : m_Font(&font)
        , m_Rect(0.0F, 0.0F, 0.0F, 0.0F)
        , m_Anchor(anchor)
        , m_PixelCorrect(pixelCorrect)
        , m_WrapWidth(wrapWidth)
        , m_Alignment(alignment)
        , m_LineSpacing(lineSpacing)
        , m_TabSize(tabSize)
        , m_RichText(richText)
        , m_FontSize(fontSize)
        , m_PixelsPerPoint(pixelsPerPoint)
        , m_FontStyle(fontStyle)
        , m_Color(color)
        , m_CursorPositions(kMemFont)
    {
        m_Text.CopyString(text);
    }

    TextMeshGenerator::~TextMeshGenerator()
    {
        if (m_Mesh != nullptr)
            DestroySingleObject(m_Mesh);
    }

    bool TextMeshGenerator::Matches(const UTF16String& text, int fontID, int anchor, int alignment, float wrapWidth, float tabSize,
                                    float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, float pixelsPerPoint, int fontSize,
                                    int fontStyle) const
    {
        // The cheap keys first, the string last.
        return m_Font.GetInstanceID() == fontID && (anchor == 9 || (m_Anchor == anchor && m_Alignment == alignment)) &&
               m_WrapWidth == wrapWidth && m_TabSize == tabSize && m_LineSpacing == lineSpacing && m_PixelsPerPoint == pixelsPerPoint &&
               m_FontSize == fontSize && m_FontStyle == fontStyle && m_RichText == richText && m_PixelCorrect == pixelCorrect &&
               SameColor(m_Color, color) && SameText(m_Text, text);
    }

    void TextMeshGenerator::Generate()
    {
        Font* font = m_Font;
        if (font == nullptr)
            return;
        dynamic_array<UI::UIVertex> vertices(kMemTempAlloc);
        vertices.resize_uninitialized(4 * (size_t)m_Text.length + 4);
        // Bounded before the cast: a tab size from a stored text mesh may be anything.
        const int tabSize = std::isfinite(m_TabSize) ? (int)std::clamp(m_TabSize, -1.0e6F, 1.0e6F) : 0;
        NativeTextGenerator generator(m_Text, *font, m_Color, m_FontSize, 1.0F, Vector2f(m_WrapWidth, std::numeric_limits<float>::max()),
                                      m_RichText, m_FontStyle, m_LineSpacing, m_Alignment, tabSize, m_PixelCorrect, m_PixelsPerPoint, 1.0F,
                                      false, false, vertices);
        generator.Setup();
        // Material 0's indices: on the stack for short texts.
        uint16_t stackIndices[kStackIndexBytes / sizeof(uint16_t) - 1];
        dynamic_array<uint16_t> heapIndices(kMemTempAlloc);
        const size_t indexCount = 6 * (size_t)std::min(m_Text.length, (int)NativeTextGenerator::kMaxCharacters);
        if (indexCount * sizeof(uint16_t) < kStackIndexBytes)
            generator.SetMaterial0IndexBuffer(stackIndices, indexCount);
        else
        {
            heapIndices.resize_uninitialized(indexCount);
            generator.SetMaterial0IndexBuffer(heapIndices.data(), indexCount);
        }
        generator.ProcessString();
        m_Rect = generator.GetBounds();
        generator.SetMeshData(*this);
    }

    float TextMeshGenerator::Round(float value) const { return m_PixelCorrect ? std::floor(value + 0.5F) : value; }

    Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rect) const
    {
        if (m_Anchor < 0 || m_Anchor > 8)
            return Vector2f(0.0F, 0.0F);
        const int column = m_Anchor % 3, row = m_Anchor / 3;
        const float x = column == 0 ? rect.x : column == 1 ? rect.x + rect.width * 0.5F : rect.x + rect.width;
        const float y = row == 0   ? rect.y
                        : row == 1 ? (rect.y + (rect.y + rect.height) - m_Rect.height) * 0.5F
                                   : rect.y + rect.height - m_Rect.height;
        return Vector2f(Round(x), Round(y));
    }

    Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int index) const
    {
        if (index < 0)
            index = 0;
        index = std::min(index, m_Text.length);
        if (4 * index + 4 >= 65536)
            index = NativeTextGenerator::kMaxCharacters;
        // A cut layout keeps fewer positions than characters.
        if (m_CursorPositions.empty())
            return GetTextOffset(rect);
        index = std::min(index, (int)m_CursorPositions.size() - 1);
        const Vector2f offset = GetTextOffset(rect);
        return Vector2f(m_CursorPositions[(size_t)index].x + offset.x, m_CursorPositions[(size_t)index].y + offset.y);
    }

    int TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const
    {
        const Vector2f offset = GetTextOffset(rect);
        const float px = point.x - offset.x, py = point.y - offset.y;
        Font* font = m_Font;
        float height = 0.0F;
        if (font != nullptr)
        {
            const int size = m_FontSize != 0 ? m_FontSize : font->m_FontSize;
            height = size != 0 && font->m_FontSize != 0 ? (float)std::min(size, 500) * font->m_LineSpacing / (float)font->m_FontSize
                                                        : font->m_LineSpacing;
        }
        const float top = py - Round(height);
        const int count = (int)m_CursorPositions.size();
        int lo = 0, hi = count - 1;
        while (lo <= hi)
        {
            const int mid = (lo + hi) >> 1;
            const Vector2f c = m_CursorPositions[(size_t)mid];
            if (c.y <= top)
                lo = mid + 1;
            else if (c.y > py)
                hi = mid - 1;
            else
            {
                const float nextX = mid + 1 < count && m_CursorPositions[(size_t)mid + 1].y == c.y ? m_CursorPositions[(size_t)mid + 1].x : 10000.0F;
                if ((c.x + nextX) * 0.5F < px)
                {
                    lo = mid + 1;
                    continue;
                }
                const float previousX = mid > 0 && m_CursorPositions[(size_t)mid - 1].y == c.y ? m_CursorPositions[(size_t)mid - 1].x : -10000.0F;
                if ((c.x + previousX) * 0.5F > px)
                {
                    hi = mid - 1;
                    continue;
                }
                return mid;
            }
        }
        return hi < 0 ? 0 : hi;
    }

    void NativeTextGenerator::SetMeshData(TextMeshGenerator& target) const
    {
        Mesh* mesh = target.m_Mesh;
        if (mesh != nullptr)
            mesh->Clear(true);
        else
        {
            mesh = CreateObjectFromCode<Mesh>();
            mesh->SetHideFlags(61);
            target.m_Mesh = mesh;
        }

        const uint32_t count = (uint32_t)std::min<size_t>(m_Output.size(), 65532);
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
        mesh->ResizeVertices(count, channels);
        uint8_t flags = mesh->GetMeshStateFlags() & (uint8_t)~Mesh::kMeshColorsSwizzled;
        if (GetGraphicsCaps().needsVertexColorSwizzle)
            flags |= Mesh::kMeshColorsSwizzled;
        mesh->SetMeshStateFlags(flags);
        StrideIterator<Vector3f> positions = mesh->GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
        StrideIterator<ColorRGBA32> colors = mesh->GetChannelBegin<ColorRGBA32>(kShaderChannelColor, kChannelFormatColor, 1);
        StrideIterator<Vector2f> uvs = mesh->GetChannelBegin<Vector2f>(kShaderChannelTexCoord0, kChannelFormatFloat, 2);
        for (uint32_t i = 0; i < count; ++i, ++positions, ++colors, ++uvs)
        {
            const UI::UIVertex& vertex = m_Output[i];
            *positions = vertex.position;
            *colors = vertex.color;
            *uvs = vertex.uv0;
        }

        mesh->SetSubMeshCount((unsigned)m_MaterialCount, false);
        for (int material = 0; material < m_MaterialCount; ++material)
        {
            const dynamic_array<uint16_t>& indices = m_Indices[material];
            if (!indices.empty())
                mesh->SetIndicesComplex(indices.data(), (uint32_t)indices.size(), material, kPrimitiveTriangles, Mesh::k16BitIndices);
        }

        const Rectf& r = target.m_Rect;
        mesh->SetBounds(AABB(Vector3f((r.x + (r.x + r.width)) * 0.5F, (r.y + (r.y + r.height)) * 0.5F, 0.0F),
                             Vector3f(r.width * 0.5F, r.height * 0.5F, 0.0F)));
        mesh->SetChannelsDirty(mesh->GetAvailableChannels(), true);
        target.m_CursorPositions.assign(m_CursorPositions.begin(), m_CursorPositions.end());
    }
}
