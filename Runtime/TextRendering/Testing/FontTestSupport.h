#pragma once
// Fonts for tests (never in the player): dynamic fonts over installed DejaVu
// faces (fonts-dejavu-core and -extra, found once through Platform/Fonts),
// baked fonts of given glyphs, and TableFontResolver, a counting double of
// the platform's font lookup.
//
// Threads: main thread.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "PlatformDependent/iPhonePlayer/SystemFonts.h"
#include "Runtime/TextRendering/Font.h"

class Texture2D;

namespace FontTest
{
    // The file of an installed DejaVu face (found once per family and
    // traits); empty when it is not installed.
    const std::string& FacePath(const std::string& family, bool bold = false, bool italic = false);
    std::vector<char> ReadFile(const std::string& path);

    // A dynamic font embedding the DejaVu Sans file (or none: names only),
    // with an Alpha8 cache texture and a material whose "_MainTex" it is,
    // awoken as a loaded font. DestroyFont removes all three.
    TextRenderingPrivate::Font& MakeDynamicFont(int fontSize = 16, bool embed = true,
                                                const std::vector<std::string>& names = std::vector<std::string>());
    // A baked font: one record per glyph (advance the font size, a square
    // quad, rectangles along the texture's first row), awoken.
    TextRenderingPrivate::Font& MakeBakedFont(const std::u16string& glyphs, int fontSize = 16);
    void DestroyFont(TextRenderingPrivate::Font& font);

    // Family and traits to a file, counting the questions. Installed for its
    // lifetime; the process-wide tables of installed faces are dropped on
    // both ends so that no answer outlives the table.
    class TableFontResolver : public SystemFontResolver
    {
    public:
        TableFontResolver();
        ~TableFontResolver();
        // The answer for (family, bold, italic): the file and the family and
        // traits it reports (another family's file models a substitution).
        void Add(const std::string& family, bool bold, bool italic, const std::string& path, const std::string& answerFamily = std::string(),
                 bool answerBold = false, bool answerItalic = false);
        SystemFontDescription Resolve(const std::string& family, bool bold, bool italic) override;
        int Questions(const std::string& family) const;
        int TotalQuestions() const { return m_Total; }

    private:
        std::map<std::tuple<std::string, bool, bool>, SystemFontDescription> m_Answers;
        std::map<std::string, int> m_Questions;
        int m_Total = 0;
    };
}
