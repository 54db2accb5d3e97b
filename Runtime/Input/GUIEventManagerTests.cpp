#include "Runtime/Input/GUIEventManager.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
InputEvent MakeEvent(int64_t type, int display = 0)
{
    InputEvent event;
    event.Init(display);
    event.type = type;
    return event;
}

TEST(GUIEventManagerTest, Queue_DropsIgnoreAndType16_KeepsOrder)
{
    GUIEventManager queue;
    queue.QueueEvent(MakeEvent(InputEvent::kIgnore));
    queue.QueueEvent(MakeEvent(InputEvent::kNeverQueued));
    EXPECT_EQ(0, queue.GetEventCount());
    queue.QueueEvent(MakeEvent(InputEvent::kMouseMove, 0));
    queue.QueueEvent(MakeEvent(InputEvent::kMouseDown, 1));
    queue.QueueEvent(MakeEvent(InputEvent::kMouseUp, 0));
    ASSERT_EQ(3, queue.GetEventCount());
    EXPECT_EQ(InputEvent::kMouseUp, queue.GetLastEventForDisplay(0)->type);
    EXPECT_EQ(nullptr, queue.GetLastEventForDisplay(2));
    queue.RemoveEventAtIndex(1);
    EXPECT_EQ(InputEvent::kMouseUp, queue.GetEventAtIndex(1).type);

    InputEvent out;
    ASSERT_TRUE(queue.PopEvent(out));
    EXPECT_EQ(InputEvent::kMouseMove, out.type);
    queue.ClearEvents();
    EXPECT_EQ(0, queue.GetEventCount());
}

TEST(GUIEventManagerTest, PopEvent_OnAnEmptyQueue_LeavesTheOutputAlone)
{
    GUIEventManager queue;
    InputEvent out = MakeEvent(InputEvent::kMouseDrag);
    out.clickCount = 7;
    EXPECT_FALSE(queue.PopEvent(out));
    EXPECT_EQ(InputEvent::kMouseDrag, out.type);
    EXPECT_EQ(7, out.clickCount);
}

TEST(GUIEventManagerTest, Copies_OwnTheirCommandName)
{
    InputEvent event = MakeEvent(InputEvent::kUsed);
    event.SetCommandString("Copy");
    InputEvent copy(event);
    InputEvent assigned = MakeEvent(InputEvent::kMouseUp);
    assigned.SetCommandString("old");
    assigned = event;
    event.SetCommandString("Paste");
    EXPECT_STREQ("Copy", copy.GetCommandString());
    EXPECT_STREQ("Copy", assigned.GetCommandString());
    EXPECT_NE(copy.GetCommandString(), assigned.GetCommandString());

    GUIEventManager queue;
    queue.QueueEvent(event);
    event.SetCommandString(nullptr);
    InputEvent out;
    ASSERT_TRUE(queue.PopEvent(out));
    EXPECT_STREQ("Paste", out.GetCommandString());
    out.Init(3);
    EXPECT_EQ(nullptr, out.GetCommandString());
    EXPECT_EQ(3, out.displayIndex);
    EXPECT_EQ(InputEvent::kIgnore, out.type);
}
} // namespace
