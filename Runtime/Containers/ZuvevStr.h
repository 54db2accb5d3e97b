#pragma once
// The engine's string: a standard string whose characters live under the
// "String" label. The type of names, paths and map keys held by engine objects.

#include <cstring>
#include <string>
#include <string_view>

#include "Runtime/Containers/stl_allocator.h"

typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemString, 16> > ZuvevStrBase;

class ZuvevStr : public ZuvevStrBase
{
public:
    using ZuvevStrBase::ZuvevStrBase;
    ZuvevStr() = default;
    ZuvevStr(const ZuvevStrBase& other) : ZuvevStrBase(other) {}
    ZuvevStr(ZuvevStrBase&& other) noexcept : ZuvevStrBase(std::move(other)) {}
    template<typename Alloc>
    explicit ZuvevStr(const std::basic_string<char, std::char_traits<char>, Alloc>& other)
        : ZuvevStrBase(other.data(), other.size()) {}
    using ZuvevStrBase::operator=;

    // Comparison with any standard string: lengths first, then that many
    // characters with C-string comparison (which stops at an embedded NUL).
    template<typename Alloc>
    friend bool operator==(const ZuvevStr& lhs, const std::basic_string<char, std::char_traits<char>, Alloc>& rhs)
    {
        return lhs.size() == rhs.size() && std::strncmp(lhs.c_str(), rhs.c_str(), lhs.size()) == 0;
    }
    friend bool operator==(const ZuvevStr& lhs, const ZuvevStr& rhs)
    {
        return lhs.size() == rhs.size() && std::strncmp(lhs.c_str(), rhs.c_str(), lhs.size()) == 0;
    }
    friend bool operator==(const ZuvevStr& lhs, const char* rhs)
    {
        return std::string_view(lhs) == std::string_view(rhs);
    }
};
