#include "Runtime/Graphics/Substance/SubstanceData.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Platform/Substance/Substance.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"

SubstanceData* SubstanceData::Create()
{
    return ZUVEV_NEW_ALIGNED(SubstanceData, kMemSubstance, 32)();
}

void SubstanceData::Release()
{
    if (m_References.fetch_sub(1) != 1)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        system->NotifySubstanceDataDestroyed(this);
        if (handle != nullptr)
            system->ReleaseSubstanceHandle(handle);
    }
    else if (handle != nullptr)
        substanceHandleRelease(handle);
    if (!borrowed && linkedGraph != nullptr)
        ZUVEV_FREE(kMemSubstance, linkedGraph);
    SubstanceData* self = this;
    ZUVEV_DELETE(self, kMemSubstance);
}

SubstanceArchiveData::SubstanceArchiveData(const uint8_t* package, uint32_t size)
{
    if (package == nullptr || size == 0)
        return;
    m_Package = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(kMemSubstance, size, 32));
    std::memcpy(m_Package, package, size);
    m_PackageSize = size;
}

SubstanceArchiveData::~SubstanceArchiveData()
{
    for (auto& [name, linked] : m_LinkedGraphs)
        ZUVEV_FREE(kMemSubstance, linked);
    if (m_Package != nullptr)
        ZUVEV_FREE(kMemSubstance, m_Package);
}

bool SubstanceArchiveData::SaveLinkedBinaryData(const std::string& name, const void* linked, size_t size)
{
    if (IsCloneDataAvailable(name))
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    uint8_t* copy = size == 0 ? nullptr
                              : static_cast<uint8_t*>(malloc_internal(size, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(copy, linked, size);
    m_LinkedGraphs[name] = copy;
    return true;
}

const uint8_t* SubstanceArchiveData::GetLinkedBinaryData(const std::string& name) const
{
    auto it = m_LinkedGraphs.find(name);
    return it != m_LinkedGraphs.end() ? it->second : nullptr;
}
