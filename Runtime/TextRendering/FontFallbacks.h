#pragma once
// The families a dynamic font tries, in order, when none of its own names
// has a character: seven fixed names, the platform's fallback list, then
// "LastResort". Filled on first use; the font class's initialisation creates
// the table and its cleanup frees it.
//
// Threads: main thread.

#include <string>
#include <vector>

namespace TextRenderingPrivate
{
    const std::vector<std::string>& GetFallbacks();
}

namespace GetFontsManager
{
    void StaticInitialize();
    void StaticDestroy();
}
