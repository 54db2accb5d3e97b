#include "Runtime/Camera/RazeradovSceneMapping.h"

#include <algorithm>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Logging/LogAssert.h"

void InitializeMainSceneRange(int sceneHandle, int count, SceneRanges& ranges)
{
    if (count == 0)
        return;
    ranges.clear();
    ranges.push_back(SceneRange{ sceneHandle, 0, count });
}

void AppendSceneRange(int sceneHandle, int firstIndex, int count, SceneRanges& ranges)
{
    ranges.push_back(SceneRange{ sceneHandle, firstIndex, count });
}

int FindSceneIndex(const SceneRanges& ranges, int sceneHandle)
{
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].sceneHandle == sceneHandle)
            return (int)i;
    return -1;
}

RazeradovSceneMapping::RazeradovSceneMapping()
    : m_Renderers(kMemRenderer), m_Systems(kMemRenderer), m_Probesets(kMemRenderer), m_SceneRanges(kMemRenderer),
      m_SystemAtlases(kMemRenderer), m_TerrainChunks(kMemRenderer), m_RendererRemap(kMemRenderer)
{
}

const RazeradovRendererInformation* RazeradovSceneMapping::GetRendererInformation(int instanceID) const
{
    const RemapEntry* begin = m_RendererRemap.begin();
    const RemapEntry* end = m_RendererRemap.end();
    const RemapEntry* found = std::lower_bound(begin, end, instanceID,
                                               [](const RemapEntry& entry, int id) { return entry.instanceID < id; });
    if (found == end || found->instanceID != instanceID)
        return nullptr;
    return &m_Renderers[(size_t)found->index];
}

const RazeradovRendererInformation* RazeradovSceneMapping::GetRenderersBegin(int systemIndex) const
{
    if (systemIndex < 0 || (size_t)systemIndex >= m_Systems.size())
        return nullptr;
    return m_Renderers.begin() + m_Systems[(size_t)systemIndex].rendererIndex;
}

int RazeradovSceneMapping::GetRenderersSize(int systemIndex) const
{
    if (systemIndex < 0 || (size_t)systemIndex >= m_Systems.size())
        return 0;
    return (int)m_Systems[(size_t)systemIndex].rendererSize;
}

const RazeradovRendererInformation* RazeradovSceneMapping::FirstRendererOf(int systemIndex) const
{
    return GetRenderersSize(systemIndex) > 0 ? GetRenderersBegin(systemIndex) : nullptr;
}

Hash128 RazeradovSceneMapping::GetInputSystemHash(int instanceID) const
{
    const RazeradovRendererInformation* entry = GetRendererInformation(instanceID);
    if (entry == nullptr)
        return Hash128();
    return m_Systems[(size_t)entry->systemId].inputSystemHash;
}

void RazeradovSceneMapping::GetRadiositySystemHashes(dynamic_array<Hash128>& hashes) const
{
    hashes.resize_uninitialized(m_Systems.size());
    for (size_t i = 0; i < m_Systems.size(); ++i)
        hashes[i] = m_Systems[i].radiositySystemHash;
}

int RazeradovSceneMapping::GetSystemIdFromInputSystemHash(const Hash128& hash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i].inputSystemHash == hash)
            return (int)i;
    return -1;
}

const RazeradovSystemInformation* RazeradovSceneMapping::GetRazeradovSystemForInputSystemHash(const Hash128& hash) const
{
    const int system = GetSystemIdFromInputSystemHash(hash);
    return system >= 0 ? &m_Systems[(size_t)system] : nullptr;
}

const RazeradovSystemAtlasInformation* RazeradovSceneMapping::GetSystemAtlas(const RazeradovSystemInformation* system) const
{
    if (system == nullptr || system->atlasIndex < 0 || (size_t)system->atlasIndex >= m_SystemAtlases.size())
        return nullptr;
    return &m_SystemAtlases[(size_t)system->atlasIndex];
}

const RazeradovSystemAtlasInformation* RazeradovSceneMapping::GetSystemAtlasForInputSystemHash(const Hash128& hash) const
{
    return GetSystemAtlas(GetRazeradovSystemForInputSystemHash(hash));
}

Vector4f RazeradovSceneMapping::GetDynamicLightmapSTInSystem(const BaseRenderer* renderer, const RazeradovRendererInformation& entry)
{
    const Vector4f& stored = entry.dynamicLightmapSTInSystem;
    if (renderer == nullptr || renderer->GetStaticBatchIndex() == 0)
        return stored;
    const Vector4f& own = renderer->m_LightmapSTDynamic;
    const float inverseX = 1.0F / own.x;
    const float inverseY = 1.0F / own.y;
    return Vector4f(stored.x * inverseX, stored.y * inverseY, stored.z - stored.x * (own.z * inverseX), stored.w - stored.y * (own.w * inverseY));
}

