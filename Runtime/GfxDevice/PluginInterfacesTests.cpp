#include "Runtime/GfxDevice/PluginInterfaces.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    IZuvevInterface s_First;
    IZuvevInterface s_Second;

    void EventA(ZuvevGfxDeviceEventType) {}
    void EventB(ZuvevGfxDeviceEventType) {}
    void EventC(ZuvevGfxDeviceEventType) {}

    IZuvevGraphics& Graphics()
    {
        return *static_cast<IZuvevGraphics*>(GetZuvevInterfaces()->GetInterfaceImpl(kIZuvevGraphicsGUID));
    }

    // The device-event list as the functions it holds.
    std::vector<void (*)(int)> Listeners()
    {
        const CallbackArray<int>& list = gGlobalCallback.gfxDeviceEvent;
        std::vector<void (*)(int)> listeners;
        for (uint32_t i = 0; i < list.GetNumRegistered(); ++i)
            listeners.push_back(list[i]);
        return listeners;
    }
    void (*AsListener(IZuvevGraphicsDeviceEventCallback callback))(int) { return reinterpret_cast<void (*)(int)>(callback); }
}

TEST(PluginInterfaces, Registry_KeepsTheFirstInterfaceOfAnIdentifier_AndAnswersNullForAnUnknownOne)
{
    IZuvevInterfaces& interfaces = *GetZuvevInterfaces();
    const ZuvevInterfaceGUID guid = { 0x1234, 0x5678 };
    const ZuvevInterfaceGUID sameHigh = { 0x1234, 0x5679 };
    interfaces.RegisterInterfaceImpl(guid, &s_First);
    interfaces.RegisterInterfaceImpl(guid, &s_Second);
    EXPECT_EQ(&s_First, interfaces.GetInterfaceImpl(guid));
    EXPECT_EQ(nullptr, interfaces.GetInterfaceImpl(sameHigh));

    // The engine's graphics interface under its identifier, with no device yet.
    ASSERT_NE(nullptr, interfaces.GetInterfaceImpl({ 0x7CBA0A9CA4DDB544ULL, 0x8C5AD4926EB17B11ULL }));
    EXPECT_EQ(4, Graphics().GetRendererImpl());
}

TEST(PluginInterfaces, DeviceEventCallbacks_RegisterInOrder_UnregisterOneEntry_RefuseThe65th)
{
    IZuvevGraphics& graphics = Graphics();
    ASSERT_EQ(0u, gGlobalCallback.gfxDeviceEvent.GetNumRegistered());

    graphics.RegisterDeviceEventCallbackImpl(&EventA);
    graphics.RegisterDeviceEventCallbackImpl(&EventA);
    graphics.UnregisterDeviceEventCallbackImpl(&EventA);
    EXPECT_EQ(std::vector<void (*)(int)>{ AsListener(&EventA) }, Listeners()) << "registered twice, unregistered once";
    graphics.UnregisterDeviceEventCallbackImpl(&EventA);

    graphics.RegisterDeviceEventCallbackImpl(&EventA);
    graphics.RegisterDeviceEventCallbackImpl(&EventB);
    graphics.RegisterDeviceEventCallbackImpl(&EventC);
    graphics.UnregisterDeviceEventCallbackImpl(&EventB);
    EXPECT_EQ((std::vector<void (*)(int)>{ AsListener(&EventA), AsListener(&EventC) }), Listeners()) << "the second of three removed";

    for (int i = 2; i < 64; ++i)
        graphics.RegisterDeviceEventCallbackImpl(&EventB);
    LogCapture log;
    graphics.RegisterDeviceEventCallbackImpl(&EventC);
    EXPECT_TRUE(log.Contains("Callback registration failed. Increase kMaxCallback."));
    EXPECT_EQ(64u, gGlobalCallback.gfxDeviceEvent.GetNumRegistered());
    EXPECT_EQ(AsListener(&EventB), gGlobalCallback.gfxDeviceEvent[63]);

    while (gGlobalCallback.gfxDeviceEvent.GetNumRegistered() > 0)
        gGlobalCallback.gfxDeviceEvent.Unregister(gGlobalCallback.gfxDeviceEvent[0]);
}
