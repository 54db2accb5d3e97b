#pragma once
// Shader keywords ("DIRECTIONAL", "SHADOWS_SCREEN", "FOG_EXP2") as bit
// indices 0 to 127 of a ShaderKeywordSet. Keywords are case-sensitive; the
// index of a new one is the number registered before it, and the 31 built-in
// ones come first in a fixed order ("SPOT" 0 ... "SHADOWS_DEPTH" 6,
// "SHADOWS_SCREEN" 7, "SHADOWS_CUBE" 8, "SHADOWS_NATIVE" 11 ...
// "LOD_FADE_CROSSFADE" 30). Beyond 128 keywords a new text logs an error once
// and answers 127.
//
// Threads: not locked; main thread.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// A set of keywords as two words: keyword i is bit i % 64 of word i / 64.
class ShaderKeywordSet
{
public:
    void Enable(int index) { m_Bits[index >> 6] |= Bit(index); }
    void Disable(int index) { m_Bits[index >> 6] &= ~Bit(index); }
    bool IsEnabled(int index) const { return (m_Bits[index >> 6] & Bit(index)) != 0; }
    void Reset() { m_Bits[0] = m_Bits[1] = 0; }
    // Enables every keyword the other set has.
    void Add(const ShaderKeywordSet& other) { m_Bits[0] |= other.m_Bits[0]; m_Bits[1] |= other.m_Bits[1]; }
    int CountEnabled() const { return std::popcount(m_Bits[0]) + std::popcount(m_Bits[1]); }
    uint64_t GetWord(int word) const { return m_Bits[word]; }

    friend bool operator==(const ShaderKeywordSet& a, const ShaderKeywordSet& b) { return a.m_Bits[0] == b.m_Bits[0] && a.m_Bits[1] == b.m_Bits[1]; }
    friend bool operator!=(const ShaderKeywordSet& a, const ShaderKeywordSet& b) { return !(a == b); }

private:
    static uint64_t Bit(int index) { return uint64_t(1) << (index & 63); }
    uint64_t m_Bits[2] = { 0, 0 };
};

namespace keywords
{
    enum { kMaxShaderKeywords = 128 };

    // The index of the keyword, registering it when new (the table is created
    // first when it does not exist).
    int Create(const char* text);
    // The keyword of an index; "" when none has it.
    const char* GetKeywordName(int index);

    // Clears the set, then enables every keyword of the text; only single
    // spaces separate, and empty pieces are skipped.
    void StringToKeywordSet(const std::string& text, ShaderKeywordSet& set);
    // The names of the enabled keywords, sorted byte-wise.
    void KeywordSetToKeywordNames(const ShaderKeywordSet& set, std::vector<std::string>& names);
    // Those names joined by single spaces ("" for the empty set): the form
    // materials store.
    void KeywordSetToString(const ShaderKeywordSet& set, std::string& text);

    // Create the table with the built-in keywords, and free it (the shader
    // globals' start-up and shutdown call them).
    void Initialize();
    void Cleanup();
}
