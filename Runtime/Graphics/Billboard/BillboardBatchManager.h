#pragma once
// The camera-facing billboard values shaders read (zuvev_BillboardTangent,
// zuvev_BillboardNormal, zuvev_BillboardCameraParams and the keyword
// "BILLBOARD_FACE_CAMERA_POS"), set once per camera and per shadow view, and
// the process-wide billboard manager holding the billboard vertex layout.
// The manager is made by its start-up function and freed at shut-down; the
// start-up also registers the billboard property names.
//
// Threads: the main thread, except AutoBillboardShaderProps, which a shadow
// map job uses on the keyword set and built-in table of the view it renders.

#include <functional>
#include <map>

#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class MeshVertexFormat;

// Built-in vector indices of the billboard values.
enum
{
    kBillboardNormal = 115,
    kBillboardTangent = 116,
    kBillboardCameraParams = 117,
};

// From a camera matrix m (column-major): the tangent is the matrix's third
// row crossed with the up axis, normalised, or its first row as it stands
// when that cross is (near) zero (a camera looking straight up or down); the
// normal is the tangent crossed with up, normalised; the angle about up is
// atan2(-t.x, t.z) in [0, 2 pi).
void CalculateBillboardProperties(const Matrix4x4f& m, Vector3f& tangent, Vector3f& normal, float& angle);

class BillboardBatchManager
{
public:
    // The vertex layout of billboard batches: position and two texture
    // coordinates in one stream.
    struct VertexLayout
    {
        VertexChannelsInfo channels;
        int stride;
        MeshVertexFormat* format;
    };

    // The keyword by the flag; tangent (t, 0), normal (n, 0) and camera
    // params (camera position, angle) of the camera matrix, in the table only.
    static void SetBillboardShaderProps(ShaderKeywordSet& keywords, BuiltinShaderParamValues& values, bool faceCameraPosition,
                                        const Matrix4x4f& cameraMatrix, const Vector3f& cameraPosition);

    // Sets the billboard values for one scope: saves the three vectors and the
    // keyword at construction; after Apply, the destructor puts them back.
    class AutoBillboardShaderProps
    {
    public:
        AutoBillboardShaderProps(ShaderKeywordSet& keywords, BuiltinShaderParamValues& values);
        ~AutoBillboardShaderProps();
        AutoBillboardShaderProps(const AutoBillboardShaderProps&) = delete;
        AutoBillboardShaderProps& operator=(const AutoBillboardShaderProps&) = delete;

        void Apply(bool faceCameraPosition, const Matrix4x4f& cameraMatrix, const Vector3f& cameraPosition);

    private:
        ShaderKeywordSet& m_Keywords;
        BuiltinShaderParamValues& m_Values;
        Vector4f m_SavedTangent;
        Vector4f m_SavedNormal;
        Vector4f m_SavedCameraParams;
        bool m_SavedFaceCameraPosition;
        bool m_Applied = false;
    };

    const VertexLayout& GetVertexLayout() const { return m_Layout; }
    int GetFaceCameraPositionKeyword() const { return m_FaceCameraPositionKeyword; }
    size_t GetBatchCount() const { return m_Batches.size(); }

    // Start-up and shut-down (registered; public for tests).
    static void StaticInitialize();
    static void StaticDestroy();

private:
    BillboardBatchManager();

    // Terrain billboard batches by terrain; this build draws none, so it stays empty.
    typedef std::map<int, int, std::less<int>, stl_allocator<std::pair<const int, int>, kMemTerrain> > BatchMap;
    BatchMap m_Batches;
    VertexLayout m_Layout;
    int m_FaceCameraPositionKeyword;
};

// The manager; null before start-up and after shut-down.
BillboardBatchManager* GetBillboardBatchManagerPtr();
