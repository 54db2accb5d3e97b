#include "Runtime/Camera/GUILayer.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
    const int kNeverHitLayer = 2;
}

GUILayer::ElementSet* GUILayer::ms_GUIElements = nullptr;

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf rect = GetScreenRect(cameraRect);
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

float GUIElement::GetDepth() const
{
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0F;
}

void GUIElement::AddToManager()
{
    if (GUILayer::ms_GUIElements != nullptr)
        GUILayer::ms_GUIElements->Add(this);
}

void GUIElement::RemoveFromManager()
{
    if (GUILayer::ms_GUIElements != nullptr)
        GUILayer::ms_GUIElements->Remove(this);
}

bool SortGUIByDepth(GUIElement* a, GUIElement* b) { return a->GetDepth() < b->GetDepth(); }

const std::set<PPtr<GUIElement> >& GUILayer::ElementSet::Apply()
{
    for (const std::pair<bool, PPtr<GUIElement> >& operation : m_Pending)
    {
        if (operation.first)
            m_Elements.insert(operation.second);
        else
            m_Elements.erase(operation.second);
    }
    m_Pending.clear();
    return m_Elements;
}

Object* GUILayer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<GUILayer>(label, mode); }

void GUILayer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "GUILayer", (int)sizeof(GUILayer), &GUILayer::PRODUCE, false, false);
}

void GUILayer::InitializeClass()
{
    if (ms_GUIElements == nullptr)
        ms_GUIElements = ZUVEV_NEW(ElementSet, kMemRenderer)();
}

void GUILayer::CleanupClass()
{
    ZUVEV_DELETE(ms_GUIElements, kMemRenderer);
    ms_GUIElements = nullptr;
}

void GUILayer::RenderGUILayer()
{
    if (ms_GUIElements == nullptr)
        return;
    const std::set<PPtr<GUIElement> >& set = ms_GUIElements->Apply();
    if (set.empty())
        return;
    std::vector<GUIElement*> elements;
    elements.reserve(set.size());
    for (const PPtr<GUIElement>& reference : set)
        if (GUIElement* element = reference)
            elements.push_back(element);
    std::stable_sort(elements.begin(), elements.end(), &SortGUIByDepth);

    Camera* camera = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Camera>() : nullptr;
    if (camera == nullptr || !IsGfxDevice())
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetCameraRect(true);
    GfxDevice& device = GetGfxDevice();
    const bool sRGBWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    for (GUIElement* element : elements)
        if ((cullingMask & (1u << element->GetGameObject().GetLayer())) != 0)
            element->RenderGUIElement(cameraRect);
    device.SetSRGBWrite(sRGBWrite);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition)
{
    Camera* camera = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Camera>() : nullptr;
    if (camera == nullptr || ms_GUIElements == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPosition.x, screenPosition.y, camera->GetNear()));
    if (viewport.x < 0.0F || viewport.x >= 1.0F || viewport.y < 0.0F || viewport.y >= 1.0F)
        return nullptr;
    const Rectf cameraRect = camera->GetCameraRect(true);
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return nullptr;
    const Vector2f point((float)screen->GetWidth() * viewport.x, (float)screen->GetHeight() * viewport.y);
    const uint32_t mask = camera->GetCullingMask() & ~(1u << kNeverHitLayer);

    GUIElement* hit = nullptr;
    float hitDepth = 0.0F;
    for (const PPtr<GUIElement>& reference : ms_GUIElements->Apply())
    {
        GUIElement* element = reference;
        if (element == nullptr || (mask & (1u << element->GetGameObject().GetLayer())) == 0 || !element->HitTest(point, cameraRect))
            continue;
        const float depth = element->GetDepth();
        if (hit == nullptr || depth > hitDepth)
        {
            hit = element;
            hitDepth = depth;
        }
    }
    return hit;
}

void RegisterClass_GUILayer()
{
    RegisterInitializeClassCallback(GUILayer::GetClassIDStatic(), &GUILayer::RegisterClass, &GUILayer::InitializeClass, nullptr,
                                    &GUILayer::CleanupClass);
}
