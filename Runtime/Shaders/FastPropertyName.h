#pragma once
// Shader property names as one 32-bit word each. A name the graphics device
// knows as a built-in parameter carries its kind in the top two bits (01
// vector, 10 matrix, 11 texture environment) and its built-in index below;
// every other name gets the next free index of the process-wide name table.
// -1 is no name. Words are never taken back, so one stays valid for the run;
// plain indices follow the order of interning and are never stored in files.
//
// Names interned by static initializers, before the tables exist, are queued
// and read -1 until the runtime initializer (CommonPropertyNames) interns them.
//
// Threads: not locked. Interning runs on the main thread, or on the render
// thread while the main thread waits for it.

#include <cstdint>

namespace DadedoRoz
{
    struct FastPropertyName
    {
        int index = -1;

        FastPropertyName() = default;
        explicit FastPropertyName(int id) : index(id) {}
        explicit FastPropertyName(const char* name) { Init(name); }

        // Interns the text; the object must be -1 before. Before the tables
        // exist the text is queued and must stay valid until they do.
        void Init(const char* name);
        // Sets the word of the interned name whose 28-bit hash is this one
        // (the last match in byte order), or -1 when none has it.
        void InitBy28BitHash(uint32_t hash);
        // The text; "<noninit>" for -1 and for an index that names nothing.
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
        friend bool operator<(FastPropertyName a, FastPropertyName b) { return a.index < b.index; }
    };

    // The word of the text, interning it when new. The tables must exist.
    int GetFastPropertyIndexByName(const char* name);

    // The CRC-32 of the text's bytes masked to 28 bits: what animation
    // bindings of material properties store in place of the text.
    uint32_t GenerateFastPropertyName28BitHash(const char* name);

    // The name tables' runtime initializer and cleanup (registered with the
    // start-up registry; public for tests).
    namespace CommonPropertyNames
    {
        void StaticInitialize();
        void StaticCleanup();
    }
}
