#include "Game/InputHandler.h"
#include "Game/GameConfig.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Input/Input.h"
#include "EngineScriptingAPI/Screen.h"
#include "Game/GameLogic.h"
#include "Game/Screenshot/ScreenshotManager.h"
#include "Game/UI/MenuLogic.h"
#include "UIFramework/EventSystem/EventSystem.h"

VU2RID_DESCRIBE(Game::InputHandler)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(isPressed);
    VU2RID_PRIVATE_FIELD(pressedUiObject);
    VU2RID_PRIVATE_FIELD(pointerId);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Update);
}

namespace Game
{
    ZuvevEngine::ObjectRef<InputHandler> InputHandler::instance;

    void InputHandler::Awake()
    {
        instance = this;
        ZuvevEngine::Input::set_multiTouchEnabled(false);
        pointerId = -1;
        const int32_t platform = ZuvevEngine::Application::get_platform();
        if (platform == kPlatformIPhone || platform == kPlatformAndroid)
            pointerId = 0;
    }

    void InputHandler::Update()
    {
        using ZuvevEngine::Input;
        using ZuvevEngine::EventSystems::EventSystem;
        const int32_t state = GameLogic::instance->gameState;
        if (state == kGameStateShop)
            return;
        const bool pressed = Input::GetMouseButtonDown(0);
        const bool released = Input::GetMouseButtonUp(0);
        if (!pressed && !released && state == kGameStatePlaying)
            return;
        const bool belowLine = Input::get_mousePosition().y < float(ZuvevEngine::Screen::get_height()) * kTopLine;
        if (state == kGameStatePlaying)
        {
            if (pressed && belowLine)
            {
                ZuvevEngine::ObjectRef<EventSystem> events = EventSystem::get_current();
                if (events->IsPointerOverGameObject(pointerId))
                    pressedUiObject = events->get_currentSelectedGameObject();
                else
                    isPressed = true;
            }
            if (released)
                isPressed = false;
            return;
        }
        isPressed = false;
        // The screen fade holds tap-to-play for the frame.
        if (ScreenFadeInOut::IsFading() || (!pressed && !released))
            return;
        ZuvevEngine::ObjectRef<EventSystem> events = EventSystem::get_current();
        const bool overUi = events->IsPointerOverGameObject(pointerId);
        if (pressed && belowLine && overUi)
            pressedUiObject = events->get_currentSelectedGameObject();
        if (released)
        {
            if (belowLine && !overUi && !pressedUiObject && state == kGameStateMenu)
            {
                // As the play button does; a scene without the menus starts the run itself.
                if (MenuLogic::instance)
                    MenuLogic::instance->PressMenuButtonPlay();
                else
                    GameLogic::instance->GameStart();
                return;
            }
            pressedUiObject = nullptr;
        }
    }
}
