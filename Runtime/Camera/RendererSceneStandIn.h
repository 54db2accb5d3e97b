#pragma once
// Stand-in for the renderer scene of the camera subsystem: nothing becomes
// invisible and no intermediate renderers exist, so both operations do nothing.
//
// Threads: main thread.

namespace Zuvev
{
    class RendererScene
    {
    public:
        void NotifyInvisible() {}
        void ClearIntermediateRenderers() {}
    };

    inline RendererScene& GetRendererScene()
    {
        static RendererScene scene;
        return scene;
    }
}
