#include "Runtime/Animation/Avatar.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/zevuvaz/animation/Avatar.h"
#include "Runtime/zevuvaz/human/TestHumanoid.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

TEST(Avatar, IsHumanOnlyWithAHumanWhoseSkeletonHasNodes)
{
    EnsureAllClassesRegistered();
    zevuvaz::memory::CountingAllocator alloc;
    zevuvaz::human::TestHumanoid humanoid(alloc);
    Avatar* avatar = static_cast<Avatar*>(Object::AllocateAndAssignInstanceID(ProduceObject<Avatar>(kMemResource, kCreateObjectDefault)));
    EXPECT_EQ(nullptr, avatar->GetAsset());
    EXPECT_FALSE(avatar->IsHuman());

    zevuvaz::animation::AvatarConstant* generic = zevuvaz::animation::CreateAvatarConstant(
        &humanoid.Skeleton(), &humanoid.ReferencePose(), &humanoid.ReferencePose(), nullptr, nullptr, -1, math::trsX(), alloc);
    avatar->SetAsset(generic);
    EXPECT_FALSE(avatar->IsHuman());

    zevuvaz::animation::AvatarConstant* human = zevuvaz::animation::CreateAvatarConstant(
        &humanoid.Skeleton(), &humanoid.ReferencePose(), &humanoid.ReferencePose(), &humanoid.GetHuman(), nullptr, -1,
        math::trsX(), alloc);
    avatar->SetAsset(human);
    EXPECT_EQ(human, avatar->GetAsset());
    EXPECT_TRUE(avatar->IsHuman());

    // A human whose skeleton has no nodes.
    zevuvaz::skeleton::Skeleton empty{};
    zevuvaz::human::Human& h = humanoid.GetHuman();
    zevuvaz::skeleton::Skeleton* kept = h.m_HumanSkeleton.Get();
    h.m_HumanSkeleton.Set(&empty);
    EXPECT_FALSE(avatar->IsHuman());
    h.m_HumanSkeleton.Set(kept);

    DestroySingleObject(avatar);
    zevuvaz::animation::DestroyAvatarConstant(generic, alloc);
    zevuvaz::animation::DestroyAvatarConstant(human, alloc);
}
