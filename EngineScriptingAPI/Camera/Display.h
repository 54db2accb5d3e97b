#pragma once
// ZuvevEngine.Display: the list of the screens the player renders to, which
// the engine rebuilds when the shell reports a change of connected screens,
// and the notification that follows on the next frame. It starts as one
// placeholder display (native handle zero).
//
// Threads: main thread.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine
{
    class Display : public System::Object
    {
        VU2RID_CLASS(Display, System::Object)
    public:
        class DisplaysUpdatedDelegate : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(DisplaysUpdatedDelegate, Vu2Rid::DelegateOf<void()>)
        };

        // The shell's screen; zero for the placeholder.
        void* nativeDisplay;

        // Null until first read, when the placeholder list is made; read them
        // through get_displays and get_main.
        static Vu2Rid::ArrayOf<Display*> displays;
        static Display* _mainDisplay;
        // Listeners in the order combined; null without any.
        static DisplaysUpdatedDelegate* onDisplaysUpdated;

        void Ctor() { nativeDisplay = nullptr; }
        void Ctor(void* handle) { nativeDisplay = handle; }

        // In the shell's order; never empty.
        static Vu2Rid::ArrayOf<Display*> get_displays();
        // The first display of the current list.
        static Display* get_main();

        // Called by the engine with the native handles of the available
        // screens. An empty (or null) list keeps the previous displays: a
        // shell that reports no screen leaves the player drawing where it did.
        static void RecreateDisplayList(Vu2Rid::ArrayOf<void*> nativeDisplays);
        // Called by the engine on the frame after a change; nothing without a listener.
        static void FireDisplaysUpdated();
    };
}
