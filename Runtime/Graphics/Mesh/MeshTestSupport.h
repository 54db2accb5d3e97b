#pragma once
// A scene fixture that makes meshes from code and destroys them after the
// test, and a reader of one channel.

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

class MeshFixture : public SceneTest::SceneFixture
{
protected:
    void TearDown() override
    {
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        SceneTest::SceneFixture::TearDown();
    }

    Mesh& MakeMesh()
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>();
        m_Made.push_back(mesh->GetInstanceID());
        return *mesh;
    }

private:
    std::vector<int> m_Made;
};

// Every vertex's value of the channel, read as T.
template<class T>
std::vector<T> ChannelValues(const Mesh& mesh, ShaderChannel channel)
{
    std::vector<T> values;
    StrideIterator<T> it = mesh.GetVertexData().MakeStrideIterator<T>(channel);
    for (uint32_t v = 0; it.GetPointer() != nullptr && v < mesh.GetVertexCount(); ++v, ++it)
        values.push_back(*it);
    return values;
}
