#include "EngineScriptingAPI/IMGUI/GUILayoutUtility.h"

#include <string>

#include "EngineScriptingAPI/Attributes/GenericStack.h"
#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutGroup.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutOption.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Screen.h"
#include "Runtime/Math/Rect.h"

VU2RID_DESCRIBE(ZuvevEngine::LayoutCache)
{
    c.Constructor<&Self::Ctor>();
    VU2RID_FIELD(topLevel);
    VU2RID_FIELD(layoutGroups);
    VU2RID_FIELD(windows);
}

VU2RID_DESCRIBE(ZuvevEngine::GUILayoutUtility)
{
    c.template StaticField<&Self::s_StoredLayouts>("s_StoredLayouts", kVu2RidFieldPrivate);
    c.template StaticField<&Self::s_StoredWindows>("s_StoredWindows", kVu2RidFieldPrivate);
    c.template StaticField<&Self::current>("current", kVu2RidFieldPrivate);
    c.template StaticField<&Self::s_SpaceStyle>("s_SpaceStyle", kVu2RidFieldPrivate);
    VU2RID_METHOD(SelectIDList);
    VU2RID_METHOD(Begin);
    VU2RID_METHOD(BeginWindow);
    VU2RID_METHOD(Layout);
    VU2RID_METHOD(LayoutFromEditorWindow);
    VU2RID_METHOD(LayoutFreeGroup);
    VU2RID_METHOD(LayoutSingleGroup);
    VU2RID_METHOD(BeginLayoutGroup);
    VU2RID_METHOD(EndLayoutGroup);
    VU2RID_METHOD(BeginLayoutArea);
    VU2RID_METHOD(GetRect);
    VU2RID_METHOD(DoGetRect);
    VU2RID_METHOD(CreateGUILayoutGroupInstanceOfType);
    VU2RID_METHOD(Internal_GetWindowRect);
    VU2RID_METHOD(Internal_MoveWindow);
    VU2RID_METHOD(get_spaceStyle);
}

namespace ZuvevEngine
{
    System::Collections::Generic::Dictionary<int32_t, LayoutCache*>* GUILayoutUtility::s_StoredLayouts = nullptr;
    System::Collections::Generic::Dictionary<int32_t, LayoutCache*>* GUILayoutUtility::s_StoredWindows = nullptr;
    LayoutCache* GUILayoutUtility::current = nullptr;
    GUIStyle* GUILayoutUtility::s_SpaceStyle = nullptr;

    namespace
    {
        typedef System::Collections::Generic::Dictionary<int32_t, LayoutCache*> CacheTable;

        const Rect kDummyRect(0.0F, 0.0F, 1.0F, 1.0F);

        CacheTable* Table(CacheTable*& table)
        {
            if (table == nullptr)
                table = Vu2Rid::New<CacheTable>();
            return table;
        }

        System::Type* PlainGroupType() { return Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<GUILayoutGroup>()); }

