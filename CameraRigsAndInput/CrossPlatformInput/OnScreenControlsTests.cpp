#include <cmath>

#include "CameraRigsAndInput/CrossPlatformInput/ButtonControls.h"
#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputTestSupport.h"
#include "CameraRigsAndInput/CrossPlatformInput/DragControls.h"
#include "CameraRigsAndInput/CrossPlatformInput/TiltInput.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"

namespace CrossPlatformInputTests
{
    using namespace CameraRigsAndInput;
    using ZuvevEngine::Vector3;
    using Manager = CameraRigsAndInput::CrossPlatformInputManager;

    class OnScreenControlsTest : public CrossPlatformInputTest
    {
    protected:
        void SetUp() override
        {
            CrossPlatformInputTest::SetUp();
            BuildUIScene();
        }
    };

    // A 100 x 100 joystick centred on (200, 300); drags from its centre.
    TEST_F(OnScreenControlsTest, Joystick_StopsAtItsRange_ReadsEachUsedAxis_AndReturnsOnRelease)
    {
        const struct
        {
            AxisOption axes;
            bool useX, useY;
        } cases[] = {{AxisOption::Both, true, true}, {AxisOption::OnlyHorizontal, true, false}, {AxisOption::OnlyVertical, false, true}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(static_cast<int>(c.axes));
            System::String* horizontal = Unique("StickX");
            System::String* vertical = Unique("StickY");
            Joystick* stick = MakeControl<Joystick>("Stick", 150.0F, 250.0F, 100.0F, 100.0F, [&](Joystick* j) {
                j->axesToUse = c.axes;
                j->horizontalAxisName = horizontal;
                j->verticalAxisName = vertical;
            });
            EXPECT_EQ(c.useX, Manager::AxisExists(horizontal));
            EXPECT_EQ(c.useY, Manager::AxisExists(vertical));
            Tick();
            const Vector3 start = stick->get_transform()->get_position();
            ASSERT_EQ(Vector3(200.0F, 300.0F, 0.0F), start);

            const int finger = Press(200.0F, 300.0F);
            Tick();
            // Far beyond the range to the right and below: the handle stops at the range.
            Move(finger, 450.0F, 100.0F);
            Tick();
            const Vector3 farOut = stick->get_transform()->get_position();
            EXPECT_EQ(c.useX ? 300.0F : 200.0F, farOut.x);
            EXPECT_EQ(c.useY ? 200.0F : 300.0F, farOut.y);
            if (c.useX)
                EXPECT_EQ(1.0F, Axis(horizontal));
            if (c.useY)
                EXPECT_EQ(-1.0F, Axis(vertical));
            // Within the range, in whole pixels: 25.7 left and 40.5 up.
            Move(finger, 174.3F, 340.5F);
            Tick();
            if (c.useX)
                EXPECT_FLOAT_EQ(-0.25F, Axis(horizontal));
            if (c.useY)
                EXPECT_FLOAT_EQ(0.4F, Axis(vertical));
            Release(finger, 174.3F, 340.5F);
            Tick();
            EXPECT_EQ(start, stick->get_transform()->get_position());
            if (c.useX)
                EXPECT_EQ(0.0F, Axis(horizontal));
            if (c.useY)
                EXPECT_EQ(0.0F, Axis(vertical));

            stick->get_gameObject()->SetActive(false);
            EXPECT_FALSE(Manager::AxisExists(horizontal)) << "disabled, it removes its axes";
            EXPECT_FALSE(Manager::AxisExists(vertical));
        }
    }

