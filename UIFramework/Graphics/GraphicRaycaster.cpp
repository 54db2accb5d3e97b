#include "UIFramework/Graphics/GraphicRaycaster.h"

#include <algorithm>
#include <cfloat>

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/FormerlySerializedAsAttribute.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Physics/Physics.h"
#include "EngineScriptingAPI/Physics2D/Physics2D.h"
#include "EngineScriptingAPI/Screen.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"

namespace ZuvevEngine::UI
{
    using EventSystems::PointerEventData;
    using EventSystems::RaycastResult;

    GraphicRaycaster::GraphicList* GraphicRaycaster::s_SortedGraphics = nullptr;

    void GraphicRaycaster::Ctor()
    {
        m_IgnoreReversedGraphics = true;
        m_BlockingObjects = BlockingObjects::None;
        m_BlockingMask = LayerMask(-1);
        m_RaycastResults = GraphicList::New();
        Super::Ctor();
    }

    Canvas* GraphicRaycaster::get_canvas()
    {
        if (m_Canvas)
            return m_Canvas.Get();
        m_Canvas = GetComponent<Canvas>();
        return m_Canvas.Get();
    }

    int32_t GraphicRaycaster::get_sortOrderPriority()
    {
        Canvas* canvas = get_canvas();
        if (ObjectRef<Canvas>(canvas) && canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay)
            return canvas->get_sortingOrder();
        return INT32_MIN;
    }

    int32_t GraphicRaycaster::get_renderOrderPriority()
    {
        Canvas* canvas = get_canvas();
        if (ObjectRef<Canvas>(canvas) && canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay)
            return canvas->get_renderOrder();
        return INT32_MIN;
    }

    Camera* GraphicRaycaster::get_eventCamera()
    {
        Canvas* canvas = get_canvas();
        if (!ObjectRef<Canvas>(canvas))
            return nullptr;
        RenderMode mode = canvas->get_renderMode();
        if (mode == RenderMode::ScreenSpaceOverlay)
            return nullptr;
        Camera* camera = canvas->get_worldCamera();
        if (mode == RenderMode::ScreenSpaceCamera && !ObjectRef<Camera>(camera))
            return nullptr;
        return ObjectRef<Camera>(camera) ? camera : Camera::get_main();
    }

