#include "Game/Layout/ShuffleBag.h"

#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Road/RoadTestSupport.h"

namespace GameTests
{
    using Game::ShuffleBag;

    // With the runtime clock still, every generator starts from one seed, so
    // the bag's draws repeat and a plain model of the algorithm (its own
    // generator, and a new one per shuffle, made at the same tick) agrees.
    class ShuffleBagTest : public GameTest
    {
    protected:
        void SetUp() override
        {
            GameTest::SetUp();
            Vu2Rid::SetRuntimeClock(&StillClock::kClock);
        }
        void TearDown() override
        {
            Vu2Rid::SetRuntimeClock(nullptr);
            GameTest::TearDown();
        }

        struct Model
        {
            std::vector<int32_t> items;
            int32_t cursor = -1;
            System::Random* random = System::Random::New();

            int32_t Draw(bool remove)
            {
                if (items.empty())
                    return -1;
                if (cursor < 1)
                {
                    cursor = int32_t(items.size()) - 1;
                    System::Random* shuffle = System::Random::New();
                    for (int32_t n = cursor; n >= 1; --n)
                        std::swap(items[size_t(n)], items[size_t(shuffle->Next(n + 1))]);
                    return items[0];
                }
                const int32_t k = random->Next(cursor + 1);
                const int32_t value = items[size_t(k)];
                items[size_t(k)] = items[size_t(cursor)];
                items[size_t(cursor)] = value;
                --cursor;
                if (remove)
                    items.erase(std::find(items.begin(), items.end(), value));
                return value;
            }
        };

        static std::string Text(ShuffleBag* bag) { return bag->ToString()->ToUTF8(); }
        static std::string Text(const std::vector<int32_t>& items)
        {
            std::string text;
            for (int32_t item : items)
                text += ", " + std::to_string(item);
            return text;
        }
    };

    TEST_F(ShuffleBagTest, ANewBag_IsEmpty_AndDrawsMinusOne)
    {
        ShuffleBag* bag = Vu2Rid::New<ShuffleBag>();
        EXPECT_TRUE(bag->IsEmpty());
        EXPECT_EQ(-1, bag->Next());
        EXPECT_EQ(-1, bag->Remove());
        EXPECT_EQ("", Text(bag));
    }

    TEST_F(ShuffleBagTest, Add_AppendsCountCopies_AndToStringPutsTheSeparatorBeforeEveryItem)
    {
        ShuffleBag* bag = Vu2Rid::New<ShuffleBag>();
        bag->Add(5);
        bag->Add(7, 3);
        bag->Add(9, 0);
        bag->Add(-2, -1);
        EXPECT_FALSE(bag->IsEmpty());
        EXPECT_EQ(", 5, 7, 7, 7", Text(bag));
    }

    TEST_F(ShuffleBagTest, Next_ReshufflesBelowCursorOneReturningItemZero_ElseSwapsTheDrawToTheCursor)
    {
        ShuffleBag* bag = Vu2Rid::New<ShuffleBag>();
        Model model;
        for (int32_t i = 0; i < 6; ++i)
        {
            bag->Add(i * 10);
            model.items.push_back(i * 10);
        }
        // Four rounds of six: a reshuffle, then five draws from 0 ... cursor.
        for (int draw = 0; draw < 24; ++draw)
        {
            SCOPED_TRACE(draw);
            const bool reshuffle = model.cursor < 1;
            const int32_t expected = model.Draw(false);
            ASSERT_EQ(expected, bag->Next());
            EXPECT_EQ(Text(model.items), Text(bag));
            EXPECT_EQ(model.cursor, bag->cursor);
            if (reshuffle)
                EXPECT_EQ(model.items[0], expected);
            else  // the drawn item now sits just past the cursor
                EXPECT_EQ(model.items[size_t(model.cursor + 1)], expected);
        }

        // Clear resets the cursor: the next draw after refilling reshuffles.
        bag->Clear();
        EXPECT_TRUE(bag->IsEmpty());
        EXPECT_EQ(-1, bag->cursor);
        EXPECT_EQ(-1, bag->Next());
        bag->Add(1, 2);
        bag->Add(3);
        model = Model{{1, 1, 3}};
        EXPECT_EQ(model.Draw(false), bag->Next());
        EXPECT_EQ(Text(model.items), Text(bag));
        EXPECT_EQ(2, bag->cursor);
    }

    TEST_F(ShuffleBagTest, Remove_AlsoTakesOutTheFirstItemOfTheDrawnValue_ExceptOnAReshuffle)
    {
        ShuffleBag* bag = Vu2Rid::New<ShuffleBag>();
        Model model;
        for (int32_t item : {4, 8, 4, 15, 16, 23, 4})
        {
            bag->Add(item);
            model.items.push_back(item);
        }
        // A reshuffle first (nothing removed), then a removal per draw until one item is left.
        const int32_t first = model.Draw(true);
        ASSERT_EQ(first, bag->Remove());
        EXPECT_EQ(7, bag->items->get_Count());
        for (int draw = 0; draw < 6; ++draw)
        {
            SCOPED_TRACE(draw);
            ASSERT_EQ(model.Draw(true), bag->Remove());
            EXPECT_EQ(Text(model.items), Text(bag));
            EXPECT_EQ(6 - draw, bag->items->get_Count());
        }
        // The cursor reached 0: the next removal is a reshuffle again.
        EXPECT_EQ(0, bag->cursor);
        ASSERT_EQ(model.Draw(true), bag->Remove());
        EXPECT_EQ(1, bag->items->get_Count());
    }
}
