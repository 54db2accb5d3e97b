#include "Runtime/Serialize/AllowNameConversions.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"

bool CStringLess::operator()(const char* a, const char* b) const
{
    return std::strcmp(a, b) < 0;
}

int NamePairLess::Compare(const char* a1, const char* a2, const char* b1, const char* b2)
{
    const int first = std::strcmp(a1, b1);
    return first != 0 ? first : std::strcmp(a2, b2);
}

AllowNameConversions::AllowNameConversions(bool ownsNames) : m_OwnsNames(ownsNames)
{
}

AllowNameConversions::~AllowNameConversions()
{
    if (!m_OwnsNames)
        return;
    for (auto& entry : m_Conversions)
        for (const char* name : entry.second)
            ZUVEV_FREE(kMemSerialization, const_cast<char*>(name));
}

void AllowNameConversions::Register(const char* typeName, const char* oldName, const char* newName)
{
    OldNames& names = m_Conversions[std::make_pair(std::string(typeName), std::string(newName))];
    if (!m_OwnsNames)
    {
        names.insert(oldName);
        return;
    }
    const size_t length = std::strlen(oldName) + 1;
    char* copy = static_cast<char*>(ZUVEV_MALLOC(kMemSerialization, length));
    std::memcpy(copy, oldName, length);
    if (!names.insert(copy).second)
        ZUVEV_FREE(kMemSerialization, copy);
}

const AllowNameConversions::OldNames* AllowNameConversions::Find(const char* typeName, const char* newName) const
{
    auto found = m_Conversions.find(NamePairLess::Lookup(typeName, newName));
    return found != m_Conversions.end() ? &found->second : nullptr;
}

AllowNameConversions& GetGlobalAllowNameConversions()
{
    static AllowNameConversions* registry = new AllowNameConversions(false);
    return *registry;
}

void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName)
{
    GetGlobalAllowNameConversions().Register(typeName, oldName, newName);
}

void RegisterAllowNameConversionInDerivedTypes(const char* className, const char* oldName, const char* newName)
{
    const int classID = Object::StringToClassID(className);
    if (classID == -1)
        return;
    dynamic_array<int> derived(kMemTempAlloc);
    Object::FindAllDerivedClasses(classID, derived, true);
    for (int id : derived)
        RegisterAllowNameConversion(Object::ClassIDToString(id), oldName, newName);
}

const AllowNameConversions::OldNames* GetAllowNameConversions(const AllowNameConversions* registry, const char* typeName,
                                                              const char* newName)
{
    return registry != nullptr && typeName != nullptr ? registry->Find(typeName, newName) : nullptr;
}