    TEST_F(OnScreenControlsTest, AxisTouchButton_PairsWithTheLastOtherOfItsAxis_AndStepsByResponseSpeedTimesFrameTime)
    {
        System::String* name = Unique("Turn");
        auto make = [&](const char* label, float x, float value, System::String* axis) {
            return MakeControl<AxisTouchButton>(label, x, 100.0F, 100.0F, 100.0F, [&](AxisTouchButton* b) {
                b->axisName = axis;
                b->axisValue = value;
            });
        };
        AxisTouchButton* left = make("Left", 0.0F, -1.0F, name);
        AxisTouchButton* right = make("Right", 200.0F, 1.0F, name);
        AxisTouchButton* other = make("Other", 400.0F, 1.0F, Unique("Pitch"));
        EXPECT_FALSE(left->m_PairedWith) << "alone when it was enabled";
        EXPECT_EQ(left, right->m_PairedWith.Get());
        EXPECT_FALSE(other->m_PairedWith);
        EXPECT_EQ(left->m_Axis, right->m_Axis) << "one axis per name";

        AxisTouchButton* third = make("Third", 600.0F, 1.0F, name);
        left->FindPairedButton();
        AxisTouchButton* last = nullptr;
        for (AxisTouchButton* b : ZuvevEngine::Object::FindObjectsOfType<AxisTouchButton>())
            if (b != left && System::String::Equals(b->axisName, name))
                last = b;
        EXPECT_EQ(last, left->m_PairedWith.Get());
        EXPECT_NE(nullptr, third);

        // Frames of 0.02 s at response speed 3: at most 0.06 a press.
        Tick();
        int finger = Press(250.0F, 150.0F);
        Tick();
        EXPECT_NEAR(0.06F, Axis(name), 1e-5F);
        Release(finger, 250.0F, 150.0F);
        Tick();
        EXPECT_FLOAT_EQ(0.0F, Axis(name));
        finger = Press(50.0F, 150.0F);
        Tick();
        EXPECT_NEAR(-0.06F, Axis(name), 1e-5F);
        Release(finger, 50.0F, 150.0F);
        Tick(0.01);
        EXPECT_NEAR(-0.03F, Axis(name), 1e-5F);
    }

