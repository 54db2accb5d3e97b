#pragma once
// The counted records procedural materials share across the main thread and
// the procedural worker. SubstanceArchiveData: a package's bytes (a copy, so
// that it outlives a reload of its asset) and the linked graphs kept for
// clones, one per prototype name.
//
// Threads: references are taken and dropped on any thread (atomic count);
// the pushed flag, the pushed names and the linked graphs are touched only by
// the worker while it links, the bytes are never changed after creation.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Runtime/Utilities/ThreadSharedObject.h"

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
