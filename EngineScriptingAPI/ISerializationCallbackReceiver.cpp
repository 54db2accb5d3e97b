#include "EngineScriptingAPI/ISerializationCallbackReceiver.h"

VU2RID_DESCRIBE(ZuvevEngine::ISerializationCallbackReceiver)
{
    c.Abstract(OnBeforeSerialize);
    c.Abstract(OnAfterDeserialize);
}