bool RazeradovSceneMapping::GetTerrainMainChunkSystemId(int& systemId, int terrainInstanceID, int* numChunksInX, int* numChunksInY) const
{
    for (const RazeradovTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        const RazeradovRendererInformation* first = FirstRendererOf(terrain.firstSystemId);
        if (first == nullptr || first->renderer.GetInstanceID() != terrainInstanceID)
            continue;
        systemId = terrain.firstSystemId;
        if (numChunksInX != nullptr)
            *numChunksInX = terrain.numChunksInX;
        if (numChunksInY != nullptr)
            *numChunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

bool RazeradovSceneMapping::GetTerrainChunkUVST(Vector4f& uvst, int terrainInstanceID, const Hash128& inputSystemHash) const
{
    for (const RazeradovTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        const RazeradovRendererInformation* first = FirstRendererOf(terrain.firstSystemId);
        if (first == nullptr || first->renderer.GetInstanceID() != terrainInstanceID)
            continue;
        const int nx = terrain.numChunksInX;
        const int ny = terrain.numChunksInY;
        if ((int64_t)nx * ny < 1)
            continue;
        const int chunks = nx * ny;
        for (int j = 0; j < chunks; ++j)
        {
            if (m_Systems[(size_t)(terrain.firstSystemId + j)].inputSystemHash != inputSystemHash)
                continue;
            const float scaleX = 1.0F / (float)nx;
            const float scaleY = 1.0F / (float)ny;
            uvst = Vector4f(scaleX, scaleY, (float)(j % nx) * scaleX, (float)(j / nx) * scaleY);
            return true;
        }
    }
    return false;
}

bool RazeradovSceneMapping::GetTerrainNumChunks(int& numChunksInX, int& numChunksInY, const Hash128& inputSystemHash) const
{
    for (const RazeradovTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        if (terrain.firstSystemId < 0 || (size_t)terrain.firstSystemId >= m_Systems.size() ||
            m_Systems[(size_t)terrain.firstSystemId].inputSystemHash != inputSystemHash)
            continue;
        numChunksInX = terrain.numChunksInX;
        numChunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

void RazeradovSceneMapping::SetSceneHandle(int sceneHandle)
{
    m_SceneRanges.clear();
    if (!m_Systems.empty())
        m_SceneRanges.push_back(SceneRange{ sceneHandle, 0, (int32_t)m_Systems.size() });
}

void RazeradovSceneMapping::Append(int sceneHandle, const RazeradovSceneMapping& other)
{
    const size_t renderers = m_Renderers.size();
    const size_t systems = m_Systems.size();
    const size_t atlases = m_SystemAtlases.size();
    const size_t terrains = m_TerrainChunks.size();
    AppendSceneRange(sceneHandle, (int)systems, (int)other.m_Systems.size(), m_SceneRanges);
    m_Renderers.insert(m_Renderers.end(), other.m_Renderers.begin(), other.m_Renderers.end());
    m_Systems.insert(m_Systems.end(), other.m_Systems.begin(), other.m_Systems.end());
    m_SystemAtlases.insert(m_SystemAtlases.end(), other.m_SystemAtlases.begin(), other.m_SystemAtlases.end());
    m_TerrainChunks.insert(m_TerrainChunks.end(), other.m_TerrainChunks.begin(), other.m_TerrainChunks.end());
    for (size_t i = renderers; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId += (int32_t)systems;
    for (size_t i = systems; i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex += (uint32_t)renderers;
        m_Systems[i].atlasIndex += (int32_t)atlases;
    }
    for (size_t i = atlases; i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId += (int32_t)systems;
    for (size_t i = terrains; i < m_TerrainChunks.size(); ++i)
        m_TerrainChunks[i].firstSystemId += (int32_t)systems;
    BuildRemapTables();
}

IndexShift RazeradovSceneMapping::Erase(int rangeIndex)
{
    if (rangeIndex < 0 || (size_t)rangeIndex >= m_SceneRanges.size())
        return IndexShift{ -1, 0 };
    const SceneRange range = m_SceneRanges[(size_t)rangeIndex];
    const bool wasLast = (size_t)rangeIndex + 1 == m_SceneRanges.size();
    const int n = range.count;
    const size_t s0 = (size_t)range.firstIndex;
    const size_t s1 = s0 + (size_t)n;
    const RazeradovSystemInformation& firstSystem = m_Systems[s0];
    const RazeradovSystemInformation& lastSystem = m_Systems[s1 - 1];
    const size_t r0 = firstSystem.rendererIndex;
    const size_t r1 = (size_t)lastSystem.rendererIndex + lastSystem.rendererSize;
    const size_t a0 = (size_t)firstSystem.atlasIndex;
    const size_t a1 = (size_t)lastSystem.atlasIndex + 1;

    m_Renderers.erase(m_Renderers.begin() + r0, m_Renderers.begin() + r1);
    m_Systems.erase(m_Systems.begin() + s0, m_Systems.begin() + s1);
    m_SceneRanges.erase(m_SceneRanges.begin() + rangeIndex);
    m_SystemAtlases.erase(m_SystemAtlases.begin() + a0, m_SystemAtlases.begin() + a1);

    for (size_t i = r0; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId -= n;
    for (size_t i = s0; i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex -= (uint32_t)(r1 - r0);
        m_Systems[i].atlasIndex -= (int32_t)(a1 - a0);
    }
    for (size_t i = (size_t)rangeIndex; i < m_SceneRanges.size(); ++i)
        m_SceneRanges[i].firstIndex -= n;
    for (size_t i = a0; i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId -= n;
    for (size_t i = 0; i < m_TerrainChunks.size();)
    {
        RazeradovTerrainChunksInformation& terrain = m_TerrainChunks[i];
        if (terrain.firstSystemId >= (int)s0 && terrain.firstSystemId < (int)s1)
        {
            m_TerrainChunks.erase(m_TerrainChunks.begin() + i);
            continue;
        }
        if (terrain.firstSystemId >= (int)s1)
            terrain.firstSystemId -= n;
        ++i;
    }
    BuildRemapTables();
    if (wasLast)
        return IndexShift{ -1, 0 };
    return IndexShift{ (int)a1, -(int)(a1 - a0) };
}

void RazeradovSceneMapping::BuildRemapTables()
{
    m_RendererRemap.resize_uninitialized(m_Renderers.size());
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererRemap[i] = RemapEntry{ m_Renderers[i].renderer.GetInstanceID(), (int)i };
    std::stable_sort(m_RendererRemap.begin(), m_RendererRemap.end(),
                     [](const RemapEntry& a, const RemapEntry& b) { return a.instanceID < b.instanceID; });
    RemapEntry* last = std::unique(m_RendererRemap.begin(), m_RendererRemap.end(),
                                   [](const RemapEntry& a, const RemapEntry& b) { return a.instanceID == b.instanceID; });
    m_RendererRemap.resize_uninitialized((size_t)(last - m_RendererRemap.begin()));
}

void RazeradovSceneMapping::Clear()
{
    m_Renderers.clear();
    m_Systems.clear();
    m_Probesets.clear();
    m_SceneRanges.clear();
    m_SystemAtlases.clear();
    m_TerrainChunks.clear();
    m_RendererRemap.clear();
}

bool RazeradovSceneMapping::IsConsistent() const
{
    const int64_t renderers = (int64_t)m_Renderers.size();
    const int64_t systems = (int64_t)m_Systems.size();
    const int64_t atlases = (int64_t)m_SystemAtlases.size();
    // The systems' renderer runs follow each other, and their atlases never go back.
    int64_t nextRenderer = 0;
    int64_t lastAtlas = 0;
    for (const RazeradovSystemInformation& system : m_Systems)
    {
        if ((int64_t)system.rendererIndex != nextRenderer)
            return false;
        nextRenderer += system.rendererSize;
        if (nextRenderer > renderers)
            return false;
        if (system.atlasIndex < lastAtlas || system.atlasIndex >= atlases)
            return false;
        lastAtlas = system.atlasIndex;
    }
    for (const RazeradovRendererInformation& renderer : m_Renderers)
        if (renderer.systemId < 0 || renderer.systemId >= systems)
            return false;
    for (const RazeradovSystemAtlasInformation& atlas : m_SystemAtlases)
        if (atlas.firstSystemId < 0 || atlas.firstSystemId >= systems)
            return false;
    for (const RazeradovTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        if (terrain.firstSystemId < 0 || terrain.firstSystemId >= systems || terrain.numChunksInX < 0 || terrain.numChunksInY < 0)
            return false;
        if (terrain.firstSystemId + (int64_t)terrain.numChunksInX * terrain.numChunksInY > systems)
            return false;
    }
    return true;
}

void RazeradovSceneMapping::AfterRead()
{
    m_SceneRanges.clear();
    if (!IsConsistent())
    {
        ErrorString("Corrupt realtime GI scene mapping");
        Clear();
    }
    BuildRemapTables();
}
