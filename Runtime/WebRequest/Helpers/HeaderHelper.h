#pragma once
// Request and response headers by name, without regard to the letter case of
// ASCII names; an entry keeps the name it was first inserted with.

#include <cstddef>
#include <map>
#include <string>

// Byte-wise order after folding A to Z to a to z, and nothing else.
struct ci_less
{
    bool operator()(const std::string& a, const std::string& b) const;
};

class HeaderHelper
{
public:
    typedef std::map<std::string, std::string, ci_less> HeaderMap;

    HeaderHelper() = default;
    explicit HeaderHelper(const std::map<std::string, std::string>& headers);

    // Inserts the header, or replaces the value of the entry of that name.
    // Answers 0. Nothing is checked: a caller that sends the headers checks
    // them (the connection refuses line breaks).
    int SetUnvalidated(const std::string& name, const std::string& value);
    // Adds the headers of a block of "Name: value" lines, separated by CR, LF
    // or both. The name is everything before the line's first colon, as it
    // stands; the value the rest, its leading blanks skipped. A line without
    // a colon is skipped, and a repeated name keeps its last value. Answers 0.
    int SetAllHeaders(const char* text);
    int SetAllHeaders(const char* text, size_t length);

    // The value, or "" when the header is absent.
    std::string GetHeader(const std::string& name) const;
    const HeaderMap& GetHeaders() const { return m_Headers; }
    // Every header as "Name: value\r\n", in the map's order.
    std::string GetAllHeaders() const;
    void Clear() { m_Headers.clear(); }

private:
    HeaderMap m_Headers;
};
