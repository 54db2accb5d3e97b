#pragma once
// The avatar asset: the zevuvaz avatar constant of a character and the list
// of the objects using it (animators link their avatar user into it). The
// class has no row in the player's class table: no data in this player
// makes one. Main thread.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Misc/UserList.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

namespace zevuvaz
{
namespace animation
{
struct AvatarConstant;
}
}

class Avatar : public NamedObject
{
public:
    Avatar(MemLabelIdentifier label, ObjectCreationMode mode);
    static int GetClassIDStatic() { return 90; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }

    // Null when the asset has no data.
    const zevuvaz::animation::AvatarConstant* GetAsset() const { return m_Avatar; }
    // The constant stays its owner's.
    void SetAsset(const zevuvaz::animation::AvatarConstant* avatar) { m_Avatar = avatar; }
    // A constant whose human has a skeleton with at least one node.
    bool IsHuman() const;
    UserList& GetUserList() { return m_ObjectUsers; }

private:
    const zevuvaz::animation::AvatarConstant* m_Avatar = nullptr;
    UserList m_ObjectUsers;
};

// References to avatars keep their stored type name although the class has
// no row to name it.
template<>
inline const char* GetPPtrTypeString<Avatar>()
{
    return "PPtr<Avatar>";
}
