#include "UIFramework/Graphics/ClipperRegistry.h"

#include <algorithm>

#include "UIFramework/Graphics/RectMask2D.h"

namespace ZuvevEngine::UI
{
    ClipperRegistry* ClipperRegistry::s_Instance = nullptr;

    void ClipperRegistry::Ctor() { m_Clippers = Vu2Rid::New<ClipperSet>(); }

    ClipperRegistry* ClipperRegistry::get_instance()
    {
        if (__builtin_expect(s_Instance == nullptr, 0))
            s_Instance = Vu2Rid::New<ClipperRegistry>();
        return s_Instance;
    }

    void ClipperRegistry::Cull()
    {
        for (int32_t i = 0; i < m_Clippers->get_Count(); ++i)
        {
            Vu2Rid::InterfaceRef<IClipper> clipper = Vu2Rid::AsInterface<IClipper>(m_Clippers->get_Item(i));
            if (!clipper)
                Vu2Rid::RaiseNullReference();
            clipper.Call(IClipper::PerformClipping);
        }
    }

    void ClipperRegistry::Register(System::Object* c)
    {
        if (c == nullptr)
            return;
        get_instance()->m_Clippers->AddUnique(c);
    }

    void ClipperRegistry::Unregister(System::Object* c) { get_instance()->m_Clippers->Remove(c); }

    Rect Clipping::FindCullAndClipWorldRect(RectMaskList* rectMaskParents, bool& validRect)
    {
        int32_t count = rectMaskParents == nullptr ? 0 : rectMaskParents->get_Count();
        if (count == 0)
        {
            validRect = false;
            return Rect();
        }
        Rect compound = rectMaskParents->get_Item(0)->get_canvasRect();
        for (int32_t i = 0; i < count; ++i)
            compound = RectIntersect(compound, rectMaskParents->get_Item(i)->get_canvasRect());
        if (compound.width <= 0.0F || compound.height <= 0.0F)
        {
            validRect = false;
            return Rect();
        }
        validRect = true;
        return compound;
    }

    Rect Clipping::RectIntersect(Rect a, Rect b)
    {
        float xMin = std::max(a.x, b.x);
        float xMax = std::min(a.x + a.width, b.x + b.width);
        float yMin = std::max(a.y, b.y);
        float yMax = std::min(a.y + a.height, b.y + b.height);
        if (xMax >= xMin && yMax >= yMin)
            return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
        return Rect();
    }
}

VU2RID_DESCRIBE(ZuvevEngine::UI::IClipper) { c.Abstract(PerformClipping); }
VU2RID_DESCRIBE(ZuvevEngine::UI::ClipperRegistry)
{
    VU2RID_STATIC_FIELD(s_Instance);
    VU2RID_FIELD(m_Clippers);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_instance);
    VU2RID_METHOD(Cull);
    VU2RID_METHOD(Register);
    VU2RID_METHOD(Unregister);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::Clipping)
{
    VU2RID_METHOD(FindCullAndClipWorldRect);
    VU2RID_METHOD(RectIntersect);
}
