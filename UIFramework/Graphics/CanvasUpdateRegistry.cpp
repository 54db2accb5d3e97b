#include "UIFramework/Graphics/CanvasUpdateRegistry.h"

#include <string>

#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "UIFramework/Graphics/ClipperRegistry.h"

namespace ZuvevEngine::UI
{
    CanvasUpdateRegistry* CanvasUpdateRegistry::s_Instance = nullptr;

    namespace
    {
        Vu2Rid::InterfaceRef<ICanvasElement> Element(System::Object* element)
        {
            Vu2Rid::InterfaceRef<ICanvasElement> typed = Vu2Rid::AsInterface<ICanvasElement>(element);
            if (!typed)
                Vu2Rid::RaiseNullReference();
            return typed;
        }

        void LogRefused(const char16_t* what, System::Object* element)
        {
            std::u16string text;
            Vu2Rid::AppendText(text, element);
            text += what;
            Debug::LogError(System::String::New(text));
        }

        // Clears a pass flag however the pass is left.
        struct PassFlag
        {
            bool& flag;
            explicit PassFlag(bool& f) : flag(f) { flag = true; }
            ~PassFlag() { flag = false; }
        };
    }

    void CanvasUpdateRegistry::Ctor()
    {
        m_LayoutRebuildQueue = Vu2Rid::New<ElementSet>();
        m_GraphicRebuildQueue = Vu2Rid::New<ElementSet>();
        Canvas::add_willRenderCanvases(Vu2Rid::NewDelegate<Canvas::WillRenderCanvases, &CanvasUpdateRegistry::PerformUpdate>(this));
    }

    CanvasUpdateRegistry* CanvasUpdateRegistry::get_instance()
    {
        if (__builtin_expect(s_Instance == nullptr, 0))
            s_Instance = Vu2Rid::New<CanvasUpdateRegistry>();
        return s_Instance;
    }

    bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(System::Object* element)
    {
        return get_instance()->InternalRegisterCanvasElementForLayoutRebuild(element);
    }
    bool CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(System::Object* element)
    {
        return get_instance()->InternalRegisterCanvasElementForLayoutRebuild(element);
    }
    bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(System::Object* element)
    {
        return get_instance()->InternalRegisterCanvasElementForGraphicRebuild(element);
    }
    bool CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(System::Object* element)
    {
        return get_instance()->InternalRegisterCanvasElementForGraphicRebuild(element);
    }

    void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(System::Object* element)
    {
        CanvasUpdateRegistry* registry = get_instance();
        registry->InternalUnRegisterCanvasElementForLayoutRebuild(element);
        registry->InternalUnRegisterCanvasElementForGraphicRebuild(element);
    }

    bool CanvasUpdateRegistry::IsRebuildingLayout() { return get_instance()->m_PerformingLayoutUpdate; }
    bool CanvasUpdateRegistry::IsRebuildingGraphics() { return get_instance()->m_PerformingGraphicUpdate; }

    bool CanvasUpdateRegistry::InternalRegisterCanvasElementForLayoutRebuild(System::Object* element)
    {
        if (m_LayoutRebuildQueue->Contains(element))
            return false;
        return m_LayoutRebuildQueue->AddUnique(element);
    }

    bool CanvasUpdateRegistry::InternalRegisterCanvasElementForGraphicRebuild(System::Object* element)
    {
        if (m_PerformingGraphicUpdate)
        {
            LogRefused(u" cannot be queued for a graphic rebuild while the graphic rebuild runs.", element);
            return false;
        }
        return m_GraphicRebuildQueue->AddUnique(element);
    }

    void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForLayoutRebuild(System::Object* element)
    {
        if (m_PerformingLayoutUpdate)
        {
            LogRefused(u" cannot leave the rebuild queue while its rebuild runs.", element);
            return;
        }
        Element(element).Call(ICanvasElement::LayoutComplete);
        m_LayoutRebuildQueue->Remove(element);
    }

