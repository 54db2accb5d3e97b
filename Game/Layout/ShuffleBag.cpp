#include "Game/Layout/ShuffleBag.h"

#include <string>

VU2RID_DESCRIBE(Game::ShuffleBag)
{
    VU2RID_PRIVATE_FIELD(items);
    VU2RID_PRIVATE_FIELD(cursor);
    VU2RID_PRIVATE_FIELD(random);
    VU2RID_CONSTRUCTOR(Ctor);
    c.Method<static_cast<void (Self::*)(int32_t)>(&Self::Add)>("Add");
    c.Method<static_cast<void (Self::*)(int32_t, int32_t)>(&Self::Add)>("Add");
    VU2RID_METHOD(Clear);
    VU2RID_METHOD(IsEmpty);
    VU2RID_METHOD(Next);
    VU2RID_METHOD(Remove);
    VU2RID_METHOD(ShuffleList);
    VU2RID_VIRTUAL(Finalize);
}

namespace Game
{
    using IntList = System::Collections::Generic::List<int32_t>;

    void ShuffleBag::Ctor()
    {
        items = IntList::New();
        cursor = -1;
        random = System::Random::New();
    }

    void ShuffleBag::Add(int32_t item) { items->Add(item); }

    void ShuffleBag::Add(int32_t item, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            items->Add(item);
    }

    void ShuffleBag::Clear()
    {
        items->Clear();
        cursor = -1;
    }

    bool ShuffleBag::IsEmpty() { return items->get_Count() == 0; }

    void ShuffleBag::ShuffleList()
    {
        System::Random* shuffle = System::Random::New();
        // Held in a local: the generator's calls cannot be seen to leave the
        // field alone, so the list would be loaded again after each.
        IntList* list = items;
        for (int32_t n = list->get_Count() - 1; n >= 1; --n)
        {
            const int32_t k = shuffle->Next(n + 1);
            const int32_t kept = list->get_Item(n);
            list->set_Item(n, list->get_Item(k));
            list->set_Item(k, kept);
        }
    }

    int32_t ShuffleBag::Draw(bool& reshuffled)
    {
        reshuffled = cursor < 1;
        if (reshuffled)
        {
            cursor = items->get_Count() - 1;
            ShuffleList();
            return items->get_Item(0);
        }
        IntList* list = items;
        const int32_t last = cursor;
        const int32_t k = random->Next(last + 1);
        const int32_t value = list->get_Item(k);
        list->set_Item(k, list->get_Item(last));
        list->set_Item(last, value);
        cursor = last - 1;
        return value;
    }

    int32_t ShuffleBag::Next()
    {
        if (IsEmpty())
            return -1;
        bool reshuffled = false;
        return Draw(reshuffled);
    }

    int32_t ShuffleBag::Remove()
    {
        if (IsEmpty())
            return -1;
        bool reshuffled = false;
        const int32_t value = Draw(reshuffled);
        if (!reshuffled)
            items->Remove(value);
        return value;
    }

    System::String* ShuffleBag::ToString()
    {
        std::u16string text;
        for (int32_t item : *items)
        {
            text += kSeparator;
            Vu2Rid::AppendText(text, item);
        }
        return System::String::New(text);
    }

    void ShuffleBag::Finalize()
    {
        if (items != nullptr)
            items->Clear();
    }

    void RegisterShuffleBag(Vu2RidImage* image, const char* nameSpace) { Vu2Rid::RegisterClass<ShuffleBag>(image, nameSpace, "ShuffleBag"); }
}
