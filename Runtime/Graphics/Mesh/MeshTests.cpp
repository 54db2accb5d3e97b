#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
    class MeshTest : public SceneTest::SceneFixture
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
}

TEST_F(MeshTest, NewMesh_HasOneEmptySubMesh_NoVertices_ZeroBounds_IsReadable_AndBothDirtyBits)
{
    Mesh& mesh = MakeMesh();
    ASSERT_EQ(1, mesh.GetSubMeshCount());
    EXPECT_EQ(0u, mesh.GetSubMesh(0).indexCount);
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(AABB(Vector3f::zero, Vector3f::zero), mesh.GetBounds());
    EXPECT_TRUE(mesh.CanAccessFromScript());
    EXPECT_EQ(Mesh::kMeshVerticesDirty | Mesh::kMeshIndicesDirty, mesh.GetMeshStateFlags());
}