    void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForGraphicRebuild(System::Object* element)
    {
        if (m_PerformingGraphicUpdate)
        {
            LogRefused(u" cannot leave the rebuild queue while its rebuild runs.", element);
            return;
        }
        Element(element).Call(ICanvasElement::GraphicUpdateComplete);
        m_GraphicRebuildQueue->Remove(element);
    }

    bool CanvasUpdateRegistry::ObjectValidForUpdate(System::Object* element)
    {
        if (element == nullptr)
            return false;
        ZuvevEngine::Object* engineObject = Vu2Rid::As<ZuvevEngine::Object>(element);
        return engineObject == nullptr || ZuvevEngine::Object::op_Implicit(engineObject);
    }

    void CanvasUpdateRegistry::CleanInvalidItems()
    {
        for (int32_t i = m_LayoutRebuildQueue->get_Count() - 1; i >= 0; --i)
        {
            System::Object* item = m_LayoutRebuildQueue->get_Item(i);
            if (item == nullptr)
            {
                m_LayoutRebuildQueue->RemoveAt(i);
                continue;
            }
            Vu2Rid::InterfaceRef<ICanvasElement> element = Element(item);
            if (element.Call(ICanvasElement::IsDestroyed))
            {
                m_LayoutRebuildQueue->RemoveAt(i);
                element.Call(ICanvasElement::LayoutComplete);
            }
        }
        for (int32_t i = m_GraphicRebuildQueue->get_Count() - 1; i >= 0; --i)
        {
            System::Object* item = m_GraphicRebuildQueue->get_Item(i);
            if (item == nullptr)
            {
                m_GraphicRebuildQueue->RemoveAt(i);
                continue;
            }
            Vu2Rid::InterfaceRef<ICanvasElement> element = Element(item);
            if (element.Call(ICanvasElement::IsDestroyed))
            {
                m_GraphicRebuildQueue->RemoveAt(i);
                element.Call(ICanvasElement::GraphicUpdateComplete);
            }
        }
    }

    void CanvasUpdateRegistry::RunStage(ElementSet* queue, CanvasUpdate stage)
    {
        for (int32_t j = 0; j < queue->get_Count(); ++j)
        {
            System::Object* item = queue->get_Item(j);
            if (!ObjectValidForUpdate(item))
                continue;
            Vu2Rid::InterfaceRef<ICanvasElement> element = Element(item);
            try
            {
                element.Call(ICanvasElement::Rebuild, stage);
            }
            catch (const Vu2Rid::ManagedException& e)
            {
                Debug::LogException(reinterpret_cast<System::Exception*>(e.Get()), element.Call(ICanvasElement::get_transform));
            }
        }
    }

    void CanvasUpdateRegistry::PerformUpdate()
    {
        CleanInvalidItems();
        {
            PassFlag layoutPass(m_PerformingLayoutUpdate);
            m_LayoutRebuildQueue->Sort(&CanvasUpdateRegistry::SortLayoutList);
            for (int32_t stage = 0; stage <= static_cast<int32_t>(CanvasUpdate::PostLayout); ++stage)
                RunStage(m_LayoutRebuildQueue, static_cast<CanvasUpdate>(stage));
            for (int32_t i = 0; i < m_LayoutRebuildQueue->get_Count(); ++i)
                Element(m_LayoutRebuildQueue->get_Item(i)).Call(ICanvasElement::LayoutComplete);
            m_LayoutRebuildQueue->Clear();
        }

        ClipperRegistry::get_instance()->Cull();

        PassFlag graphicPass(m_PerformingGraphicUpdate);
        for (int32_t stage = static_cast<int32_t>(CanvasUpdate::PreRender); stage < static_cast<int32_t>(CanvasUpdate::MaxUpdateValue); ++stage)
            RunStage(m_GraphicRebuildQueue, static_cast<CanvasUpdate>(stage));
        for (int32_t i = 0; i < m_GraphicRebuildQueue->get_Count(); ++i)
            Element(m_GraphicRebuildQueue->get_Item(i)).Call(ICanvasElement::GraphicUpdateComplete);
        m_GraphicRebuildQueue->Clear();
    }

