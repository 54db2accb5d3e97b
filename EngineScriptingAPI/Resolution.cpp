#include "EngineScriptingAPI/Resolution.h"

#include <cstddef>

#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Graphics/ScreenManager.h"

// The engine's screen manager answers its own Resolution, copied as is.
static_assert(sizeof(ZuvevEngine::Resolution) == sizeof(::Resolution));
static_assert(offsetof(ZuvevEngine::Resolution, m_Width) == offsetof(::Resolution, width) &&
              offsetof(ZuvevEngine::Resolution, m_Height) == offsetof(::Resolution, height) &&
              offsetof(ZuvevEngine::Resolution, m_RefreshRate) == offsetof(::Resolution, refreshRate));

VU2RID_DESCRIBE(ZuvevEngine::Resolution)
{
    VU2RID_FIELD(m_Width);
    VU2RID_FIELD(m_Height);
    VU2RID_FIELD(m_RefreshRate);
    VU2RID_VIRTUAL(ToString);
}

namespace ZuvevEngine
{
    System::String* Resolution::ToString() const { return ZuvevString::Format("{0} x {1} @ {2}Hz", m_Width, m_Height, m_RefreshRate); }
}
