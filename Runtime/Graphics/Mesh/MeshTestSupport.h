#pragma once
// A scene fixture that makes meshes from code and destroys them after the test.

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
