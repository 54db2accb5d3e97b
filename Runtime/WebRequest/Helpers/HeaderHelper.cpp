#include "Runtime/WebRequest/Helpers/HeaderHelper.h"

#include <cstring>

namespace
{
inline unsigned char FoldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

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
        unsigned char l = FoldAscii(left[i]);
        unsigned char r = FoldAscii(right[i]);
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
        const char* lineEnd = cursor;
        while (lineEnd < end && !IsLineBreak(*lineEnd))
            ++lineEnd;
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
