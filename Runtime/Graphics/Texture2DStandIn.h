#pragma once
// Stand-in for the 2D texture (class 28) until the texture code exists: only
// the type, so that references to textures have their type name
// ("PPtr<Texture2D>") and resolve to null (the class table registers the row
// without a factory, so no texture is ever loaded).
//
// Threads: main thread.

#include "Runtime/BaseClasses/NamedObject.h"

class Texture2D : public NamedObject
{
public:
    static int GetClassIDStatic() { return 28; }
};
