#pragma once
// ServiceKits.KitJournal: the script side of the platform kits' shared
// journal (Platform/KitJournal). Every kit class writes each call it
// receives here: the kit's name, the call and its arguments as text.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ServiceKits
{
    class KitJournal : public System::Object
    {
        VU2RID_CLASS(KitJournal, System::Object)
    public:
        static void Write(System::String* kit, System::String* call, System::String* arguments);
        // The same from UTF-8 texts.
        static void Write(const char* kit, const char* call, System::String* arguments);
    };
}
