#pragma once
// ZuvevEngine.Resources: assets of the build's resource folders, by path
// ('/' or '\' separated, any case).

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Resources : public System::Object
    {
        VU2RID_CLASS(Resources, System::Object)
    public:
        // Any engine object at the path.
        static ZuvevEngine::Object* Load(System::String* path);
        // The first object at the path of the type, or a component of it on a
        // game object there; null when none. A null type raises
        // NullReferenceException "(null)".
        static ZuvevEngine::Object* Load(System::String* path, System::Type* type);

        // Null for null; otherwise a new array of T whose element i is
        // element i of objects cast to T.
        template<class T>
        static Vu2Rid::ArrayOf<T*> ConvertObjects(Vu2Rid::ArrayOf<ZuvevEngine::Object*> objects)
        {
            return Detail::ConvertObjects<T>(objects);
        }
    };
}