    void GraphicRaycaster::Raycast(PointerEventData* eventData, ResultList* resultAppendList)
    {
        Canvas* canvas = get_canvas();
        if (!ObjectRef<Canvas>(canvas))
            return;
        Camera* eventCamera = get_eventCamera();
        bool hasCamera = ObjectRef<Camera>(eventCamera) ? true : false;
        Vector2 position = eventData->get_position();

        Vector2 viewport;
        if (!hasCamera)
        {
            viewport = Vector2(position.x / static_cast<float>(Screen::get_width()), position.y / static_cast<float>(Screen::get_height()));
        }
        else
        {
            Vector3 v = eventCamera->ScreenToViewportPoint(Vector3(position.x, position.y, 0.0F));
            viewport = Vector2(v.x, v.y);
        }
        if (!(viewport.x >= 0.0F && viewport.x <= 1.0F && viewport.y >= 0.0F && viewport.y <= 1.0F))
            return;

        float hitDistance = FLT_MAX;
        Ray ray{};
        if (hasCamera)
            ray = eventCamera->ScreenPointToRay(Vector3(position.x, position.y, 0.0F));

        if (canvas->get_renderMode() != RenderMode::ScreenSpaceOverlay && m_BlockingObjects != BlockingObjects::None)
        {
            float dist = hasCamera ? eventCamera->get_farClipPlane() - eventCamera->get_nearClipPlane() : 100.0F;
            if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All)
            {
                RaycastHit hit{};
                if (Physics::Raycast(ray, hit, dist, m_BlockingMask.value))
                    hitDistance = hit.get_distance();
            }
            if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All)
            {
                RaycastHit2D hit =
                    Physics2D::Raycast(Vector2(ray.origin.x, ray.origin.y), Vector2(ray.direction.x, ray.direction.y), dist, m_BlockingMask.value);
                // With both kinds the nearer blocker wins: a farther 2D hit
                // must not uncover graphics behind a nearer 3D one.
                if (ObjectRef<Collider2D>(hit.get_collider()))
                    hitDistance = std::min(hitDistance, hit.get_fraction() * dist);
            }
        }

        m_RaycastResults->Clear();
        Raycast(canvas, eventCamera, position, m_RaycastResults);

        bool overlay = canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay;
        for (int32_t i = 0; i < m_RaycastResults->get_Count(); ++i)
        {
            Graphic* graphic = m_RaycastResults->get_Item(i);
            GameObject* go = graphic->get_gameObject();
            Transform* goTransform = go->get_transform();
            bool appendGraphic = true;
            if (m_IgnoreReversedGraphics)
            {
                Vector3 forward = goTransform->get_rotation() * Vector3(0.0F, 0.0F, 1.0F);
                Vector3 viewForward = hasCamera ? eventCamera->get_transform()->get_rotation() * Vector3(0.0F, 0.0F, 1.0F) : Vector3(0.0F, 0.0F, 1.0F);
                appendGraphic = Vector3::Dot(viewForward, forward) > 0.0F;
            }
            if (!appendGraphic)
                continue;
            float distance = 0.0F;
            if (hasCamera && !overlay)
            {
                Vector3 f = goTransform->get_forward();
                distance = Vector3::Dot(f, goTransform->get_position() - ray.origin) / Vector3::Dot(f, ray.direction);
                if (distance < 0.0F)
                    continue;
            }
            if (distance >= hitDistance)
                continue;
            RaycastResult result{};
            result.set_gameObject(go);
            result.raycaster = this;
            result.distance = distance;
            result.index = static_cast<float>(resultAppendList->get_Count());
            result.depth = graphic->get_depth();
            result.sortingLayer = canvas->get_sortingLayerID();
            result.sortingOrder = canvas->get_sortingOrder();
            result.screenPosition = position;
            resultAppendList->Add(result);
        }
    }

    void GraphicRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, GraphicList* results)
    {
        if (__builtin_expect(s_SortedGraphics == nullptr, 0))
            s_SortedGraphics = GraphicList::New();
        GraphicRegistry::GraphicList* graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
        for (int32_t i = 0; i < graphics->get_Count(); ++i)
        {
            Graphic* graphic = graphics->get_Item(i);
            if (graphic->get_depth() == -1 || !graphic->get_raycastTarget())
                continue;
            if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), pointerPosition, eventCamera))
                continue;
            if (graphic->Raycast(pointerPosition, eventCamera))
                s_SortedGraphics->Add(graphic);
        }
        s_SortedGraphics->Sort([](Graphic* a, Graphic* b) {
            int32_t da = a->get_depth(), db = b->get_depth();
            return db < da ? -1 : (db > da ? 1 : 0);
        });
        for (int32_t i = 0; i < s_SortedGraphics->get_Count(); ++i)
            results->Add(s_SortedGraphics->get_Item(i));
        s_SortedGraphics->Clear();
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::GraphicRaycaster)
{
    using ZuvevEngine::Serialization::FormerlySerializedAsAttribute;
    VU2RID_STATIC_FIELD(s_SortedGraphics);
    VU2RID_PRIVATE_FIELD(m_IgnoreReversedGraphics).Attribute<ZuvevEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("ignoreReversedGraphics");
    VU2RID_PRIVATE_FIELD(m_BlockingObjects).Attribute<ZuvevEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("blockingObjects");
    VU2RID_PRIVATE_FIELD(m_BlockingMask).Attribute<ZuvevEngine::SerializeField>();
    VU2RID_PRIVATE_FIELD(m_Canvas);
    VU2RID_PRIVATE_FIELD(m_RaycastResults);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(get_sortOrderPriority);
    VU2RID_VIRTUAL(get_renderOrderPriority);
    VU2RID_METHOD(get_ignoreReversedGraphics);
    VU2RID_METHOD(set_ignoreReversedGraphics);
    VU2RID_METHOD(get_blockingObjects);
    VU2RID_METHOD(set_blockingObjects);
    VU2RID_PRIVATE_METHOD(get_canvas);
    VU2RID_VIRTUAL(get_eventCamera);
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::EventSystems::PointerEventData*, Self::ResultList*)>(&Self::Raycast)>("Raycast");
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::Canvas>);
}

namespace ZuvevEngine::UI
{
    void RegisterGraphicRaycasterClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<GraphicRaycaster::BlockingObjects>(image, nameSpace, "BlockingObjects",
                                                               {{"None", GraphicRaycaster::BlockingObjects::None},
                                                                {"TwoD", GraphicRaycaster::BlockingObjects::TwoD},
                                                                {"ThreeD", GraphicRaycaster::BlockingObjects::ThreeD},
                                                                {"All", GraphicRaycaster::BlockingObjects::All}});
        Vu2Rid::RegisterClass<GraphicRaycaster>(image, nameSpace, "GraphicRaycaster");
    }
}
