#include "Platform/Application/PlatformApplication.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
class NotificationCenterTest : public ::testing::Test
{
protected:
    app::NotificationCenter center;  // a private centre: the default one is the process's
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, Post_CallsObserversOfTheName_InOrder_FromAnySender)
{
    int a = 0, b = 0, sender = 0;
    center.AddObserver(&a, "Ping", [&](const app::Notification& n) { calls.push_back("a:" + n.name + (n.object == &sender ? "+sender" : "")); });
    center.AddObserver(&b, "Ping", [&](const app::Notification&) { calls.push_back("b"); });
    center.AddObserver(&b, "Pong", [&](const app::Notification&) { calls.push_back("pong"); });
    center.Post("Ping", &sender);
    center.Post("Ping");
    EXPECT_EQ((std::vector<std::string>{ "a:Ping+sender", "b", "a:Ping", "b" }), calls);
}

TEST_F(NotificationCenterTest, RemoveObserver_ByNameOrWhole_AlsoDuringAPost)
{
    int a = 0, b = 0;
    center.AddObserver(&a, "Ping", [&](const app::Notification&) {
        calls.push_back("a");
        center.RemoveObserver(&b);  // b was due next in this post
        center.AddObserver(&a, "Ping", [&](const app::Notification&) { calls.push_back("late"); });
    });
    center.AddObserver(&b, "Ping", [&](const app::Notification&) { calls.push_back("b"); });
    center.AddObserver(&b, "Pong", [&](const app::Notification&) { calls.push_back("pong"); });
    center.Post("Ping");
    EXPECT_EQ((std::vector<std::string>{ "a" }), calls) << "a removed observer is not called; an added one waits";
    center.Post("Pong");
    EXPECT_EQ(0, center.ObservationCount("Pong"));

    calls.clear();
    center.RemoveObserver(&a, "Pong");  // another name: nothing goes
    EXPECT_EQ(2, center.ObservationCount("Ping"));
    center.RemoveObserver(&a, "Ping");
    center.Post("Ping");
    EXPECT_TRUE(calls.empty());
}

TEST(AssertionHandlerTest, ReplacedHandler_GetsMessageFileLine_DefaultAborts)
{
    std::string seen;
    app::SetAssertionHandler([&](const char* message, const char* file, int line) { seen = std::string(message) + "@" + file + ":" + std::to_string(line); });
    const int line = __LINE__ + 1;
    PLATFORM_ASSERTION_FAILURE("DisplayManager allows only UIScreen as subscript");
    EXPECT_EQ("DisplayManager allows only UIScreen as subscript@" __FILE__ ":" + std::to_string(line), seen);
    app::SetAssertionHandler(nullptr);
    EXPECT_DEATH(app::HandleAssertionFailure("boom", "Here.mm", 7), "Assertion failure in Here.mm:7: boom");
}
}