    int32_t CanvasUpdateRegistry::ParentCount(Transform* child)
    {
        if (!ObjectRef<Transform>(child))
            return 0;
        int32_t count = 0;
        for (Transform* parent = child->get_parent(); ObjectRef<Transform>(parent); parent = parent->get_parent())
            ++count;
        return count;
    }

    int32_t CanvasUpdateRegistry::SortLayoutList(System::Object* x, System::Object* y)
    {
        Transform* t1 = Element(x).Call(ICanvasElement::get_transform);
        Transform* t2 = Element(y).Call(ICanvasElement::get_transform);
        return ParentCount(t1) - ParentCount(t2);
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::ICanvasElement)
{
    c.Abstract(Rebuild);
    c.Abstract(get_transform);
    c.Abstract(LayoutComplete);
    c.Abstract(GraphicUpdateComplete);
    c.Abstract(IsDestroyed);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::CanvasUpdateRegistry)
{
    VU2RID_STATIC_FIELD(s_Instance);
    VU2RID_PRIVATE_FIELD(m_PerformingLayoutUpdate);
    VU2RID_PRIVATE_FIELD(m_PerformingGraphicUpdate);
    VU2RID_PRIVATE_FIELD(m_LayoutRebuildQueue);
    VU2RID_PRIVATE_FIELD(m_GraphicRebuildQueue);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_instance);
    VU2RID_METHOD(RegisterCanvasElementForLayoutRebuild);
    VU2RID_METHOD(TryRegisterCanvasElementForLayoutRebuild);
    VU2RID_METHOD(RegisterCanvasElementForGraphicRebuild);
    VU2RID_METHOD(TryRegisterCanvasElementForGraphicRebuild);
    VU2RID_METHOD(UnRegisterCanvasElementForRebuild);
    VU2RID_METHOD(IsRebuildingLayout);
    VU2RID_METHOD(IsRebuildingGraphics);
    VU2RID_PRIVATE_METHOD(PerformUpdate);
    VU2RID_PRIVATE_METHOD(ObjectValidForUpdate);
    VU2RID_PRIVATE_METHOD(CleanInvalidItems);
    VU2RID_PRIVATE_METHOD(ParentCount);
    VU2RID_PRIVATE_METHOD(SortLayoutList);
    VU2RID_PRIVATE_METHOD(InternalRegisterCanvasElementForLayoutRebuild);
    VU2RID_PRIVATE_METHOD(InternalRegisterCanvasElementForGraphicRebuild);
    VU2RID_PRIVATE_METHOD(InternalUnRegisterCanvasElementForLayoutRebuild);
    VU2RID_PRIVATE_METHOD(InternalUnRegisterCanvasElementForGraphicRebuild);
}

namespace ZuvevEngine::UI
{
    void RegisterCanvasUpdateClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<CanvasUpdate>(image, nameSpace, "CanvasUpdate",
                                           {{"Prelayout", CanvasUpdate::Prelayout},
                                            {"Layout", CanvasUpdate::Layout},
                                            {"PostLayout", CanvasUpdate::PostLayout},
                                            {"PreRender", CanvasUpdate::PreRender},
                                            {"LatePreRender", CanvasUpdate::LatePreRender},
                                            {"MaxUpdateValue", CanvasUpdate::MaxUpdateValue}});
        Vu2Rid::RegisterClass<ICanvasElement>(image, nameSpace, "ICanvasElement");
        Vu2Rid::RegisterClass<IClipper>(image, nameSpace, "IClipper");
        RegisterIndexedSet<System::Object*>();
        Vu2Rid::RegisterClass<CanvasUpdateRegistry>(image, nameSpace, "CanvasUpdateRegistry");
        Vu2Rid::RegisterClass<ClipperRegistry>(image, nameSpace, "ClipperRegistry");
        Vu2Rid::RegisterClass<Clipping>(image, nameSpace, "Clipping");
    }
}
