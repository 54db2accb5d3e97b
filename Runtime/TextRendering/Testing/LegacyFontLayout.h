#pragma once
// For tests and fuzz seeds (never in the player): a font as versions 1 to 3
// stored it, for SerializedFileWriter::AddStoredLayout or the transfer test
// helpers: the glyph advance under its old name "width" and, from version 3
// down, the legacy grid fields after the pixel scale.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"

namespace FontTest
{
    struct LegacyCharacterInfo
    {
        uint32_t index = 0;
        Rectf uv, vert;
        float width = 0.0F;
        bool flipped = false;
        static const char* GetTypeString() { return "CharacterInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(index, "index");
            transfer.Transfer(uv, "uv");
            transfer.Transfer(vert, "vert");
            transfer.Transfer(width, "width");
            transfer.Transfer(flipped, "flipped");
            transfer.Align();
        }
    };

    struct LegacyFont
    {
        int version = 3;
        std::string name = "Old";
        int asciiStartOffset = 0;
        float lineSpacing = 2.0F;
        int convertCase = 0;
        std::vector<LegacyCharacterInfo> rects;
        PPtr<Texture> texture;
        TextRenderingPrivate::Font::KerningValues kerning;
        float pixelScale = 0.1F;
        bool gridFont = false;
        int countX = 0, countY = 0;
        std::vector<std::pair<int, float> > perCharacterKerning;
        float fontSize = 12.0F;

        static const char* GetTypeString() { return "Base"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(name, "m_Name");
            transfer.Transfer(asciiStartOffset, "m_AsciiStartOffset");
            float tracking = 1.0F;
            transfer.Transfer(tracking, "m_Tracking");
            transfer.Transfer(lineSpacing, "m_LineSpacing");
            int spacing = 1, padding = 0;
            transfer.Transfer(spacing, "m_CharacterSpacing");
            transfer.Transfer(padding, "m_CharacterPadding");
            transfer.Transfer(convertCase, "m_ConvertCase");
            PPtr<Zuvev::Material> material;
            transfer.Transfer(material, "m_DefaultMaterial");
            transfer.Transfer(rects, "m_CharacterRects");
            transfer.Transfer(texture, "m_Texture");
            transfer.Transfer(kerning, "m_KerningValues");
            transfer.Transfer(pixelScale, "m_PixelScale");
            if (version <= 3)
            {
                transfer.Transfer(gridFont, "m_GridFont");
                transfer.Align();
                transfer.Transfer(countX, "m_FontCountX");
                transfer.Transfer(countY, "m_FontCountY");
                transfer.Transfer(perCharacterKerning, "m_PerCharacterKerning");
            }
            transfer.Align();
            std::vector<char> data;
            transfer.Transfer(data, "m_FontData");
            transfer.Align();
            transfer.Transfer(fontSize, "m_FontSize");
        }
    };
}
