#pragma once
// The cursor manager: holds the default cursor that player settings supply.
// This platform has no desktop cursor, so nothing reads the changed flag or
// the cursor map. Main thread only.

#include <cstdint>

#include "Runtime/Containers/vector_map.h"

namespace Cursors
{
    struct CursorInfo
    {
        int32_t type;
        int32_t textureInstanceID;
        float hotspotX;
        float hotspotY;
    };

    class CursorManager
    {
    public:
        CursorInfo m_DefaultCursor = {};
        CursorInfo m_CurrentCursor = {};
        bool m_Changed = false;
        vector_map<int32_t, CursorInfo> m_Cursors;
    };

    // The manager, or null before the first InitializeCursors and after CleanupCursors.
    CursorManager* GetCursorManagerIfExists();

    // Creates the manager if needed; a texture (instance ID not 0) becomes the
    // default and the current cursor and sets the changed flag.
    void InitializeCursorsWithTextureID(int32_t textureInstanceID, float hotspotX, float hotspotY);

    // Called by player settings when they are initialised or loaded; texture may be null.
    template<typename Texture>
    void InitializeCursors(Texture* texture, float hotspotX, float hotspotY)
    {
        InitializeCursorsWithTextureID(texture != nullptr ? texture->GetInstanceID() : 0, hotspotX, hotspotY);
    }

    // Destroys the cursor map and the manager, leaving none.
    void CleanupCursors();
}
