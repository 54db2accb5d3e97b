#pragma once
// Tag texts of shader tag blocks (keys and values alike, "LightMode",
// "ShadowCaster", "Queue") as dense integer ids, compared without regard to
// case; the text kept for an id is the first form registered. Ids 0 to 11 are
// fixed: "LIGHTMODE", "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex",
// "VertexLM", "VertexLMRGBM", "true", "QUEUE", "REQUIREOPTIONS",
// "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT".
//
// Threads: not locked; main thread.

namespace shadertag
{
    enum
    {
        kLightMode = 0,
        kShadowCaster = 1,
        kShadowCollector = 2,
        kVertex = 3,
        kVertexLM = 4,
        kVertexLMRGBM = 5,
        kTrue = 6,
        kQueue = 7,
        kRequireOptions = 8,
        kForceNoShadowCasting = 9,
        kIgnoreProjector = 10,
        kShadowSupport = 11,
    };

    // The id of the text, registering it with the next id when new (the table
    // is created first when it does not exist).
    int GetShaderTagID(const char* text);
    // The text of an id; "<unknown tag>" when no text has it.
    const char* GetShaderTagName(int id);

    // Create the table with the fixed ids, and free it (the shader globals'
    // start-up and shutdown call them).
    void Initialize();
    void Cleanup();
}
