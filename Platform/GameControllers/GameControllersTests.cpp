#include "Platform/GameControllers/GameControllers.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace
{
    using gamecontrollers::Controller;

    gamecontrollers::ControllerClass& Class()
    {
        return *gamecontrollers::LookUpClass(gamecontrollers::kFrameworkPath, gamecontrollers::kControllerClassName);
    }

    // A virtual SDL game controller, attached for the test's life.
    class VirtualPad
    {
    public:
        VirtualPad()
        {
            Class().controllers();  // the subsystem is up
            m_Device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
            m_Instance = SDL_JoystickGetDeviceInstanceID(m_Device);
            m_Joystick = SDL_JoystickOpen(m_Device);
        }
        ~VirtualPad()
        {
            SDL_JoystickClose(m_Joystick);
            for (int device = 0; device < SDL_NumJoysticks(); ++device)
                if (SDL_JoystickGetDeviceInstanceID(device) == m_Instance)
                    SDL_JoystickDetachVirtual(device);
        }
        bool Attached() const { return m_Joystick != nullptr; }
        void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(m_Joystick, axis, value); }
        void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(m_Joystick, button, down ? 1 : 0); }

    private:
        int m_Device = -1;
        SDL_Joystick* m_Joystick = nullptr;
        SDL_JoystickID m_Instance = -1;
    };
}

TEST(GameControllersTest, LookUp_AnswersTheClassOnlyForItsNameInAnInstalledFramework)
{
    EXPECT_NE(nullptr, gamecontrollers::LookUpClass("/System/Library/Frameworks/GameController.framework", "GCController"));
    EXPECT_EQ(nullptr, gamecontrollers::LookUpClass(gamecontrollers::kFrameworkPath, "GCKeyboard"));
    EXPECT_EQ(nullptr, gamecontrollers::LookUpClass("/System/Library/Frameworks/Other.framework", "GCController"));
    EXPECT_EQ(nullptr, gamecontrollers::LookUpClass(nullptr, nullptr));
    gamecontrollers::SetFrameworkInstalled(false);
    EXPECT_EQ(nullptr, gamecontrollers::LookUpClass(gamecontrollers::kFrameworkPath, gamecontrollers::kControllerClassName));
    gamecontrollers::SetFrameworkInstalled(true);
}

TEST(GameControllersTest, ProgramControllers_ListInConnectionOrderWithTheirProfiles)
{
    auto plain = std::make_shared<Controller>(Controller::kGamepad);
    auto full = std::make_shared<Controller>(Controller::kExtendedGamepad | Controller::kMotion);
    Class().connect(plain);
    Class().connect(full);
    ASSERT_EQ((std::vector<Controller*>{ plain.get(), full.get() }), Class().controllers());
    EXPECT_NE(nullptr, plain->gamepad());
    EXPECT_EQ(nullptr, plain->extendedGamepad());
    EXPECT_EQ(nullptr, plain->motion());
    EXPECT_EQ(nullptr, full->gamepad());
    EXPECT_NE(nullptr, full->motion());
    Class().disconnect(plain.get());
    EXPECT_EQ(std::vector<Controller*>{ full.get() }, Class().controllers());
    Class().disconnect(full.get());
    EXPECT_TRUE(Class().controllers().empty());
}

TEST(GameControllersTest, HostController_MapsToTheExtendedProfile_AndLeavesTheListWhenDetached)
{
    Controller* controller = nullptr;
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.Attached()) << SDL_GetError();
        ASSERT_EQ(1u, Class().controllers().size()) << "listed once attached";
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);   // up
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
        pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);  // part of the way
        pad.Button(SDL_CONTROLLER_BUTTON_A, true);
        pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
        pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
        const std::vector<Controller*>& list = Class().controllers();
        ASSERT_EQ(1u, list.size());
        controller = list[0];
        EXPECT_EQ(nullptr, controller->gamepad());
        const gamecontrollers::ExtendedGamepad* extended = controller->extendedGamepad();
        ASSERT_NE(nullptr, extended);
        EXPECT_EQ(1.0F, extended->leftThumbstick.yAxis) << "y points up";
        EXPECT_TRUE(extended->leftThumbstick.up.pressed);
        EXPECT_EQ(1.0F, extended->rightThumbstick.xAxis);
        EXPECT_GT(extended->leftTrigger.value, 0.0F);
        EXPECT_LT(extended->leftTrigger.value, 1.0F);
        EXPECT_EQ(0.0F, extended->rightTrigger.value);
        EXPECT_TRUE(extended->buttonA.pressed);
        EXPECT_EQ(1.0F, extended->buttonA.value);
        EXPECT_FALSE(extended->buttonB.pressed);
        EXPECT_EQ(-1.0F, extended->dpad.xAxis);
        EXPECT_TRUE(extended->dpad.left.pressed);
        EXPECT_TRUE(extended->rightShoulder.pressed);
        EXPECT_FALSE(extended->leftShoulder.pressed);
    }
    EXPECT_TRUE(Class().controllers().empty());
}

TEST(GameControllersTest, StartButton_CallsThePauseHandlerOncePerPress)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    ASSERT_EQ(1u, Class().controllers().size());
    Controller& controller = *Class().controllers()[0];
    EXPECT_FALSE(controller.hasPauseHandler());
    int pauses = 0;
    controller.setPauseHandler([&](Controller& paused) {
        EXPECT_EQ(&controller, &paused);
        ++pauses;
    });
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    Class().controllers();
    Class().controllers();  // held: no second call
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    Class().controllers();
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    Class().controllers();
    EXPECT_EQ(2, pauses);
    controller.setPauseHandler(nullptr);
    EXPECT_FALSE(controller.hasPauseHandler());
}
