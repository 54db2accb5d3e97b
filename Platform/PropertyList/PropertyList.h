#pragma once
// Property-list values in place of the platform's: dictionaries (entries in
// insertion order, keys of any kind), arrays, strings (UTF-8), data, dates
// (seconds since 2001-01-01 00:00:00 UTC) and numbers with the platform's
// type code ("c" boolean, "i" 32-bit, "q" 64-bit integer, "f" float, "d"
// double; others may occur). Copies are deep.
//
// Threads: a value belongs to one thread at a time.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PropertyList
{
public:
    enum Kind { kDictionary, kArray, kString, kData, kDate, kNumber };

    PropertyList() : m_Kind(kDictionary) {}

    static PropertyList Dictionary() { return PropertyList(kDictionary); }
    static PropertyList Array() { return PropertyList(kArray); }
    static PropertyList String(const std::string& text);
    static PropertyList Data(const std::string& bytes);
    static PropertyList Date(double secondsSinceReferenceDate);
    static PropertyList Number(const std::string& typeCode, double value);
    static PropertyList Boolean(bool value) { return Number("c", value ? 1.0 : 0.0); }
    // Type code "i" when the value fits 32 bits, else "q", unless one is given.
    static PropertyList Integer(int64_t value, const char* typeCode = nullptr);

    Kind GetKind() const { return m_Kind; }
    bool Is(Kind kind) const { return m_Kind == kind; }

    // String text or data bytes.
    const std::string& GetBytes() const { return m_Bytes; }
    double GetDate() const { return m_Real; }
    // Numbers: the type code and the value in both forms.
    const std::string& GetTypeCode() const { return m_Bytes; }
    double GetDouble() const { return m_Real; }
    int64_t GetInteger() const { return m_Integer; }
    // The value as a C int, clamped to its range (0 for NaN).
    int GetIntValue() const;
    bool GetBoolValue() const { return m_Integer != 0 || (m_Real != 0.0 && m_Real == m_Real); }

    // Arrays.
    const std::vector<PropertyList>& GetElements() const { return m_Elements; }
    void Append(const PropertyList& value) { m_Elements.push_back(value); }

    // Dictionaries: entries in insertion order; setting a key that is there
    // replaces its value.
    typedef std::pair<PropertyList, PropertyList> Entry;
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    void Set(const PropertyList& key, const PropertyList& value);
    void Set(const std::string& key, const PropertyList& value) { Set(String(key), value); }
    // The value under a string key, or null.
    const PropertyList* Find(const std::string& key) const;

    bool operator==(const PropertyList& other) const;
    bool operator!=(const PropertyList& other) const { return !(*this == other); }

    // Containers count one level each, scalars one: a scalar has depth 1.
    int GetDepth() const;
    // A copy in which the value counts as level `level` and every element or
    // entry that would lie deeper than maxLevel is left out.
    PropertyList CopyLimited(int level, int maxLevel) const;

private:
    explicit PropertyList(Kind kind) : m_Kind(kind) {}

    Kind m_Kind;
    std::string m_Bytes;
    double m_Real = 0.0;
    int64_t m_Integer = 0;
    std::vector<PropertyList> m_Elements;
    std::vector<Entry> m_Entries;
};
