#include "Runtime/Modules/Cursors.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    Cursors::CursorManager* s_CursorManager = nullptr;

    Cursors::CursorManager& GetOrCreateManager()
    {
        if (s_CursorManager == nullptr)
            s_CursorManager = ZUVEV_NEW(Cursors::CursorManager, kMemManager)();
        return *s_CursorManager;
    }
}

namespace Cursors
{
    CursorManager* GetCursorManagerIfExists()
    {
        return s_CursorManager;
    }

    void InitializeCursorsWithTextureID(int32_t textureInstanceID, float hotspotX, float hotspotY)
    {
        CursorManager& manager = GetOrCreateManager();
        if (textureInstanceID == 0)
            return;
        manager.m_DefaultCursor = CursorInfo{0, textureInstanceID, hotspotX, hotspotY};
        manager.m_CurrentCursor = manager.m_DefaultCursor;
        manager.m_Changed = true;
    }

    void CleanupCursors()
    {
        CursorManager* manager = &GetOrCreateManager();
        ZUVEV_DELETE(manager, kMemManager);
        s_CursorManager = nullptr;
    }
}
