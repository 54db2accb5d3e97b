#pragma once
// The sharing kit's script class: shareItems hands texts (the game passes a
// picture file's absolute path and a message) to the system share sheet.
// Each call is journaled (kit "SharingBinding"). Over Platform/ShareSheet.
//
// Main thread.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

class SharingBinding : public System::Object
{
    VU2RID_CLASS(SharingBinding, System::Object)
public:
    static constexpr const char* kKitName = "SharingBinding";

    // A null array shares nothing; null elements share as "".
    static void shareItems(Vu2Rid::ArrayOf<System::String*> items);
};
