#pragma once
// Stand-in for the culling output types of scene culling until it is built:
// an index list (visible positions within one renderer list) and one renderer
// list (bounds and scene nodes, parallel). Culling works on five lists:
// static scene, dynamic scene, the scene's intermediate renderers, the
// camera's intermediate renderers, extra renderers.

#include "Runtime/Camera/SceneNode.h"

class AABB;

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

class RendererCullData
{
public:
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int rendererCount = 0;
};
