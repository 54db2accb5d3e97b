#pragma once
// ShuffleBag: a bag of integers drawn in shuffled order, without repeats
// until every item was drawn once. A plain script object (not a component);
// nothing in the game draws from one, scenes' scripts may. Main thread.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Platform/ManagedRuntime/Vu2RidRandom.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"

namespace Game
{
    class ShuffleBag : public System::Object
    {
        VU2RID_CLASS(ShuffleBag, System::Object)
    public:
        System::Collections::Generic::List<int32_t>* items;
        // The last index still to be drawn from in this round; -1 when reset.
        int32_t cursor;
        // The draws within a round; seeded from the runtime clock when made.
        System::Random* random;

        void Ctor();
        void Add(int32_t item);
        // count copies of item; none for a count of 0 or less.
        void Add(int32_t item, int32_t count);
        void Clear();
        bool IsEmpty();
        // -1 when empty. A round's first draw (cursor below 1) reshuffles the
        // whole bag with a new generator and returns item 0; a later one draws
        // from 0 ... cursor and swaps the drawn item to the cursor.
        int32_t Next();
        // As Next; a draw that is not a reshuffle also takes the first item
        // of that value out of the bag.
        int32_t Remove();
        // Fisher-Yates from the end, with a new generator (default seed).
        void ShuffleList();
        // Each item as a decimal number, each preceded by kSeparator.
        System::String* ToString() override;
        void Finalize() override;

        static constexpr char16_t kSeparator[] = u", ";

    private:
        // The draw of Next and Remove; sets reshuffled when the round began anew.
        int32_t Draw(bool& reshuffled);
    };

    void RegisterShuffleBag(Vu2RidImage* image, const char* nameSpace);
}
