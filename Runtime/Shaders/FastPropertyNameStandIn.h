#pragma once
// Stand-in for the shader property names until the shader code exists: a
// property name interned once into a process-wide table and held as its
// integer ID, and ScriptingStringToProperty, the ID of a script's string.
// IDs are dense from 0 in the order names are first seen; -1 is no name.
//
// Threads: any; the table is guarded by one mutex.

#include "Runtime/Scripting/Backend/ICallString.h"

namespace DadedoRoz
{
    struct FastPropertyName
    {
        int index = -1;

        FastPropertyName() = default;
        explicit FastPropertyName(int id) : index(id) {}
        explicit FastPropertyName(const char* name) { Init(name); }

        // Interns the name (the same text always gives the same ID).
        void Init(const char* name);
        // The interned text; "" for an ID that names nothing.
        const char* GetName() const;
        bool IsValid() const { return index >= 0; }

        friend bool operator==(FastPropertyName a, FastPropertyName b) { return a.index == b.index; }
        friend bool operator!=(FastPropertyName a, FastPropertyName b) { return a.index != b.index; }
    };
}

// -1 for a null string, else the ID of its UTF-8 text.
int ScriptingStringToProperty(ICallString name);
