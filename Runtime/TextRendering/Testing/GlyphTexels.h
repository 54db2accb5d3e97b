#pragma once
// For tests of the glyph cache (test code only): whether a copy of the cache
// texture's texels holds exactly the font's glyphs: each glyph's rectangle
// its FreeType bitmap (a flipped one turned a quarter, the padding 0), every
// other texel 0; and the coverage the glyphs hold there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/TextRendering/Font.h"

namespace FontTest
{
    // texels: width x height bytes, row 0 the texture's first row; stride
    // bytes from one texel to the next (4 for the alpha of RGBA readback).
    inline void ExpectTexelsHoldExactlyTheGlyphs(TextRenderingPrivate::Font& font, const std::u16string& glyphs, int size, const uint8_t* texels,
                                                 int width, int height, int stride = 1)
    {
        std::vector<bool> covered((size_t)width * height, false);
        const int p = font.m_CharacterPadding;
        for (char16_t ch : glyphs)
        {
            Rectf vert, uv;
            bool flipped = false;
            font.GetCharacterRenderInfo(ch, size, 0, vert, uv, flipped);
            unsigned bw, brows;
            int pitch;
            Rectf bitmapVert;
            float advance;
            const uint8_t* bitmap = font.GetCharacterBitmap(bw, brows, pitch, bitmapVert, advance, ch, size, 1.0F, 0);
            ASSERT_NE(nullptr, bitmap) << (char)ch;
            const int tx = (int)(uv.x * (float)width + 0.5F), ty = (int)((uv.y + uv.height) * (float)height + 0.5F);
            const int rw = (int)(uv.width * (float)width + 0.5F), rh = (int)(-uv.height * (float)height + 0.5F);
            EXPECT_EQ(bw > brows, flipped) << (char)ch;
            EXPECT_EQ((int)(flipped ? brows : bw) + 2 * p, rw) << (char)ch;
            EXPECT_EQ((int)(flipped ? bw : brows) + 2 * p, rh) << (char)ch;
            for (int y = 0; y < rh; ++y)
                for (int x = 0; x < rw; ++x)
                {
                    covered[(size_t)(ty + y) * width + tx + x] = true;
                    const int gx = x - p, gy = y - p;
                    uint8_t expected = 0;
                    if (gx >= 0 && gy >= 0 && gx < rw - 2 * p && gy < rh - 2 * p)
                    {
                        // Stored (row gy, column gx) of a flipped glyph is source column width-1-gy, row rows-1-gx.
                        const unsigned c = flipped ? bw - 1 - (unsigned)gy : (unsigned)gx;
                        const unsigned r = flipped ? brows - 1 - (unsigned)gx : (unsigned)gy;
                        expected = bitmap[(size_t)r * pitch + c];
                    }
                    ASSERT_EQ(expected, texels[((size_t)(ty + y) * width + tx + x) * stride]) << (char)ch << " at " << x << ", " << y;
                }
        }
        for (size_t i = 0; i < covered.size(); ++i)
        {
            if (!covered[i])
            {
                ASSERT_EQ(0, texels[i * stride]) << "texel " << i % (size_t)width << ", " << i / (size_t)width;
            }
        }
    }

    // The glyphs' coverage in the cache at size pixels (0: the font's own)
    // and style: their FreeType bitmaps' bytes over 255, what a drawn glyph
    // adds up to one pixel a texel. Whitespace has no glyph and adds nothing.
    inline double AtlasCoverage(TextRenderingPrivate::Font& font, const std::u16string& glyphs, int size = 0, unsigned style = 0)
    {
        double sum = 0.0;
        for (char16_t ch : glyphs)
        {
            if (ch == u' ' || ch == u'\t' || ch == u'\n')
                continue;
            unsigned width = 0, rows = 0;
            int pitch = 0;
            Rectf vert;
            float advance = 0.0F;
            const uint8_t* bitmap = font.GetCharacterBitmap(width, rows, pitch, vert, advance, ch, size, 1.0F, style);
            EXPECT_NE(nullptr, bitmap) << (char)ch;
            for (unsigned r = 0; bitmap != nullptr && r < rows; ++r)
                for (unsigned c = 0; c < width; ++c)
                    sum += bitmap[(size_t)r * pitch + c] / 255.0;
        }
        return sum;
    }
}
