#pragma once
// The counted records procedural materials share across the main thread and
// the procedural worker. SubstanceData: one linked graph and the kit handle
// made from it, shared by the materials linked together.
// SubstanceArchiveData: a package's bytes (a copy, so that it outlives a
// reload of its asset) and the linked graphs kept for clones, one per
// prototype name.
//
// Threads: references are taken and dropped on any thread (atomic count);
// the pushed flag, the pushed names and the linked graphs are touched only by
// the worker while it links, the bytes are never changed after creation.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Runtime/Utilities/ThreadSharedObject.h"

struct SubstanceHandle_;

class SubstanceData
{
public:
    // A record with no reference yet (alignment 32, label "Substance"); the
    // first holder takes one with AddRef.
    static SubstanceData* Create();

    void AddRef() { m_References.fetch_add(1); }
    // The last reference tells the procedural system, releases the handle,
    // frees the linked graph unless borrowed and frees the record.
    void Release();
    int GetRefCount() const { return m_References.load(); }
    void OnMaterialBeginLoading() { m_LoadingMaterials.fetch_add(1); }
    void OnMaterialFinishedLoading() { m_LoadingMaterials.fetch_sub(1); }
    int GetLoadingMaterialCount() const { return m_LoadingMaterials.load(); }

    // The linker's output, label "Substance" (or a SubstanceArchiveData's
    // when borrowed).
    uint8_t* linkedGraph = nullptr;
    SubstanceHandle_* handle = nullptr;
    bool borrowed = false;
    // ProceduralCacheSize values of the large and the small memory budget.
    int highCacheSize = 0;
    int lowCacheSize = 4;

    // Only Release destroys the record.
    ~SubstanceData() = default;

private:
    SubstanceData() = default;
    std::atomic<int> m_References{0};
    std::atomic<int> m_LoadingMaterials{0};
};

class SubstanceArchiveData : public ThreadSharedObject
{
public:
    // A copy of the package bytes, label "Substance"; an empty package keeps
    // no buffer.
    SubstanceArchiveData(const uint8_t* package, uint32_t size);
    ~SubstanceArchiveData() override;

    // Drops a reference; the last frees the record and its linked graphs.
    void Release() { ThreadSharedObject::Release(kMemSubstance); }

    const uint8_t* GetPackage() const { return m_Package; }
    uint32_t GetPackageSize() const { return m_PackageSize; }

    // Keeps a copy (alignment 32, label "Substance") of the linked graph
    // under the prototype name. False, with a warning, when the name has one
    // already or the copy cannot be allocated.
    bool SaveLinkedBinaryData(const std::string& name, const void* linked, size_t size);
    bool IsCloneDataAvailable(const std::string& name) const { return m_LinkedGraphs.count(name) != 0; }
    // The stored linked graph; callers check IsCloneDataAvailable first.
    const uint8_t* GetLinkedBinaryData(const std::string& name) const;

    // The link being built on the worker.
    bool m_PushedInCurrentLink = false;
    std::set<std::string> m_PushedNames;

private:
    std::map<std::string, uint8_t*> m_LinkedGraphs;
    uint8_t* m_Package = nullptr;
    uint32_t m_PackageSize = 0;
};
