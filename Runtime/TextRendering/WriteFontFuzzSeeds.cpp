// Writes the seed corpus of the font fuzz target into a folder: files of the
// data writer with type trees (both byte orders) holding a baked font of a
// few glyphs with kerning, a dynamic font without data (its faces come from
// the device lookup), and fonts stored at versions 1 and 3 (a legacy grid),
// each followed by a rich-text string.
// Usage: WriteFontFuzzSeeds FOLDER

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Testing/LegacyFontLayout.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

using TextRenderingPrivate::Font;

namespace
{
    // A font of an older version with two records and, at version 3, a grid of 4 x 2.
    FontTest::LegacyFont OldFont(int version)
    {
        FontTest::LegacyFont old;
        old.version = version;
        old.asciiStartOffset = 32;
        old.lineSpacing = 10.0F;
        old.rects.resize(2);
        for (FontTest::LegacyCharacterInfo& info : old.rects)
        {
            info.uv = Rectf(0, 0, 0.25F, 0.5F);
            info.vert = Rectf(0, 0, 8, -8);
            info.width = 6.0F;
        }
        old.kerning[Font::KerningPair(65, 66)] = -1.0F;
        old.gridFont = true;
        old.countX = 4;
        old.countY = 2;
        old.perCharacterKerning = {{65, 0.5F}, {66, 0.75F}};
        return old;
    }

    Font* MakeFont(bool dynamic)
    {
        Font* font = CreateObjectFromCode<Font>();
        font->SetName(dynamic ? "Dynamic" : "Baked");
        font->m_FontSize = 16;
        if (dynamic)
        {
            font->m_ConvertCase = TextRenderingPrivate::kDynamicFont;
            font->m_FontNames = {"DejaVu Sans", "Missing"};
            font->m_FontRenderingMode = 2;
        }
        else
        {
            const char16_t glyphs[] = u"Ab <>";
            for (int i = 0; glyphs[i] != 0; ++i)
            {
                Font::CharacterInfo info;
                info.index = glyphs[i];
                info.uv = Rectf(0.1F * (float)i, 0.0F, 0.1F, 0.2F);
                info.vert = Rectf(0, 0, 10, -12);
                info.advance = 11.0F;
                font->m_CharacterRects.push_back(info);
            }
            font->m_KerningValues[Font::KerningPair('A', 'b')] = -2.0F;
        }
        return font;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    EnsureAllClassesRegistered();
    FileSystem::Start();
    const std::string folder = argv[1];
    CreateDirectory(folder);
    // The text the target caches: the last bytes of its input, UTF-16.
    const std::u16string tail = u"<b>Hi</b> <size=40>A-</size><color=red>x</color>";
    std::string tailBytes;
    for (char16_t unit : tail)
    {
        tailBytes.push_back((char)(unit & 0xFF));
        tailBytes.push_back((char)(unit >> 8));
    }

    int failures = 0, written = 0;
    auto write = [&](const std::string& name, bool bigEndian, const std::function<void(SerializedFileWriter&)>& add) {
        SerializedFileWriter writer(kSerializedFileNewestVersion, bigEndian);
        writer.SetTypeTrees(true);
        add(writer);
        std::vector<uint8_t> bytes;
        const std::string path = folder + "/" + name + (bigEndian ? "-be" : "-le");
        if (!writer.WriteToMemory(bytes))
        {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), writer.GetError().c_str());
            ++failures;
            return;
        }
        bytes.insert(bytes.end(), tailBytes.begin(), tailBytes.end());
        FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            ++failures;
        else
            ++written;
        if (out != nullptr)
            std::fclose(out);
    };
    for (bool bigEndian : {false, true})
    {
        for (bool dynamic : {false, true})
        {
            Font* font = MakeFont(dynamic);
            write(dynamic ? "font-dynamic" : "font-baked", bigEndian, [&](SerializedFileWriter& writer) { writer.AddObject(*font, 1); });
            DestroySingleObject(font);
        }
        for (int version : {1, 3})
        {
            FontTest::LegacyFont old = OldFont(version);
            write("font-version" + std::to_string(version), bigEndian,
                  [&](SerializedFileWriter& writer) { writer.AddStoredLayout(old, "Font", Font::GetClassIDStatic(), 1); });
        }
    }
    std::printf("%d seeds written\n", written);
    return failures == 0 ? 0 : 1;
}
