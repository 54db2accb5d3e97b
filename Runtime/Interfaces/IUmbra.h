#pragma once
// What the renderer scene and scene culling ask of the occlusion-culling module: no
// implementation is registered in this player (GetIUmbra answers null unless
// a test installs one), so the scene never has a static part.
//
// Threads: main thread, except where a call says otherwise.

class AABB;
struct IndexList;
struct SceneCullingParameters;

namespace Umbra
{
    class Tome;
    class Visibility;
    class Query;
    class OcclusionBuffer;
}

class IUmbra
{
public:
    virtual ~IUmbra() {}
    // The number of objects baked into the occlusion data.
    virtual int GetObjectCount(const Umbra::Tome& tome) = 0;
    // The user index of object i (an index into the scene settings' renderer list).
    virtual int GetUserIndex(const Umbra::Tome& tome, int objectIndex) = 0;
    // The scene-level visibility data for the occlusion data; released through
    // ReleaseSceneVisibility.
    virtual Umbra::Visibility* CreateSceneVisibility(const Umbra::Tome& tome) = 0;
    virtual void ReleaseSceneVisibility(Umbra::Visibility* visibility) = 0;

    // What a cull with occlusion asks (the defaults answer as if nothing was
    // baked). The visibility data of one cull writes the visible static
    // objects into `staticVisible` when the query results are combined.
    virtual Umbra::Visibility* CreateCullVisibility(const Umbra::Tome& tome, IndexList& staticVisible) { return nullptr; }
    virtual void ReleaseCullVisibility(Umbra::Visibility* visibility) {}
    // A query object of its own for each query job after the first (which
    // uses the data's own, null here).
    virtual Umbra::Query* CreateQuery(const Umbra::Tome& tome) { return nullptr; }
    virtual void ReleaseQuery(Umbra::Query* query) {}
    // Share jobIndex of jobCount of the portal query; false when it failed
    // (the cull then goes on without occlusion). Runs on a worker thread.
    virtual bool QueryPortalVisibility(Umbra::Query* query, const SceneCullingParameters& parameters, Umbra::Visibility* visibility,
                                       int queryValue, int jobIndex, int jobCount) { return false; }
    // Merges the shares into the visibility data and its static list.
    virtual void CombineQueryResults(Umbra::Visibility* visibility, int jobCount) {}
    // The depth buffer the query left, for testing the other lists' boxes.
    virtual const Umbra::OcclusionBuffer* GetOcclusionBuffer(Umbra::Visibility* visibility) { return nullptr; }
    // Keeps, in place, the indices whose box the buffer does not hide. Runs on a worker thread.
    virtual void CullObjectsWithOcclusionBuffer(const Umbra::OcclusionBuffer* buffer, const AABB* bounds, IndexList& list) {}
};

// Tests install a fake; null restores the player's state.
void SetIUmbraForTests(IUmbra* value);