    // A 200 x 200 pad centred on (300, 500); each style from one press at (350, 500).
    TEST_F(OnScreenControlsTest, TouchPad_AbsoluteRelativeAndSwipe)
    {
        struct Step
        {
            float x, y;
            float expectedX, expectedY;
        };
        const struct
        {
            const char* name;
            ControlStyle style;
            float xSensitivity;
            Step steps[3];
        } cases[] = {
            {"absolute: from the image's centre", ControlStyle::Absolute, 1.0F, {{350.0F, 500.0F, 1.0F, 0.0F}, {300.0F, 560.0F, 0.0F, 1.0F}, {330.0F, 540.0F, 0.6F, 0.8F}}},
            {"relative: from the press", ControlStyle::Relative, 1.0F, {{350.0F, 500.0F, 0.0F, 0.0F}, {350.0F, 430.0F, 0.0F, -1.0F}, {380.0F, 540.0F, 0.6F, 0.8F}}},
            {"relative, x twice as sensitive, normalised again", ControlStyle::Relative, 2.0F,
             {{350.0F, 500.0F, 0.0F, 0.0F}, {380.0F, 540.0F, 1.2F / std::sqrt(2.08F), 0.8F / std::sqrt(2.08F)}, {350.0F, 590.0F, 0.0F, 1.0F}}},
            {"swipe: the last move's direction, from the press on; none without a move", ControlStyle::Swipe, 1.0F, {{350.0F, 500.0F, 0.0F, 0.0F}, {350.0F, 450.0F, 0.0F, -1.0F}, {350.0F, 450.0F, 0.0F, 0.0F}}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            System::String* horizontal = Unique("PadX");
            System::String* vertical = Unique("PadY");
            TouchPad* pad = MakeControl<TouchPad>("Pad", 200.0F, 400.0F, 200.0F, 200.0F, [&](TouchPad* p) {
                p->controlStyle = c.style;
                p->Xsensitivity = c.xSensitivity;
                p->horizontalAxisName = horizontal;
                p->verticalAxisName = vertical;
            });
            Tick();
            const int finger = Press(c.steps[0].x, c.steps[0].y);
            for (const Step& step : c.steps)
            {
                SCOPED_TRACE(testing::Message() << step.x << ", " << step.y);
                const bool pressed = &step == &c.steps[0];
                if (!pressed)
                    Move(finger, step.x, step.y);
                Tick();
                EXPECT_NEAR(step.expectedX, Axis(horizontal), 1e-5F);
                EXPECT_NEAR(step.expectedY, Axis(vertical), 1e-5F);
            }
            Release(finger, c.steps[2].x, c.steps[2].y);
            Tick();
            EXPECT_EQ(0.0F, Axis(horizontal));
            EXPECT_EQ(0.0F, Axis(vertical));
            EXPECT_EQ(-1, pad->m_Id);
            pad->get_gameObject()->SetActive(false);
            EXPECT_FALSE(Manager::AxisExists(horizontal));
            EXPECT_FALSE(Manager::AxisExists(vertical));
        }
    }

    TEST_F(OnScreenControlsTest, TiltInput_MapsTheAngleThroughInverseLerp_AndMouseMappingsUseTheScreenWidth)
    {
        // 15 degrees about either axis: sin and cos of 15 degrees.
        const float s15 = 0.25881904F, c15 = 0.96592583F;
        const struct
        {
            const char* name;
            TiltAxis around;
            float offset;
            Vector3 acceleration;
            float expected;
        } cases[] = {
            {"flat on its back: 0", TiltAxis::ForwardAxis, 0.0F, Vector3(0.0F, -1.0F, 0.0F), 0.0F},
            {"15 degrees right of 25", TiltAxis::ForwardAxis, 0.0F, Vector3(s15, -c15, 0.0F), 0.6F},
            {"15 degrees left, offset 10", TiltAxis::ForwardAxis, 10.0F, Vector3(-s15, -c15, 0.0F), -0.2F},
            {"past the full tilt clamps", TiltAxis::ForwardAxis, 20.0F, Vector3(s15, -c15, 0.0F), 1.0F},
            {"sideways reads z, not x", TiltAxis::SidewaysAxis, 0.0F, Vector3(s15, -c15, -s15), -0.6F},
            {"no acceleration: 0, the offset unused", TiltAxis::ForwardAxis, 10.0F, Vector3(0.0F, 0.0F, 0.0F), 0.0F},
        };
        double timestamp = 1.0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            System::String* steer = Unique("Tilt");
            TiltInput* tilt = MakeControl<TiltInput>("Tilt", 0.0F, 0.0F, 10.0F, 10.0F, [&](TiltInput* t) {
                t->mapping->axisName = steer;
                t->tiltAroundAxis = c.around;
                t->centreAngleOffset = c.offset;
            });
            iphone::OnDidAccelerate(c.acceleration.x, c.acceleration.y, c.acceleration.z, timestamp += 0.02);
            Tick();
            EXPECT_NEAR(c.expected, Axis(steer), 1e-5F);
            tilt->get_gameObject()->SetActive(false);
            EXPECT_FALSE(Manager::AxisExists(steer));
        }

        // 0.6 of the screen's 640-pixel width, whichever coordinate.
        iphone::OnDidAccelerate(s15, -c15, 0.0F, timestamp += 0.02);
        for (AxisMappingType type : {AxisMappingType::MousePositionX, AxisMappingType::MousePositionY, AxisMappingType::MousePositionZ})
        {
            SCOPED_TRACE(static_cast<int>(type));
            Manager::SetVirtualMousePositionX(0.0F);
            Manager::SetVirtualMousePositionY(0.0F);
            Manager::SetVirtualMousePositionZ(0.0F);
            TiltInput* tilt = MakeControl<TiltInput>("TiltMouse", 0.0F, 0.0F, 10.0F, 10.0F, [&](TiltInput* t) { t->mapping->type = type; });
            Tick();
            const Vector3 mouse = Manager::get_mousePosition();
            const float expected = 0.6F * kScreenWidth;
            EXPECT_NEAR(type == AxisMappingType::MousePositionX ? expected : 0.0F, mouse.x, 1e-3F);
            EXPECT_NEAR(type == AxisMappingType::MousePositionY ? expected : 0.0F, mouse.y, 1e-3F);
            EXPECT_NEAR(type == AxisMappingType::MousePositionZ ? expected : 0.0F, mouse.z, 1e-3F);
            tilt->get_gameObject()->SetActive(false);
        }
    }

