#pragma once
// The procedural-texture package asset (class 184): a name and the package
// bytes of the procedural-texture kit (Platform/Substance), handed to the
// materials of its graphs as a counted SubstanceArchiveData.
//
// Threads: main thread; loaded on the loading thread like any asset. The
// archive data it hands out may be used on the procedural worker.

#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/Substance/SubstanceData.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class SubstanceArchive : public NamedObject
{
public:
    SubstanceArchive(MemLabelIdentifier label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 184; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    // Makes the archive data of the bytes now stored: a new record whenever
    // they changed, so that materials holding the old one keep it intact.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // The record of the stored bytes (null before the first awake); a
    // material that keeps it takes its own reference.
    SubstanceArchiveData* GetSubstanceArchiveData() const { return m_ArchiveData; }

    const std::vector<uint8_t>& GetPackageData() const { return m_PackageData; }
    void SetPackageData(std::vector<uint8_t> bytes) { m_PackageData = std::move(bytes); }

    DECLARE_OBJECT_SERIALIZE()

private:
    std::vector<uint8_t> m_PackageData;
    SubstanceArchiveData* m_ArchiveData = nullptr;
};

template<class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
}

void RegisterClass_SubstanceArchive();
