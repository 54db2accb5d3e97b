#include "EngineScriptingAPI/Device/SystemClock.h"

VU2RID_DESCRIBE(ZuvevEngine::SystemClock)
{
    VU2RID_STATIC_FIELD(epoch);
    VU2RID_METHOD(get_now);
}

namespace ZuvevEngine
{
    // Constant: the value is in place before any script code runs.
    System::DateTime SystemClock::epoch{static_cast<uint64_t>(621355968000000000) | (static_cast<uint64_t>(System::DateTimeKind::Utc) << 62)};
}
