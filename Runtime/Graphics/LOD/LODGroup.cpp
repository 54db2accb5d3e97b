#include "Runtime/Graphics/LOD/LODGroup.h"

#include <algorithm>

LODGroup::LODGroup()
    : m_CachedRenderers(kMemRenderer)
{
    for (dynamic_array<int>& level : m_LevelRenderers)
        level = dynamic_array<int>(kMemRenderer);
}

void LODGroup::GetLODGroupIndexAndMask(int rendererInstanceID, uint16_t& index, uint32_t& mask) const
{
    mask = 0;
    const int levels = std::min<int>(std::max(m_LevelCount, 0), kMaximumLODLevels);
    for (int i = 0; i < levels; ++i)
    {
        const dynamic_array<int>& level = m_LevelRenderers[i];
        if (std::find(level.begin(), level.end(), rendererInstanceID) != level.end())
            mask |= 1u << i;
    }
    index = m_LODGroupIndex;
}

void LODGroup::RemoveFromCachedRenderers(Renderer* renderer)
{
    for (size_t i = 0; i < m_CachedRenderers.size(); ++i)
    {
        if (m_CachedRenderers[i] != renderer)
            continue;
        m_CachedRenderers[i] = m_CachedRenderers[m_CachedRenderers.size() - 1];
        m_CachedRenderers.pop_back();
        return;
    }
}
