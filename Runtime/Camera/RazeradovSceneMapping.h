#pragma once
// How a scene's renderers are grouped into realtime GI systems: the renderers
// of each system (consecutive runs, in system order), where each system lies
// in its realtime lightmap atlas, the probe sets and the systems of terrain
// chunks. A plain member of the lightmap settings; the realtime GI runtime
// looks renderers and systems up here. Additively loaded scenes append their
// mapping with every cross-index offset, and are cut out again on unload;
// scene ranges record which systems belong to which scene.
//
// Stored indices come from files: every read checks them and the runs they
// describe, and a mapping that fails is logged ("Corrupt realtime GI scene
// mapping") and left empty, so no lookup or erase reaches past the arrays.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Utilities/Hash128.h"

class BaseRenderer;
class Object;

struct RazeradovRendererInformation
{
    PPtr<Object> renderer;
    Vector4f dynamicLightmapSTInSystem;  // scale (x, y) and offset (z, w) of the object's UVs in its system
    int32_t systemId = 0;
    Hash128 instanceHash;

    DECLARE_SERIALIZE(RazeradovRendererInformation)
};

struct RazeradovSystemInformation
{
    uint32_t rendererIndex = 0;  // the system's first entry of the renderers
    uint32_t rendererSize = 0;
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash;

    DECLARE_SERIALIZE(RazeradovSystemInformation)
};

// One realtime lightmap atlas: the index renderers keep as their realtime lightmap index.
struct RazeradovSystemAtlasInformation
{
    int32_t atlasSize = 0;
    Hash128 atlasHash;
    int32_t firstSystemId = 0;

    DECLARE_SERIALIZE(RazeradovSystemAtlasInformation)
};

// A terrain's chunks: numChunksInX x numChunksInY consecutive systems from
// firstSystemId, row by row.
struct RazeradovTerrainChunksInformation
{
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;

    DECLARE_SERIALIZE(RazeradovTerrainChunksInformation)
};

// A run of entries owned by one scene (not stored).
struct SceneRange
{
    int32_t sceneHandle;
    int32_t firstIndex;
    int32_t count;
};

typedef dynamic_array<SceneRange> SceneRanges;

// The ranges become the single range (handle, 0, count) when count is not 0;
// with count 0 they are left alone.
void InitializeMainSceneRange(int sceneHandle, int count, SceneRanges& ranges);
void AppendSceneRange(int sceneHandle, int firstIndex, int count, SceneRanges& ranges);
// The position of the first range with the handle, or -1.
int FindSceneIndex(const SceneRanges& ranges, int sceneHandle);

// What moves after a scene's share was cut out: every index at or above
// firstIndex moves by shift. (-1, 0) when nothing moved.
struct IndexShift
{
    int firstIndex;
    int shift;
};

class RazeradovSceneMapping
{
public:
    RazeradovSceneMapping();

    // Lookups answer null, 0, -1 or false when nothing matches.
    // The entry of the object with the instance ID (its first, when listed twice).
    const RazeradovRendererInformation* GetRendererInformation(int instanceID) const;
    // The system's first renderer entry; null for an index outside the systems.
    const RazeradovRendererInformation* GetRenderersBegin(int systemIndex) const;
    int GetRenderersSize(int systemIndex) const;
    // The input hash of the renderer's system; the zero hash when unmapped.
    Hash128 GetInputSystemHash(int instanceID) const;
    // Every system's radiosity hash, in system order.
    void GetRadiositySystemHashes(dynamic_array<Hash128>& hashes) const;
    int GetSystemIdFromInputSystemHash(const Hash128& hash) const;
    const RazeradovSystemInformation* GetRazeradovSystemForInputSystemHash(const Hash128& hash) const;
    const RazeradovSystemAtlasInformation* GetSystemAtlas(const RazeradovSystemInformation* system) const;
    const RazeradovSystemAtlasInformation* GetSystemAtlasForInputSystemHash(const Hash128& hash) const;
    // The entry's scale and offset; a statically batched renderer's vertices
    // carry its own realtime scale and offset already, which is taken out.
    static Vector4f GetDynamicLightmapSTInSystem(const BaseRenderer* renderer, const RazeradovRendererInformation& entry);

    bool GetTerrainMainChunkSystemId(int& systemId, int terrainInstanceID, int* numChunksInX, int* numChunksInY) const;
    bool GetTerrainChunkUVST(Vector4f& uvst, int terrainInstanceID, const Hash128& inputSystemHash) const;
    bool GetTerrainNumChunks(int& numChunksInX, int& numChunksInY, const Hash128& inputSystemHash) const;

