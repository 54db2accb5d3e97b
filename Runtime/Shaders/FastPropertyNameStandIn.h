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
        bool IsBuiltin() const { return index != -1 && Kind() != 0; }
        bool IsBuiltinVector() const { return Kind() == 0x40000000u; }
        bool IsBuiltinMatrix() const { return Kind() == 0x80000000u; }
        bool IsBuiltinTexEnv() const { return index != -1 && Kind() == 0xC0000000u; }
        int BuiltinIndex() const { return index & 0x3FFFFFFF; }

        unsigned Kind() const { return (unsigned)index & 0xC0000000u; }

        friend bool operator==(FastPropertyName a, FastPropertyName b) { return a.index == b.index; }
        friend bool operator!=(FastPropertyName a, FastPropertyName b) { return a.index != b.index; }
    };
}