    TEST_F(OnScreenControlsTest, ButtonHandlerAndInputAxisScrollbar_WriteTheirNamedButtonAndAxis)
    {
        System::String* name = Unique("Action");
        ButtonHandler* handler = MakeControl<ButtonHandler>("Handler", 0.0F, 0.0F, 10.0F, 10.0F, [&](ButtonHandler* h) { h->Name = name; });
        Tick();
        handler->SetDownState();
        Tick();
        EXPECT_TRUE(Manager::GetButton(name));
        EXPECT_TRUE(Manager::GetButtonDown(name));
        handler->SetUpState();
        Tick();
        EXPECT_FALSE(Manager::GetButton(name));
        EXPECT_TRUE(Manager::GetButtonUp(name));
        handler->SetAxisPositiveState();
        EXPECT_EQ(1.0F, Axis(name));
        handler->SetAxisNegativeState();
        EXPECT_EQ(-1.0F, Axis(name));
        handler->SetAxisNeutralState();
        EXPECT_EQ(0.0F, Axis(name));

        System::String* axis = Unique("Scroll");
        InputAxisScrollbar* scrollbar = MakeControl<InputAxisScrollbar>("Scrollbar", 0.0F, 0.0F, 10.0F, 10.0F, [&](InputAxisScrollbar* s) { s->axis = axis; });
        for (const auto [value, expected] : {std::pair{0.0F, -1.0F}, {0.75F, 0.5F}, {1.0F, 1.0F}})
        {
            scrollbar->HandleInput(value);
            EXPECT_EQ(expected, Axis(axis)) << value;
        }
    }

    class MobileControlRigTest : public CrossPlatformInputTest
    {
    };

    TEST_F(MobileControlRigTest, SwitchesItsChildrenOn_AndMakesAnEventSystemOnlyWhenTheSceneHasNone)
    {
        for (const bool sceneHasOne : {false, true})
        {
            SCOPED_TRACE(sceneHasOne);
            if (sceneHasOne)
                MakeWith<ZuvevEngine::EventSystems::EventSystem>("Existing");
            ZuvevEngine::GameObject* rig = Make("Rig");
            rig->SetActive(false);
            ZuvevEngine::GameObject* first = Make("First", rig);
            ZuvevEngine::GameObject* second = Make("Second", rig);
            ZuvevEngine::GameObject* grandchild = Make("Grandchild", first);
            first->SetActive(false);
            second->SetActive(false);
            grandchild->SetActive(false);
            rig->AddComponent<MobileControlRig>();
            rig->SetActive(true);
            EXPECT_TRUE(first->get_activeSelf());
            EXPECT_TRUE(second->get_activeSelf());
            EXPECT_FALSE(grandchild->get_activeSelf()) << "direct children only";
            Tick();

            auto systems = ZuvevEngine::Object::FindObjectsOfType<ZuvevEngine::EventSystems::EventSystem>();
            ASSERT_EQ(1U, systems.Length());
            ZuvevEngine::GameObject* made = systems[0]->get_gameObject();
            if (!sceneHasOne)
            {
                m_Made.push_back(made->GetInstanceID());
                EXPECT_EQ("EventSystem", made->get_name()->ToUTF8());
                EXPECT_NE(nullptr, made->GetComponent<ZuvevEngine::EventSystems::StandaloneInputModule>());
            }
            else
            {
                EXPECT_EQ("Existing", made->get_name()->ToUTF8());
            }
            DestroyMade();
            Tick();
        }
    }
}
