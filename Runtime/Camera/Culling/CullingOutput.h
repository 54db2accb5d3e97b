#pragma once
// What one cull produces and works on: index lists (visible positions within
// one renderer list), the renderer lists themselves (bounds and scene nodes,
// parallel) and the culling output of the five lists every cull works on:
// static scene, dynamic scene, the scene's one-frame renderers, the camera's
// one-frame renderers, extra renderers.

#include "Runtime/Camera/SceneNode.h"

class AABB;

namespace Umbra
{
    class Visibility;
}

enum CullingListType
{
    kStaticRenderers = 0,
    kDynamicRenderers = 1,
    kSceneIntermediate = 2,
    kCameraIntermediate = 3,
    kTreeRenderers = 4,
    kVisibleListCount = 5,
};

struct IndexList
{
    int* indices = nullptr;
    int size = 0;
    int reservedSize = 0;
};

// An int array of `reserved` entries ("TempAlloc", 16-byte aligned), size 0.
// Destroying frees it and leaves the list empty; both accept an empty list.
void InitIndexList(IndexList& list, int reserved);
void DestroyIndexList(IndexList& list);

class RendererCullData
{
public:
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int rendererCount = 0;
};

struct CullingOutput
{
    IndexList visible[kVisibleListCount];
    // True while occlusion data culls this pass; a failed portal query clears it.
    bool useUmbraOcclusion = false;
    Umbra::Visibility* umbraVisibility = nullptr;
};

// All five lists with room for the renderer lists' counts.
void CreateCullingOutput(const RendererCullData* rendererLists, CullingOutput& output);
void DestroyCullingOutput(CullingOutput& output);
