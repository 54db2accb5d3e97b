#include "Runtime/Animation/Avatar.h"

#include "Runtime/zevuvaz/animation/Avatar.h"

Avatar::Avatar(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode), m_ObjectUsers(this) {}

bool Avatar::IsHuman() const { return m_Avatar != nullptr && m_Avatar->isHuman(); }
