#include "Runtime/Graphics/Substance/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

SubstanceArchive::SubstanceArchive(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

SubstanceArchive::~SubstanceArchive()
{
    if (m_ArchiveData != nullptr)
        m_ArchiveData->Release();
}

Object* SubstanceArchive::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<SubstanceArchive>(label, mode);
}

void SubstanceArchive::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "SubstanceArchive", (int)sizeof(SubstanceArchive),
                          &SubstanceArchive::PRODUCE, false, false);
}

void SubstanceArchive::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    if (m_ArchiveData != nullptr && m_ArchiveData->GetPackageSize() == m_PackageData.size() &&
        (m_PackageData.empty() || std::memcmp(m_ArchiveData->GetPackage(), m_PackageData.data(), m_PackageData.size()) == 0))
        return;
    // A package the kit's 32-bit size cannot hold is kept out of the record.
    const uint32_t size = m_PackageData.size() <= 0xFFFFFFFFu ? uint32_t(m_PackageData.size()) : 0;
    SubstanceArchiveData* data = ZUVEV_NEW(SubstanceArchiveData, kMemSubstance)(m_PackageData.data(), size);
    if (m_ArchiveData != nullptr)
        m_ArchiveData->Release();
    m_ArchiveData = data;
}

IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)

void RegisterClass_SubstanceArchive()
{
    RegisterInitializeClassCallback(SubstanceArchive::GetClassIDStatic(), &SubstanceArchive::RegisterClass, nullptr, nullptr, nullptr);
}
