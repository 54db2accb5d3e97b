#include "EngineScriptingAPI/Camera/Display.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"

VU2RID_DESCRIBE(ZuvevEngine::Display::DisplaysUpdatedDelegate) { c.NestedIn<ZuvevEngine::Display>(); }
VU2RID_DESCRIBE(ZuvevEngine::Display)
{
    c.Attribute<ZuvevEngine::UsedByNativeCodeAttribute>();
    VU2RID_FIELD(nativeDisplay);
    VU2RID_STATIC_FIELD(displays);
    VU2RID_STATIC_FIELD(_mainDisplay);
    VU2RID_STATIC_FIELD(onDisplaysUpdated);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(void*)>(&Self::Ctor)>();
    VU2RID_METHOD(get_displays);
    VU2RID_METHOD(get_main);
    VU2RID_METHOD(RecreateDisplayList).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(FireDisplaysUpdated).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
}

namespace ZuvevEngine
{
    Vu2Rid::ArrayOf<Display*> Display::displays;
    Display* Display::_mainDisplay;
    Display::DisplaysUpdatedDelegate* Display::onDisplaysUpdated;

    namespace
    {
        void EnsureDisplayList()
        {
            if (Display::displays)
                return;
            Vu2Rid::ArrayOf<Display*> placeholder = Vu2Rid::ArrayOf<Display*>::New(1);
            placeholder[0] = Vu2Rid::New<Display>();
            Display::displays = placeholder;
            Display::_mainDisplay = placeholder[0];
        }
    }

    Vu2Rid::ArrayOf<Display*> Display::get_displays()
    {
        EnsureDisplayList();
        return displays;
    }

    Display* Display::get_main()
    {
        EnsureDisplayList();
        return _mainDisplay;
    }

    void Display::RecreateDisplayList(Vu2Rid::ArrayOf<void*> nativeDisplays)
    {
        EnsureDisplayList();
        const uintptr_t count = nativeDisplays.Length();
        if (count == 0)
            return;
        // Built whole before it is published, so readers never see a partial list.
        Vu2Rid::ArrayOf<Display*> rebuilt = Vu2Rid::ArrayOf<Display*>::New(count);
        for (uintptr_t i = 0; i < count; ++i)
            rebuilt[i] = Vu2Rid::New<Display>(nativeDisplays[i]);
        displays = rebuilt;
        _mainDisplay = rebuilt[0];
    }

    void Display::FireDisplaysUpdated()
    {
        if (onDisplaysUpdated != nullptr)
            onDisplaysUpdated->Invoke();
    }
}
