#include <functional>

#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace CrossPlatformInputTests
{
    using CameraRigsAndInput::ActiveInputMethod;
    using CameraRigsAndInput::VirtualAxis;
    using CameraRigsAndInput::VirtualButton;
    using EngineScriptingAPITest::MessageRaisedBy;
    using Manager = CameraRigsAndInput::CrossPlatformInputManager;

    TEST_F(CrossPlatformInputTest, VirtualInput_EdgeCases)
    {
        struct Case
        {
            const char* name;
            std::function<void()> check;
        };
        const Case cases[] = {
            {"a press and release in one frame read down and up in the next frame only",
             [&] {
                 System::String* fire = Unique("Fire");
                 Tick();
                 Manager::SetButtonDown(fire);
                 Manager::SetButtonUp(fire);
                 EXPECT_FALSE(Manager::GetButton(fire));
                 EXPECT_FALSE(Manager::GetButtonDown(fire));
                 EXPECT_FALSE(Manager::GetButtonUp(fire));
                 Tick();
                 EXPECT_TRUE(Manager::GetButtonDown(fire));
                 EXPECT_TRUE(Manager::GetButtonUp(fire));
                 Tick();
                 EXPECT_FALSE(Manager::GetButtonDown(fire));
                 EXPECT_FALSE(Manager::GetButtonUp(fire));
             }},
            {"a held button stays down once, keeping its first press",
             [&] {
                 System::String* jump = Unique("Jump");
                 Manager::SetButtonDown(jump);
                 Tick();
                 Manager::SetButtonDown(jump);
                 EXPECT_TRUE(Manager::GetButtonDown(jump));
                 Tick();
                 EXPECT_TRUE(Manager::GetButton(jump));
                 EXPECT_FALSE(Manager::GetButtonDown(jump));
             }},
            {"reading an unregistered axis or button registers it, at 0",
             [&] {
                 System::String* steer = Unique("Steer");
                 System::String* brake = Unique("Brake");
                 EXPECT_FALSE(Manager::AxisExists(steer));
                 EXPECT_EQ(0.0F, Manager::GetAxisRaw(steer));
                 EXPECT_TRUE(Manager::AxisExists(steer));
                 EXPECT_FALSE(Manager::GetButtonUp(brake));
                 EXPECT_TRUE(Manager::ButtonExists(brake));
             }},
            {"the mobile setters write the axis",
             [&] {
                 System::String* throttle = Unique("Throttle");
                 Manager::SetAxisPositive(throttle);
                 EXPECT_EQ(1.0F, Axis(throttle));
                 Manager::SetAxisNegative(throttle);
                 EXPECT_EQ(-1.0F, Axis(throttle));
                 Manager::SetAxis(throttle, 0.25F);
                 EXPECT_EQ(0.25F, Manager::GetAxisRaw(throttle));
                 Manager::SetAxisZero(throttle);
                 EXPECT_EQ(0.0F, Axis(throttle));
             }},
            {"registering a name twice logs an error naming it and keeps the first",
             [&] {
                 System::String* name = Vu2Rid::NewString("Twice");
                 auto* first = Vu2Rid::New<VirtualAxis>(name);
                 first->Update(0.5F);
                 Manager::RegisterVirtualAxis(first);
                 LogCapture log;
                 Manager::RegisterVirtualAxis(Vu2Rid::New<VirtualAxis>(Vu2Rid::NewString("Twice")));
                 Manager::RegisterVirtualButton(Vu2Rid::New<VirtualButton>(name));
                 Manager::RegisterVirtualButton(Vu2Rid::New<VirtualButton>(name));
                 EXPECT_EQ(1U, log.Count("There is already a virtual axis named Twice registered."));
                 EXPECT_EQ(1U, log.Count("There is already a virtual button named Twice registered."));
                 EXPECT_EQ(first, Manager::VirtualAxisReference(name));
                 EXPECT_EQ(0.5F, Axis(name));
                 first->Remove();
                 EXPECT_EQ(nullptr, Manager::VirtualAxisReference(name));
                 Manager::UnRegisterVirtualButton(name);
                 EXPECT_FALSE(Manager::ButtonExists(name));
             }},
            {"every setter of the hardware input raises the error",
             [&] {
                 System::String* name = Vu2Rid::NewString("Horizontal");
                 const std::string error = std::string("Exception: ") + CameraRigsAndInput::StandaloneInput::kSetterMessage;
                 Manager::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
                 EXPECT_EQ(error, MessageRaisedBy([&] { Manager::SetButtonDown(name); }));
                 EXPECT_EQ(error, MessageRaisedBy([&] { Manager::SetButtonUp(name); }));
                 EXPECT_EQ(error, MessageRaisedBy([&] { Manager::SetAxisPositive(name); }));
                 EXPECT_EQ(error, MessageRaisedBy([&] { Manager::SetAxisNegative(name); }));
                 EXPECT_EQ(error, MessageRaisedBy([&] { Manager::SetAxisZero(name); }));
                 EXPECT_EQ(error, MessageRaisedBy([&] { Manager::SetAxis(name, 0.5F); }));
                 Manager::SwitchActiveInputMethod(ActiveInputMethod::Touch);
             }},
            {"the hardware input reads the engine's mouse and buttons; the mobile input its virtual ones",
             [&] {
                 System::String* fire = Vu2Rid::NewString("Fire1");
                 m_Input->SetKeyState(kKeyMouse0, true);
                 EXPECT_FALSE(Manager::GetButton(fire));
                 Manager::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
                 EXPECT_TRUE(Manager::GetButton(fire));
                 Manager::SwitchActiveInputMethod(ActiveInputMethod::Touch);
                 m_Input->SetKeyState(kKeyMouse0, false);
                 m_Input->SetMousePosition(Vector2f(12.0F, 34.0F));
                 Manager::SetVirtualMousePositionX(5.0F);
                 Manager::SetVirtualMousePositionY(6.0F);
                 Manager::SetVirtualMousePositionZ(7.0F);
                 EXPECT_EQ(ZuvevEngine::Vector3(5.0F, 6.0F, 7.0F), Manager::get_mousePosition());
                 Manager::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
                 EXPECT_EQ(12.0F, Manager::get_mousePosition().x);
                 EXPECT_EQ(34.0F, Manager::get_mousePosition().y);
                 Manager::SwitchActiveInputMethod(ActiveInputMethod::Touch);
             }},
            {"0 selects the hardware input, 1 the mobile one, other values change nothing",
             [&] {
                 Manager::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
                 EXPECT_EQ(Manager::s_HardwareInput, Manager::activeInput);
                 Manager::SwitchActiveInputMethod(static_cast<ActiveInputMethod>(2));
                 EXPECT_EQ(Manager::s_HardwareInput, Manager::activeInput);
                 Manager::SwitchActiveInputMethod(ActiveInputMethod::Touch);
                 EXPECT_EQ(Manager::s_TouchInput, Manager::activeInput);
                 Manager::SwitchActiveInputMethod(static_cast<ActiveInputMethod>(-1));
                 EXPECT_EQ(Manager::s_TouchInput, Manager::activeInput);
                 EXPECT_NE(nullptr, Vu2Rid::As<CameraRigsAndInput::MobileInput>(Manager::s_TouchInput));
                 EXPECT_NE(nullptr, Vu2Rid::As<CameraRigsAndInput::StandaloneInput>(Manager::s_HardwareInput));
             }},
            {"unregistering an axis without a name raises the argument-null error",
             [&] {
                 EXPECT_EQ(0U, MessageRaisedBy([&] { Manager::UnRegisterVirtualAxis(nullptr); }).rfind("ArgumentNullException: ", 0));
             }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            c.check();
        }
    }
}
