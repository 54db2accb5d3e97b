#include "Platform/Window/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    SDL_Event UserEvent(int code)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_USEREVENT;
        event.user.code = code;
        return event;
    }

    struct WindowFixture : ::testing::Test
    {
        void SetUp() override
        {
            std::string error;
            window = window::Window::Open("tests", 64, 48, error);
            ASSERT_NE(window, nullptr) << error;
        }
        void TearDown() override
        {
            for (int id : ids)
                window::RemoveEventObserver(id);
            window::SetEventHandler(nullptr);
        }
        std::unique_ptr<window::Window> window;
        std::vector<int> ids;
        std::vector<std::string> seen;
    };
}

TEST_F(WindowFixture, Open_GivesAnX11WindowOfThePointSize_TheMainUntilItGoes)
{
    EXPECT_NE(window->XDisplay(), nullptr);
    EXPECT_NE(window->XWindow(), 0u);
    EXPECT_EQ(window->Width(), 64);
    EXPECT_EQ(window->Height(), 48);
    EXPECT_EQ(window::Window::Main(), window.get());
    window.reset();
    EXPECT_EQ(window::Window::Main(), nullptr);
}

TEST_F(WindowFixture, PushedEvents_ReachObserversInOrderBeforeTheHandler_AConsumingObserverStopsThem)
{
    ids.push_back(window::AddEventObserver([this](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT)
            seen.push_back("first " + std::to_string(e.user.code));
        return false;
    }));
    ids.push_back(window::AddEventObserver([this](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT)
            seen.push_back("second " + std::to_string(e.user.code));
        return e.type == SDL_USEREVENT && e.user.code == 2;  // consumes 2
    }));
    ids.push_back(window::AddEventObserver([this](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT)
            seen.push_back("third " + std::to_string(e.user.code));
        return false;
    }));
    window::SetEventHandler([this](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT)
            seen.push_back("handler " + std::to_string(e.user.code));
    });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int code : { 1, 2 })
    {
        SDL_Event event = UserEvent(code);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    EXPECT_GE(window::PumpEvents(), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{ "first 1", "second 1", "third 1", "handler 1", "first 2", "second 2" }));
}

TEST_F(WindowFixture, AnObserverRemovedWhileEventsRun_SeesNoLaterEvent_OneAddedSeesTheNext)
{
    int removerId = 0, victimId = 0;
    removerId = window::AddEventObserver([&](const SDL_Event& e) {
        seen.push_back("remover " + std::to_string(e.user.code));
        window::RemoveEventObserver(removerId);  // itself
        window::RemoveEventObserver(victimId);   // one later in the list
        ids.push_back(window::AddEventObserver([this](const SDL_Event& e) {
            seen.push_back("added " + std::to_string(e.user.code));
            return false;
        }));
        return false;
    });
    victimId = window::AddEventObserver([&](const SDL_Event& e) {
        seen.push_back("victim " + std::to_string(e.user.code));
        return false;
    });
    window::RemoveEventObserver(12345);  // unknown: ignored
    window::DispatchEvent(UserEvent(1));
    window::DispatchEvent(UserEvent(2));
    EXPECT_EQ(seen, (std::vector<std::string>{ "remover 1", "added 2" }));
}

TEST(Window, WithoutADisplay_OpenAnswersNullWithAOneLineReason)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    EXPECT_EQ(window::Window::Open("tests", 64, 48, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(window::PumpEvents(), 0);
}
