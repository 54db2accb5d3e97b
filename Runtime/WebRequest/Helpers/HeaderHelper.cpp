#include "Runtime/WebRequest/Helpers/HeaderHelper.h"

#include <cstdint>
#include <cstring>

namespace
{
// A to Z mapped to a to z, every other byte to itself.
struct FoldTable
{
    unsigned char folded[256];
    constexpr FoldTable() : folded()
    {
        for (int c = 0; c < 256; ++c)
            folded[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
};
constexpr FoldTable kFold;

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}
}

bool ci_less::operator()(const std::string& a, const std::string& b) const
{
    const unsigned char* left = reinterpret_cast<const unsigned char*>(a.data());
    const unsigned char* right = reinterpret_cast<const unsigned char*>(b.data());
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        unsigned char l = kFold.folded[left[i]];
        unsigned char r = kFold.folded[right[i]];
        if (l != r)
            return l < r;
    }
    return a.size() < b.size();
}

HeaderHelper::HeaderHelper(const std::map<std::string, std::string>& headers)
{
    for (const auto& header : headers)
        SetUnvalidated(header.first, header.second);
}

int HeaderHelper::SetUnvalidated(const std::string& name, const std::string& value)
{
    m_Headers[name] = value;
    return 0;
}

int HeaderHelper::SetAllHeaders(const char* text)
{
    return SetAllHeaders(text, text != nullptr ? strlen(text) : 0);
}

int HeaderHelper::SetAllHeaders(const char* text, size_t length)
{
    if (text == nullptr)
        return 0;
    const char* cursor = text;
    const char* end = text + length;
    std::string name;
    std::string value;
    while (cursor < end)
    {
        while (cursor < end && IsLineBreak(*cursor))
            ++cursor;
        if (cursor == end)
            break;
        // The line ends at its first LF or CR, whichever comes first.
        const char* lineEnd = static_cast<const char*>(memchr(cursor, '\n', size_t(end - cursor)));
        if (lineEnd == nullptr)
            lineEnd = end;
        if (const char* cr = static_cast<const char*>(memchr(cursor, '\r', size_t(lineEnd - cursor))))
            lineEnd = cr;
        const char* colon = static_cast<const char*>(memchr(cursor, ':', size_t(lineEnd - cursor)));
        if (colon != nullptr)
        {
            const char* valueStart = colon + 1;
            while (valueStart < lineEnd && IsBlank(*valueStart))
                ++valueStart;
            name.assign(cursor, colon);
            value.assign(valueStart, lineEnd);
            HeaderMap::iterator at = m_Headers.lower_bound(name);
            if (at != m_Headers.end() && !m_Headers.key_comp()(name, at->first))
                at->second.swap(value);
            else
                m_Headers.emplace_hint(at, std::move(name), std::move(value));
        }
        cursor = lineEnd;
    }
    return 0;
}

std::string HeaderHelper::GetHeader(const std::string& name) const
{
    HeaderMap::const_iterator found = m_Headers.find(name);
    return found == m_Headers.end() ? std::string() : found->second;
}

std::string HeaderHelper::GetAllHeaders() const
{
    size_t size = 0;
    for (const auto& header : m_Headers)
        size += header.first.size() + header.second.size() + 4;
    std::string text;
    text.reserve(size);
    for (const auto& header : m_Headers)
    {
        text += header.first;
        text += ": ";
        text += header.second;
        text += "\r\n";
    }
    return text;
}
