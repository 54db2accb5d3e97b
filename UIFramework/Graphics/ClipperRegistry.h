#pragma once
// ZuvevEngine.UI.IClipper, ClipperRegistry and Clipping: the clippers
// (rectangular masks) registered while enabled, asked once a frame to clip
// their children between the layout and the graphic pass, and the rectangle
// arithmetic they share. Main thread.

#include "EngineScriptingAPI/Math/Rect.h"
#include "UIFramework/Utility/IndexedSet.h"

namespace ZuvevEngine::UI
{
    class RectMask2D;

    class IClipper : public System::Object
    {
        VU2RID_CLASS(IClipper, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void()> PerformClipping{"PerformClipping", 0};
    };

    class ClipperRegistry : public System::Object
    {
        VU2RID_CLASS(ClipperRegistry, System::Object)
    public:
        typedef IndexedSet<System::Object*> ClipperSet;

        static ClipperRegistry* s_Instance;
        ClipperSet* m_Clippers;

        void Ctor();
        static ClipperRegistry* get_instance();
        // PerformClipping of every clipper, in set order (re-reading the count).
        void Cull();
        // Ignores null; a clipper is registered once.
        static void Register(System::Object* c);
        static void Unregister(System::Object* c);
    };

    class Clipping : public System::Object
    {
        VU2RID_CLASS(Clipping, System::Object)
    public:
        typedef System::Collections::Generic::List<RectMask2D*> RectMaskList;

        // The intersection of every mask's canvasRect; (0, 0, 0, 0) and not
        // valid without masks or when it is empty (a width or height of 0 too).
        static Rect FindCullAndClipWorldRect(RectMaskList* rectMaskParents, bool& validRect);
        // (0, 0, 0, 0) when they do not overlap; touching ones give a zero size.
        static Rect RectIntersect(Rect a, Rect b);
    };
}