        GUILayoutGroup* Top(LayoutCache* cache) { return static_cast<GUILayoutGroup*>(cache->layoutGroups->Peek()); }
    }

    void LayoutCache::Ctor()
    {
        topLevel = Vu2Rid::New<GUILayoutGroup>();
        layoutGroups = Vu2Rid::New<GenericStack>();
        layoutGroups->Push(topLevel);
        windows = Vu2Rid::New<GUILayoutGroup>();
    }

    LayoutCache* GUILayoutUtility::Current()
    {
        if (current == nullptr)
            current = Vu2Rid::New<LayoutCache>();
        return current;
    }

    LayoutCache* GUILayoutUtility::SelectIDList(int32_t instanceID, bool isWindow)
    {
        CacheTable* table = Table(isWindow ? s_StoredWindows : s_StoredLayouts);
        LayoutCache* cache = nullptr;
        if (!table->TryGetValue(instanceID, cache) || cache == nullptr)
        {
            cache = Vu2Rid::New<LayoutCache>();
            table->set_Item(instanceID, cache);
        }
        LayoutCache* selected = Current();
        selected->topLevel = cache->topLevel;
        selected->layoutGroups = cache->layoutGroups;
        selected->windows = cache->windows;
        return cache;
    }

    namespace
    {
        // A layout event's fresh tree for the cache selected into current.
        GUILayoutGroup* StartTree(LayoutCache* cache, LayoutCache* selected)
        {
            GUILayoutGroup* root = Vu2Rid::New<GUILayoutGroup>();
            cache->topLevel = selected->topLevel = root;
            selected->layoutGroups->Clear();
            selected->layoutGroups->Push(root);
            cache->windows = selected->windows = Vu2Rid::New<GUILayoutGroup>();
            return root;
        }
    }

    void GUILayoutUtility::Begin(int32_t instanceID)
    {
        LayoutCache* cache = SelectIDList(instanceID, false);
        if (Event::get_current()->get_type() == EventType::Layout)
            StartTree(cache, Current());
    }

    void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options)
    {
        LayoutCache* cache = SelectIDList(windowID, true);
        if (Event::get_current()->get_type() != EventType::Layout)
            return;
        GUILayoutGroup* root = StartTree(cache, Current());
        root->set_style(style);
        root->windowId = windowID;
        if (options)
            root->ApplyOptions(options);
    }

    void GUILayoutUtility::Layout()
    {
        GUILayoutGroup* root = Current()->topLevel;
        if (root->windowId == -1)
        {
            const float pixelsPerPoint = GUIUtility::get_pixelsPerPoint();
            root->CalcWidth();
            root->SetHorizontal(0.0F, Mathf::Min((float)Screen::get_width() / pixelsPerPoint, root->maxWidth));
            root->CalcHeight();
            root->SetVertical(0.0F, Mathf::Min((float)Screen::get_height() / pixelsPerPoint, root->maxHeight));
        }
        else
            LayoutSingleGroup(root);
        LayoutFreeGroup(Current()->windows);
    }

    void GUILayoutUtility::LayoutFromEditorWindow()
    {
        GUILayoutGroup* root = Current()->topLevel;
        const float pixelsPerPoint = GUIUtility::get_pixelsPerPoint();
        root->CalcWidth();
        root->SetHorizontal(0.0F, (float)Screen::get_width() / pixelsPerPoint);
        root->CalcHeight();
        root->SetVertical(0.0F, (float)Screen::get_height() / pixelsPerPoint);
        LayoutFreeGroup(Current()->windows);
    }

    void GUILayoutUtility::LayoutFreeGroup(GUILayoutGroup* toplevel)
    {
        for (int32_t i = 0; i < toplevel->entries->get_Count(); ++i)
            LayoutSingleGroup(Vu2Rid::Cast<GUILayoutGroup>(toplevel->entries->get_Item(i)));
        toplevel->ResetCursor();
    }

    void GUILayoutUtility::LayoutSingleGroup(GUILayoutGroup* group)
    {
        if (!group->isWindow)
        {
            const float minWidth = group->minWidth;
            const float maxWidth = group->maxWidth;
            group->CalcWidth();
            group->SetHorizontal(group->rect.x, Mathf::Clamp(group->maxWidth, minWidth, maxWidth));
            const float minHeight = group->minHeight;
            const float maxHeight = group->maxHeight;
            group->CalcHeight();
            group->SetVertical(group->rect.y, Mathf::Clamp(group->maxHeight, minHeight, maxHeight));
            return;
        }
        group->CalcWidth();
        const Rect window = Internal_GetWindowRect(group->windowId);
        group->SetHorizontal(window.x, Mathf::Clamp(window.width, group->minWidth, group->maxWidth));
        group->CalcHeight();
        group->SetVertical(window.y, Mathf::Clamp(window.height, group->minHeight, group->maxHeight));
        Internal_MoveWindow(group->windowId, group->rect);
    }

    GUILayoutGroup* GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(System::Type* layoutType)
    {
        if (layoutType == nullptr || !PlainGroupType()->IsAssignableFrom(layoutType))
            Vu2Rid::RaiseException("System", "ArgumentException", "Type to create must derive from GUILayoutGroup");
        return static_cast<GUILayoutGroup*>(System::Activator::CreateInstance(layoutType));
    }

    namespace
    {
        // A group of the type recorded (layout and used events) or taken
        // back in order from the parent (other events), then opened.
        GUILayoutGroup* OpenGroup(GUILayoutGroup* parent, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options, System::Type* layoutType)
        {
            GUILayoutGroup* group = nullptr;
            const EventType type = Event::get_current()->get_type();
            if (type == EventType::Layout || type == EventType::Used)
            {
                group = GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(layoutType);
                group->set_style(style);
                if (options)
                    group->ApplyOptions(options);
                parent->Add(group);
            }
            else
            {
                group = Vu2Rid::As<GUILayoutGroup>(parent->GetNext());
                if (group == nullptr)
                {
                    const std::string message = "GUILayout: the layout event recorded a control where this " +
                                                std::to_string((int)type) + " event begins a group";
                    Vu2Rid::RaiseException("System", "ArgumentException", message.c_str());
                }
                group->ResetCursor();
            }
            LayoutCache* current = GUILayoutUtility::current;
            current->layoutGroups->Push(group);
            current->topLevel = group;
            return group;
        }
    }

    GUILayoutGroup* GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options, System::Type* layoutType)
    {
        return OpenGroup(Current()->topLevel, style, options, layoutType);
    }

    GUILayoutGroup* GUILayoutUtility::BeginLayoutArea(GUIStyle* style, System::Type* layoutType)
    {
        return OpenGroup(Current()->windows, style, Vu2Rid::ArrayOf<GUILayoutOption*>(), layoutType);
    }

    void GUILayoutUtility::EndLayoutGroup()
    {
        LayoutCache* selected = Current();
        selected->layoutGroups->Pop();
        selected->topLevel = Top(selected);
    }

    Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options)
    {
        return DoGetRect(content, style, options);
    }

    Rect GUILayoutUtility::DoGetRect(GUIContent* content, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options)
    {
        GUIUtility::CheckOnGUI();
        const EventType type = Event::get_current()->get_type();
        if (type == EventType::Layout)
        {
            if (style == nullptr)
                Vu2Rid::RaiseNullReference();
            if (style->get_isHeightDependantOnWidth())
                Current()->topLevel->Add(Vu2Rid::New<GUIWordWrapSizer>(style, content, options));
            else
            {
                Vector2 constraints(0.0F, 0.0F);
                for (uintptr_t i = 0; i < options.Length(); ++i)
                {
                    GUILayoutOption* option = options[i];
                    if (option == nullptr)
                        Vu2Rid::RaiseNullReference();
                    if (option->type == GUILayoutOption::maxWidth)
                        constraints.x = option->FloatValue();
                    else if (option->type == GUILayoutOption::maxHeight)
                        constraints.y = option->FloatValue();
                }
                const Vector2 size = style->CalcSizeWithConstraints(content, constraints);
                Current()->topLevel->Add(Vu2Rid::New<GUILayoutEntry>(size.x, size.x, size.y, size.y, style, options));
            }
            return kDummyRect;
        }
        if (type == EventType::Used)
            return kDummyRect;
        return Current()->topLevel->GetNext()->rect;
    }

    Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
    {
        Rect result;
        ZUVEV_INTERNAL_CALL(void (*)(int, Rectf*), "ZuvevEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect(System.Int32,ZuvevEngine.Rect&)")(
            windowID, reinterpret_cast<Rectf*>(&result));
        return result;
    }

    void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect rect)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int, const Rectf*), "ZuvevEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,ZuvevEngine.Rect&)")(
            windowID, reinterpret_cast<const Rectf*>(&rect));
    }

    GUIStyle* GUILayoutUtility::get_spaceStyle()
    {
        if (s_SpaceStyle == nullptr)
            s_SpaceStyle = Vu2Rid::New<GUIStyle>();
        s_SpaceStyle->set_stretchWidth(false);
        return s_SpaceStyle;
    }

    void RegisterGUILayoutUtilityClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<LayoutCache>(image, nameSpace, "LayoutCache");
        Vu2Rid::RegisterGenericInstanceOnce<System::Collections::Generic::Dictionary<int32_t, LayoutCache*>>(
            Vu2Rid::DictionaryDefinition(), { Vu2Rid::ClassOf<int32_t>(), Vu2Rid::ClassOf<LayoutCache>() });
        Vu2Rid::RegisterClass<GUILayoutUtility>(image, nameSpace, "GUILayoutUtility");
    }
}
