#pragma once
// ZuvevEngine.GUILayoutUtility: rectangles for automatically laid-out
// controls. The layout event records each control as an entry in a tree of
// groups; at its end the four passes measure and place the tree; every later
// event of the frame makes the same calls, which walk the tree in order and
// answer the stored rectangles (a used event answers (0, 0, 1, 1) and
// records new empty groups). One tree per owner (a behaviour, by instance
// ID) and one per window (by window ID), kept for the run. Areas and windows
// are laid out from their own rectangles.

#include <cstdint>

#include "EngineScriptingAPI/Math/Rect.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"

namespace ZuvevEngine
{
    class GenericStack;
    class GUIContent;
    class GUILayoutGroup;
    class GUILayoutOption;
    class GUIStyle;

    // One owner's or window's recorded tree: its root, the open groups (the
    // root at the bottom) and the free-floating areas begun in it.
    class LayoutCache : public System::Object
    {
        VU2RID_CLASS(LayoutCache, System::Object)
    public:
        void Ctor();

        GUILayoutGroup* topLevel;
        GenericStack* layoutGroups;
        GUILayoutGroup* windows;
    };

    class GUILayoutUtility : public System::Object
    {
        VU2RID_CLASS(GUILayoutUtility, System::Object)
    public:
        // The cache of the ID, made on first use, copied into current.
        static LayoutCache* SelectIDList(int32_t instanceID, bool isWindow);
        // The start of an owner's pass and of a window's layout event: a
        // layout event records a fresh tree, others replay the last one.
        static void Begin(int32_t instanceID);
        static void BeginWindow(int32_t windowID, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options);
        // The passes over current's tree at the end of a layout event: the
        // main flow within the screen (a window's root from the window's rectangle),
        // then the free-floating areas.
        static void Layout();
        static void LayoutFromEditorWindow();
        static void LayoutFreeGroup(GUILayoutGroup* toplevel);
        static void LayoutSingleGroup(GUILayoutGroup* group);

        static GUILayoutGroup* BeginLayoutGroup(GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options, System::Type* layoutType);
        static void EndLayoutGroup();
        static GUILayoutGroup* BeginLayoutArea(GUIStyle* style, System::Type* layoutType);
        static Rect GetRect(GUIContent* content, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options);
        static Rect DoGetRect(GUIContent* content, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options);
        // The argument error for a type that is no GUILayoutGroup.
        static GUILayoutGroup* CreateGUILayoutGroupInstanceOfType(System::Type* layoutType);
        static Rect Internal_GetWindowRect(int32_t windowID);
        static void Internal_MoveWindow(int32_t windowID, Rect rect);
        // Entries of this style are spaces.
        static GUIStyle* get_spaceStyle();

        static System::Collections::Generic::Dictionary<int32_t, LayoutCache*>* s_StoredLayouts;
        static System::Collections::Generic::Dictionary<int32_t, LayoutCache*>* s_StoredWindows;
        static LayoutCache* current;
        static GUIStyle* s_SpaceStyle;

    private:
        static LayoutCache* Current();
    };

    void RegisterGUILayoutUtilityClasses(Vu2RidImage* image, const char* nameSpace);
}
