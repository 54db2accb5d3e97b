#include "Platform/Display/ViewPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/Display/Button.h"
#include "Platform/Display/ImageView.h"
#include "Platform/Fonts/PlatformFonts.h"

namespace display
{
    namespace
    {
        struct PixelRect
        {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
            bool Empty() const { return x1 <= x0 || y1 <= y0; }
            PixelRect Intersect(const PixelRect& other) const
            {
                return { std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1) };
            }
        };

        struct Target
        {
            uint8_t* pixels;
            int width, height;
            double scale;
        };

        inline uint8_t Blend(int source, int destination, int alpha)
        {
            return uint8_t((source * alpha + destination * (255 - alpha) + 127) / 255);
        }

        int ToByte(double value) { return int(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

        // The pixels of row y whose centres lie inside the rectangle's rounded
        // corners (radius in pixels): [x0, x1).
        void RowInsideCorners(int y, const PixelRect& rect, double radius, int& x0, int& x1)
        {
            x0 = rect.x0;
            x1 = rect.x1;
            if (radius <= 0.0)
                return;
            const double py = y + 0.5;
            const double cy = std::clamp(py, rect.y0 + radius, rect.y1 - radius);
            const double dy = py - cy;
            if (dy == 0.0)
                return;
            if (std::abs(dy) > radius)
            {
                x1 = x0;
                return;
            }
            // Centres within the circle: |x + 0.5 - corner centre| <= reach.
            const double reach = std::sqrt(radius * radius - dy * dy);
            x0 = std::max(x0, int(std::ceil(rect.x0 + radius - reach - 0.5)));
            x1 = std::min(x1, int(std::floor(rect.x1 - radius + reach - 0.5)) + 1);
        }

        // Blends one colour over a run of pixels: the source's share is
        // worked out once, so the loop is a multiply and a divide per channel.
        void BlendRun(uint8_t* row, int count, int r, int g, int b, int a)
        {
            const int keep = 255 - a;
            const int sr = r * a + 127, sg = g * a + 127, sb = b * a + 127;
            for (int i = 0; i < count; ++i, row += 4)
            {
                row[0] = uint8_t((sr + row[0] * keep) / 255);
                row[1] = uint8_t((sg + row[1] * keep) / 255);
                row[2] = uint8_t((sb + row[2] * keep) / 255);
            }
        }

        void Fill(const Target& target, const PixelRect& frame, const PixelRect& clip, Color color, double alpha, double radius)
        {
            const int a = ToByte(color.a * alpha);
            if (a == 0)
                return;
            const PixelRect area = frame.Intersect(clip);
            const int r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
            for (int y = area.y0; y < area.y1; ++y)
            {
                int x0 = 0, x1 = 0;
                RowInsideCorners(y, frame, radius, x0, x1);
                x0 = std::max(x0, area.x0);
                x1 = std::min(x1, area.x1);
                if (x1 > x0)
                    BlendRun(target.pixels + (size_t(y) * size_t(target.width) + size_t(x0)) * 4, x1 - x0, r, g, b, a);
            }
        }

        // The picture scaled into the frame, nearest pixel.
        void DrawImage(const Target& target, const PixelRect& frame, const PixelRect& clip, const Image& image, double alpha)
        {
            const PixelRect area = frame.Intersect(clip);
            if (area.Empty() || image.width <= 0 || image.height <= 0)
                return;
            const int opacity = ToByte(alpha);
            const double stepX = double(image.width) / (frame.x1 - frame.x0), stepY = double(image.height) / (frame.y1 - frame.y0);
            std::vector<int> columns(size_t(area.x1 - area.x0));
            for (int x = area.x0; x < area.x1; ++x)
                columns[size_t(x - area.x0)] = std::min(image.width - 1, int((x - frame.x0 + 0.5) * stepX)) * 4;
            for (int y = area.y0; y < area.y1; ++y)
            {
                const int sourceY = std::min(image.height - 1, int((y - frame.y0 + 0.5) * stepY));
                const uint8_t* source = image.pixels.data() + size_t(sourceY) * size_t(image.width) * 4;
                uint8_t* row = target.pixels + (size_t(y) * size_t(target.width) + size_t(area.x0)) * 4;
                for (const int column : columns)
                {
                    const uint8_t* texel = source + column;
                    const int a = opacity == 255 ? texel[3] : (texel[3] * opacity + 127) / 255;
                    if (a == 255)
                    {
                        row[0] = texel[0];
                        row[1] = texel[1];
                        row[2] = texel[2];
                    }
                    else if (a != 0)
                    {
                        row[0] = Blend(texel[0], row[0], a);
                        row[1] = Blend(texel[1], row[1], a);
                        row[2] = Blend(texel[2], row[2], a);
                    }
                    row += 4;
                }
            }
        }

        // The bold system face, loaded once; null when none is installed.
        FT_Face BoldFace()
        {
            static FT_Library s_Library = nullptr;
            static FT_Face s_Face = nullptr;
            static bool s_Tried = false;
            if (s_Tried)
                return s_Face;
            s_Tried = true;
            if (FT_Init_FreeType(&s_Library) != 0)
                return nullptr;
            for (const std::string& family : ZuvevFontFallbacks())
            {
                PlatformFontDescriptor match;
                if (PlatformMatchFontDescriptor(family, true, false, match) && FT_New_Face(s_Library, match.path.c_str(), 0, &s_Face) == 0)
                    break;
                s_Face = nullptr;
            }
            return s_Face;
        }

        // The next code point of UTF-8 text (U+FFFD for a broken sequence).
        char32_t NextCodePoint(const std::string& text, size_t& at)
        {
            const unsigned char lead = static_cast<unsigned char>(text[at++]);
            const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
            if (extra < 0)
                return 0xFFFD;
            char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
            for (int i = 0; i < extra; ++i)
            {
                if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
                    return 0xFFFD;
                code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
            }
            return code;
        }

        // The title centred in the frame, in the colour, clipped.
        void DrawTitle(const Target& target, const PixelRect& frame, const PixelRect& clip, const std::string& title, double points, Color color,
                       double alpha)
        {
            FT_Face face = BoldFace();
            const int pixelSize = int(std::lround(points * target.scale));
            if (face == nullptr || title.empty() || pixelSize <= 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0)
                return;
            std::vector<char32_t> codes;
            for (size_t at = 0; at < title.size();)
                codes.push_back(NextCodePoint(title, at));
            long width = 0;
            for (const char32_t code : codes)
                if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0)
                    width += face->glyph->advance.x;
            const long ascender = face->size->metrics.ascender, descender = face->size->metrics.descender;
            const double penStart = (frame.x0 + frame.x1) / 2.0 - width / 128.0;
            const double baseline = (frame.y0 + frame.y1) / 2.0 + (ascender + descender) / 128.0;
            const PixelRect area = frame.Intersect(clip);
            const int r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
            const int opacity = ToByte(color.a * alpha);
            double pen = penStart;
            for (const char32_t code : codes)
            {
                if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
                    continue;
                const FT_GlyphSlot glyph = face->glyph;
                const FT_Bitmap& bitmap = glyph->bitmap;
                const int left = int(std::lround(pen)) + glyph->bitmap_left, top = int(std::lround(baseline)) - glyph->bitmap_top;
                for (unsigned row = 0; row < bitmap.rows; ++row)
                {
                    const int y = top + int(row);
                    if (y < area.y0 || y >= area.y1)
                        continue;
                    for (unsigned column = 0; column < bitmap.width; ++column)
                    {
                        const int x = left + int(column);
                        if (x < area.x0 || x >= area.x1)
                            continue;
                        const int coverage = bitmap.buffer[size_t(row) * size_t(std::abs(bitmap.pitch)) + column];
                        const int a = (coverage * opacity + 127) / 255;
                        if (a == 0)
                            continue;
                        uint8_t* pixel = target.pixels + (size_t(y) * size_t(target.width) + size_t(x)) * 4;
                        pixel[0] = Blend(r, pixel[0], a);
                        pixel[1] = Blend(g, pixel[1], a);
                        pixel[2] = Blend(b, pixel[2], a);
                    }
                }
                pen += glyph->advance.x / 64.0;
            }
        }

        void Paint(const Target& target, const View& view, double originX, double originY, double parentAlpha, const PixelRect& clip)
        {
            const double alpha = parentAlpha * view.PresentedAlpha();
            if (view.IsHidden() || alpha <= 0.0)
                return;
            const Rect frame = view.Frame();
            const double x = originX + frame.x, y = originY + frame.y;
            const PixelRect pixels{ int(std::lround(x * target.scale)), int(std::lround(y * target.scale)),
                                    int(std::lround((x + frame.width) * target.scale)), int(std::lround((y + frame.height) * target.scale)) };
            const PixelRect ownClip = pixels.Intersect(clip);
            const double radius = view.CornerRadius() * target.scale;
            if (!ownClip.Empty())
            {
                Fill(target, pixels, clip, view.BackgroundColor(), alpha, radius);
                if (const auto* image = dynamic_cast<const ImageView*>(&view); image != nullptr && image->GetImage() != nullptr)
                    DrawImage(target, pixels, clip, *image->GetImage(), alpha);
                if (const auto* button = dynamic_cast<const Button*>(&view))
                {
                    if (button->NormalImage() != nullptr)
                        DrawImage(target, pixels, clip, *button->NormalImage(), alpha);
                    DrawTitle(target, pixels, clip, button->Title(), button->TitleFontSize(), button->TitleColor(), alpha);
                }
            }
            const Rect bounds = view.Bounds();
            const PixelRect childClip = view.ClipsToBounds() ? ownClip : clip;
            if (childClip.Empty())
                return;
            for (const View* subview : view.Subviews())
                Paint(target, *subview, x - bounds.x, y - bounds.y, alpha, childClip);
        }
    }

    void PaintSubviews(const View& view, uint8_t* pixels, int width, int height, double scale)
    {
        if (pixels == nullptr || width <= 0 || height <= 0 || !(scale > 0.0))
            return;
        const Target target{ pixels, width, height, scale };
        const PixelRect clip{ 0, 0, width, height };
        const Rect bounds = view.Bounds();
        for (const View* subview : view.Subviews())
            Paint(target, *subview, -bounds.x, -bounds.y, 1.0, clip);
    }

    void PaintSubviewsOverLayer(const View& view, LayerImage& image)
    {
        const double pointsWide = view.Bounds().width;
        if (pointsWide <= 0.0 || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
            return;
        PaintSubviews(view, image.pixels.data(), image.width, image.height, image.width / pointsWide);
    }

    void InstallViewPainter() { SetLayerOverlayPainter(&PaintSubviewsOverLayer); }
}
