#pragma once
// Renamed serialized fields: for a (type name, new field name) the old field
// names that stored data may still use. Classes register their renames once
// at class initialisation; the safe reader consults the registry while loading.
//
// Threads: written at start-up and class initialisation only, then read without a lock.

#include <map>
#include <set>
#include <string>
#include <utility>

struct CStringLess
{
    bool operator()(const char* a, const char* b) const;
};

// Orders (type name, field name) keys; looks them up by C strings without copying.
struct NamePairLess
{
    using is_transparent = void;
    typedef std::pair<std::string, std::string> Key;
    typedef std::pair<const char*, const char*> Lookup;
    static int Compare(const char* a1, const char* a2, const char* b1, const char* b2);
    bool operator()(const Key& a, const Key& b) const { return Compare(a.first.c_str(), a.second.c_str(), b.first.c_str(), b.second.c_str()) < 0; }
    bool operator()(const Key& a, const Lookup& b) const { return Compare(a.first.c_str(), a.second.c_str(), b.first, b.second) < 0; }
    bool operator()(const Lookup& a, const Key& b) const { return Compare(a.first, a.second, b.first.c_str(), b.second.c_str()) < 0; }
};

class AllowNameConversions
{
public:
    typedef std::set<const char*, CStringLess> OldNames;

    // ownsNames: copies of the old names are kept (label Serialization);
    // otherwise the callers' pointers are stored and must stay valid.
    explicit AllowNameConversions(bool ownsNames);
    ~AllowNameConversions();
    AllowNameConversions(const AllowNameConversions&) = delete;
    AllowNameConversions& operator=(const AllowNameConversions&) = delete;

    void Register(const char* typeName, const char* oldName, const char* newName);
    // Null when nothing was registered for the pair.
    const OldNames* Find(const char* typeName, const char* newName) const;

private:
    std::map<NamePairLess::Key, OldNames, NamePairLess> m_Conversions;
    bool m_OwnsNames;
};

// The process-wide registry (stores the callers' pointers).
AllowNameConversions& GetGlobalAllowNameConversions();
void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName);
// The same rename under the name of every non-abstract registered class that
// is the named class or derives from it.
void RegisterAllowNameConversionInDerivedTypes(const char* className, const char* oldName, const char* newName);
// The old names for the pair in the registry, or null (also for a null registry).
const AllowNameConversions::OldNames* GetAllowNameConversions(const AllowNameConversions* registry, const char* typeName,
                                                              const char* newName);