    // A single load: the whole mapping belongs to the scene.
    void SetSceneHandle(int sceneHandle);
    int FindSceneIndex(int sceneHandle) const { return ::FindSceneIndex(m_SceneRanges, sceneHandle); }
    // An additive load: other's systems, renderers, atlases and terrain
    // records follow this mapping's, their indices offset to match.
    void Append(int sceneHandle, const RazeradovSceneMapping& other);
    // Cuts out the scene of range rangeIndex; answers the shift of the
    // realtime lightmap indices of the renderers that stay.
    IndexShift Erase(int rangeIndex);

    void BuildRemapTables();
    // Empties every array.
    void Clear();
    // Whether every stored index and run fits the arrays.
    bool IsConsistent() const;

    const dynamic_array<RazeradovRendererInformation>& GetRenderers() const { return m_Renderers; }
    const dynamic_array<RazeradovSystemInformation>& GetSystems() const { return m_Systems; }
    const dynamic_array<Hash128>& GetProbesets() const { return m_Probesets; }
    const SceneRanges& GetSceneRanges() const { return m_SceneRanges; }
    const dynamic_array<RazeradovSystemAtlasInformation>& GetSystemAtlases() const { return m_SystemAtlases; }
    const dynamic_array<RazeradovTerrainChunksInformation>& GetTerrainChunks() const { return m_TerrainChunks; }
    bool HasSystems() const { return !m_Systems.empty(); }

    // Writable arrays for tests and the data writer; BuildRemapTables after changing renderers.
    dynamic_array<RazeradovRendererInformation>& GetRenderersForWriting() { return m_Renderers; }
    dynamic_array<RazeradovSystemInformation>& GetSystemsForWriting() { return m_Systems; }
    dynamic_array<RazeradovSystemAtlasInformation>& GetSystemAtlasesForWriting() { return m_SystemAtlases; }
    dynamic_array<RazeradovTerrainChunksInformation>& GetTerrainChunksForWriting() { return m_TerrainChunks; }
    dynamic_array<Hash128>& GetProbesetsForWriting() { return m_Probesets; }

    DECLARE_SERIALIZE(RazeradovSceneMapping)

    struct RemapEntry
    {
        int instanceID;
        int index;
    };

private:
    // The system's first renderer entry when it has one.
    const RazeradovRendererInformation* FirstRendererOf(int systemIndex) const;
    // Read data that fails the checks is dropped.
    void AfterRead();

    dynamic_array<RazeradovRendererInformation> m_Renderers;
    dynamic_array<RazeradovSystemInformation> m_Systems;
    dynamic_array<Hash128> m_Probesets;
    SceneRanges m_SceneRanges;
    dynamic_array<RazeradovSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<RazeradovTerrainChunksInformation> m_TerrainChunks;
    dynamic_array<RemapEntry> m_RendererRemap;  // sorted by instance ID
};

template<class TransferFunction>
void RazeradovRendererInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
    transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
    transfer.Transfer(systemId, "systemId");
    transfer.Transfer(instanceHash, "instanceHash");
}

template<class TransferFunction>
void RazeradovSystemInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(rendererIndex, "rendererIndex");
    transfer.Transfer(rendererSize, "rendererSize");
    transfer.Transfer(atlasIndex, "atlasIndex");
    transfer.Transfer(atlasOffsetX, "atlasOffsetX");
    transfer.Transfer(atlasOffsetY, "atlasOffsetY");
    transfer.Transfer(inputSystemHash, "inputSystemHash");
    transfer.Transfer(radiositySystemHash, "radiositySystemHash");
}

template<class TransferFunction>
void RazeradovSystemAtlasInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(atlasSize, "atlasSize");
    transfer.Transfer(atlasHash, "atlasHash");
    transfer.Transfer(firstSystemId, "firstSystemId");
}

template<class TransferFunction>
void RazeradovTerrainChunksInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstSystemId, "firstSystemId");
    transfer.Transfer(numChunksInX, "numChunksInX");
    transfer.Transfer(numChunksInY, "numChunksInY");
}

template<class TransferFunction>
void RazeradovSceneMapping::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Renderers, "m_Renderers");
    transfer.Transfer(m_Systems, "m_Systems");
    transfer.Transfer(m_Probesets, "m_Probesets");
    transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
    transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
    if (transfer.IsReading())
        AfterRead();
}
