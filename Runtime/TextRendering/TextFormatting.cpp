#include "Runtime/TextRendering/TextFormatting.h"

#include <cstdio>

#include "Runtime/Math/HtmlColor.h"
#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/Word.h"

namespace TextRenderingPrivate
{
    namespace
    {
        enum TagKind
        {
            kTagBold, kTagItalic, kTagColor, kTagSize, kTagMaterial, kTagQuad, kTagX, kTagY, kTagWidth, kTagHeight, kTagCount
        };
        const char* const kFormattingTagStrings[kTagCount] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};

        struct Text
        {
            const uint16_t* units;
            int length;
        };

        uint16_t FoldAscii(uint16_t c) { return c >= 'A' && c <= 'Z' ? (uint16_t)(c + 32) : c; }

        // Whether the name's letters follow at position; q is the position behind them.
        bool MatchesName(const Text& text, int position, const char* name, int& q)
        {
            for (; *name != 0; ++name, ++position)
                if (position >= text.length || FoldAscii(text.units[position]) != (uint16_t)*name)
                    return false;
            q = position;
            return true;
        }

        int GetTag(const Text& text, int& position, bool& closing)
        {
            if (position + 1 >= text.length || text.units[position] != '<')
                return -1;
            closing = text.units[position + 1] == '/';
            const int nameStart = position + (closing ? 2 : 1);
            for (int kind = 0; kind < kTagCount; ++kind)
            {
                int q;
                if (!MatchesName(text, nameStart, kFormattingTagStrings[kind], q) || q >= text.length)
                    continue;
                const uint16_t next = text.units[q];
                if ((!closing && next == '=') || next == '>' || (kind == kTagQuad && next == ' '))
                {
                    position = q;
                    return kind;
                }
            }
            return -1;
        }

        // The value after "=" as UTF-8 (code units outside ASCII become '?',
        // which is neither a digit, a hexadecimal digit nor a quote).
        std::string GetParameter(const Text& text, int& position, bool stopAtSpace)
        {
            std::string value;
            if (position >= text.length || text.units[position] != '=')
                return value;
            ++position;
            for (; position < text.length; ++position)
            {
                const uint16_t c = text.units[position];
                if (c == '>' || (stopAtSpace && c == ' '))
                    break;
                value.push_back(c < 0x80 ? (char)c : '?');
            }
            if (value.size() >= 3 && (value[0] == '\'' || value[0] == '"') && value.back() == value[0])
                value = value.substr(1, value.size() - 2);
            return value;
        }

        // The kind of the name at position when "=" follows it directly; the position moves to that "=".
        int GetImageTag(const Text& text, int& position)
        {
            for (int kind = 0; kind < kTagCount; ++kind)
            {
                int q;
                if (MatchesName(text, position, kFormattingTagStrings[kind], q) && q < text.length && text.units[q] == '=')
                {
                    position = q;
                    return kind;
                }
            }
            return -1;
        }

        void ReadColor(const Text& text, int& position, bool stopAtSpace, ColorRGBA32& color)
        {
            // A failed parse leaves opaque white.
            TryParseHtmlColor(GetParameter(text, position, stopAtSpace).c_str(), color);
        }

        void ReadFloat(const Text& text, int& position, float& value)
        {
            const std::string parameter = GetParameter(text, position, true);
            float parsed;
            if (std::sscanf(parameter.c_str(), "%f", &parsed) == 1)
                value = parsed;
        }

        void ParseImageParameters(const Text& text, int& position, TextFormatChange& change)
        {
            while (position < text.length && text.units[position] != '>')
            {
                const int kind = GetImageTag(text, position);
                switch (kind)
                {
                    case -1: ++position; break;
                    case kTagColor: change.flags |= kFormatColor; ReadColor(text, position, true, change.color); break;
                    case kTagSize: change.flags |= kFormatSize; change.size = StringToInt(GetParameter(text, position, true).c_str()); break;
                    case kTagMaterial:
                        change.flags |= kFormatMaterial;
                        change.material = StringToInt(GetParameter(text, position, true).c_str());
                        break;
                    case kTagX: ReadFloat(text, position, change.x); break;
                    case kTagY: ReadFloat(text, position, change.y); break;
                    case kTagWidth: ReadFloat(text, position, change.width); break;
                    case kTagHeight: ReadFloat(text, position, change.height); break;
                    default: break;  // "b", "i" or "quad" before "=": scanning goes on at the "="
                }
            }
        }
    }

    FormatStack::FormatStack(ColorRGBA32 color, int size, int style)
    {
        m_Formats.reserve(8);
        m_Formats.push_back(TextFormat{style, color, size, 0});
    }

    void FormatStack::PushFormat(const TextFormatChange& change)
    {
        if (change.flags & kFormatClose)
        {
            // The nesting was validated; the base entry always stays.
            if (m_Formats.size() > 1)
                m_Formats.pop_back();
            return;
        }
        TextFormat format = m_Formats.back();
        if (change.flags & kFormatBold)
            format.style |= 1;
        if (change.flags & kFormatItalic)
            format.style |= 2;
        if (change.flags & kFormatColor)
            format.color = change.color;
        if (change.flags & kFormatSize)
            format.size = change.size;
        if (change.flags & kFormatMaterial)
            format.material = change.material;
        m_Formats.push_back(format);
    }

    bool ValidateFormat(const std::vector<TextFormatChange>& changes)
    {
        std::vector<int> open;
        for (const TextFormatChange& change : changes)
        {
            if ((change.flags & kFormatClose) == 0)
                open.push_back(change.flags);
            else if (!open.empty() && open.back() == (change.flags & ~kFormatClose))
                open.pop_back();
            else
                return false;
        }
        return open.empty();
    }

    void GetFormatString(const uint16_t* units, int length, std::vector<TextFormatChange>& changes)
    {
        const Text text{units, length};
        const size_t first = changes.size();
        for (int p = 0; p < length;)
        {
            int position = p;
            bool closing = false;
            const int kind = GetTag(text, position, closing);
            if (kind < 0)
            {
                ++p;
                continue;
            }
            TextFormatChange change;
            change.startPosition = p;
            change.flags = kind <= kTagQuad ? (1 << kind) : kFormatClose;
            if (closing)
                change.flags |= kFormatClose;
            if (!closing)
            {
                switch (kind)
                {
                    case kTagColor: ReadColor(text, position, false, change.color); break;
                    case kTagSize: change.size = StringToInt(GetParameter(text, position, false).c_str()); break;
                    case kTagMaterial: change.material = StringToInt(GetParameter(text, position, false).c_str()); break;
                    case kTagQuad: ParseImageParameters(text, position, change); break;
                    default: break;
                }
            }
            // The position reached is the ">" (or the string's end).
            if (position > length - 1)
                position = length - 1;
            change.length = position - change.startPosition + 1;
            changes.push_back(change);
            if (kind == kTagQuad)
            {
                TextFormatChange end = change;
                end.flags |= kFormatClose;
                end.length = 0;
                changes.push_back(end);
            }
            p = position + 1;
        }
        if (!ValidateFormat(std::vector<TextFormatChange>(changes.begin() + (std::ptrdiff_t)first, changes.end())))
            changes.resize(first);
    }

    void GetFormatString(const UTF16String& text, std::vector<TextFormatChange>& changes)
    {
        GetFormatString(text.text, text.length, changes);
    }
}
