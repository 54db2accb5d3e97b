#pragma once
// Stand-in for the shader property names until the shader code exists: a
// property name turned once into its integer ID. A built-in vector, matrix or
// texture environment gets its built-in index with the top two bits saying the
// kind (01 vector, 10 matrix, 11 texture environment); any other name is
// interned into a process-wide table, IDs dense from 0 in the order names are
// first seen. -1 is no name.
//
// Threads: any; the table is guarded by one mutex. The built-in lookups are
// built by the first Init (the shader start-up's).

namespace DadedoRoz
{
    struct FastPropertyName
    {
        int index = -1;

        FastPropertyName() = default;
        explicit FastPropertyName(int id) : index(id) {}
        explicit FastPropertyName(const char* name) { Init(name); }

        // The same text always gives the same ID.
        void Init(const char* name);
        // The text; "" for an ID that names nothing.
        const char* GetName() const;
        bool IsValid() const { return index != -1; }
        bool IsBuiltin() const { return index != -1 && (index & 0xC0000000) != 0; }
        bool IsBuiltinVector() const { return (index & 0xC0000000) == 0x40000000; }
        bool IsBuiltinMatrix() const { return (index & 0xC0000000) == (int)0x80000000; }
        bool IsBuiltinTexEnv() const { return index != -1 && (index & 0xC0000000) == (int)0xC0000000; }
        int BuiltinIndex() const { return index & 0x3FFFFFFF; }

        friend bool operator==(FastPropertyName a, FastPropertyName b) { return a.index == b.index; }
        friend bool operator!=(FastPropertyName a, FastPropertyName b) { return a.index != b.index; }
    };
}
