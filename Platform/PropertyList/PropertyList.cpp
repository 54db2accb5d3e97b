#include "Platform/PropertyList/PropertyList.h"

#include <climits>
#include <cmath>

PropertyList PropertyList::String(const std::string& text)
{
    PropertyList value(kString);
    value.m_Bytes = text;
    return value;
}

PropertyList PropertyList::Data(const std::string& bytes)
{
    PropertyList value(kData);
    value.m_Bytes = bytes;
    return value;
}

PropertyList PropertyList::Date(double secondsSinceReferenceDate)
{
    PropertyList value(kDate);
    value.m_Real = secondsSinceReferenceDate;
    return value;
}

PropertyList PropertyList::Number(const std::string& typeCode, double number)
{
    PropertyList value(kNumber);
    value.m_Bytes = typeCode;
    value.m_Real = number;
    if (std::isnan(number))
        value.m_Integer = 0;
    else if (number >= 9.2233720368547758e18)
        value.m_Integer = INT64_MAX;
    else if (number <= -9.2233720368547758e18)
        value.m_Integer = INT64_MIN;
    else
        value.m_Integer = int64_t(number);
    return value;
}

PropertyList PropertyList::Integer(int64_t number, const char* typeCode)
{
    PropertyList value(kNumber);
    value.m_Bytes = typeCode != nullptr ? typeCode : (number >= INT32_MIN && number <= INT32_MAX) ? "i" : "q";
    value.m_Integer = number;
    value.m_Real = double(number);
    return value;
}

int PropertyList::GetIntValue() const
{
    if (m_Integer > INT_MAX)
        return INT_MAX;
    if (m_Integer < INT_MIN)
        return INT_MIN;
    return int(m_Integer);
}

void PropertyList::Set(const PropertyList& key, const PropertyList& value)
{
    for (Entry& entry : m_Entries)
        if (entry.first == key)
        {
            entry.second = value;
            return;
        }
    m_Entries.emplace_back(key, value);
}

const PropertyList* PropertyList::Find(const std::string& key) const
{
    for (const Entry& entry : m_Entries)
        if (entry.first.m_Kind == kString && entry.first.m_Bytes == key)
            return &entry.second;
    return nullptr;
}

bool PropertyList::operator==(const PropertyList& other) const
{
    if (m_Kind != other.m_Kind)
        return false;
    switch (m_Kind)
    {
        case kString:
        case kData:
            return m_Bytes == other.m_Bytes;
        case kDate:
            return m_Real == other.m_Real;
        case kNumber:
            return m_Bytes == other.m_Bytes && m_Integer == other.m_Integer &&
                   (m_Real == other.m_Real || (std::isnan(m_Real) && std::isnan(other.m_Real)));
        case kArray:
            return m_Elements == other.m_Elements;
        case kDictionary:
            return m_Entries == other.m_Entries;
    }
    return false;
}

int PropertyList::GetDepth() const
{
    int deepest = 0;
    for (const PropertyList& element : m_Elements)
        deepest = std::max(deepest, element.GetDepth());
    for (const Entry& entry : m_Entries)
        deepest = std::max(deepest, std::max(entry.first.GetDepth(), entry.second.GetDepth()));
    return deepest + 1;
}

PropertyList PropertyList::CopyLimited(int level, int maxLevel) const
{
    PropertyList copy(m_Kind);
    copy.m_Bytes = m_Bytes;
    copy.m_Real = m_Real;
    copy.m_Integer = m_Integer;
    if (level >= maxLevel)
        return copy;
    for (const PropertyList& element : m_Elements)
        copy.m_Elements.push_back(element.CopyLimited(level + 1, maxLevel));
    for (const Entry& entry : m_Entries)
        copy.m_Entries.emplace_back(entry.first.CopyLimited(level + 1, maxLevel),
                                    entry.second.CopyLimited(level + 1, maxLevel));
    return copy;
}
