// The on-screen keyboard in a window: a script opens the keyboard, the
// window's text events type into it and Return closes it.
#include "Classes/UI/Keyboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/UI/KeyboardTestSupport.h"
#include "EngineScriptingAPI/Input/TouchScreenKeyboard.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/ManagedRuntime/CorlibTestSupport.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Platform/Window/Window.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"

namespace
{
struct KeyboardWindowTest : ::testing::Test
{
    void SetUp() override
    {
        std::string error;
        window = window::Window::Open("keyboard", 320, 480, error);
        ASSERT_NE(nullptr, window) << error;
        KeyboardTestSupport::Install(glView);
        Vu2Rid::StartRuntimeForTests();
        RegisterAllInternalCalls();
    }
    void TearDown() override { KeyboardTestSupport::Remove(); }

    void Push(SDL_Event event)
    {
        event.key.windowID = window->ID();  // the same place in key and text events
        ASSERT_EQ(1, SDL_PushEvent(&event));
    }
    void Type(const char* text)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        Push(event);
    }
    void Press(SDL_Keycode key)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        Push(event);
    }

    std::unique_ptr<window::Window> window;
    display::View glView{ { 0, 0, 320, 480 }, display::View::kRendering };
};

TEST_F(KeyboardWindowTest, ScriptKeyboard_TypedThroughWindowEvents_ReturnIsDone)
{
    namespace Script = ZuvevEngine;
    Script::TouchScreenKeyboard* keyboard =
        Script::TouchScreenKeyboard::Open(Vu2Rid::NewString(""), Script::TouchScreenKeyboardType::Default, true, false);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "not before the frame";
    ZuvevDeliverUIEvents();
    app::RunLoop::Main().RunOnce();
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ((display::Rect{ 0, 480 - 216, 320, 216 }), KeyboardDelegate::Instance().area()) << "the window's bottom";

    for (const char* text : { "a", "b", "c" })
        Type(text);
    Press(SDLK_RETURN);
    window::PumpEvents();
    EXPECT_TRUE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    EXPECT_EQ("abc", CorlibTest::U8(keyboard->get_text()));

    app::RunLoop::Main().RunOnce();
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(SDL_IsTextInputActive()) << "the field resigned";
    keyboard->Destroy();
}
}
