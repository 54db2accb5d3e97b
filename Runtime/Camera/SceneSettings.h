#pragma once
// The per-scene settings the renderer scene reads to build its static part:
// the installed occlusion data and the instance IDs of the renderers baked
// into it (indexed by the occlusion objects' user indices). The player loads
// no such manager, so GetSceneSettingsPtr answers null unless one was set.
//
// Threads: main thread.

#include <vector>

namespace Umbra
{
    class Tome;
}

class SceneSettings
{
public:
    const Umbra::Tome* GetUmbraTome() const { return m_UmbraTome; }

    const Umbra::Tome* m_UmbraTome = nullptr;
    std::vector<int> m_Renderers;  // instance IDs
};

// Null when no scene settings are installed; GetSceneSettings only after a
// non-null answer.
SceneSettings* GetSceneSettingsPtr();
SceneSettings& GetSceneSettings();
// Installs (or, with null, removes) the scene settings; nothing in the player
// installs any.
void SetSceneSettings(SceneSettings* settings);
