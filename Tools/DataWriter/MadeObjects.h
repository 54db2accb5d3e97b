#pragma once
// For the tools that write data files: an object of a class made as a file
// load makes it (produced by class ID, then Reset), kept in a list its maker
// destroys after the write. Null when the class is not linked.

#include <vector>

#include "Runtime/BaseClasses/Object.h"

template<class T>
T* ProduceMadeObject(std::vector<Object*>& made)
{
    T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    if (object != nullptr)
    {
        object->Reset();
        made.push_back(object);
    }
    return object;
}
