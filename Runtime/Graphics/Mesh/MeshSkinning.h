#pragma once
// CPU deformation of skinned meshes: the active blend shapes first, then the
// bone skinning, by the vector kernels for the packed layout of stream 0
// (position, normal, tangent) and by a generic routine for any other layout.
//
// Threads: any (skinning jobs); a record is read by one thread at a time and
// its destination is written by that thread only.

struct SkinMeshInfo;

// The whole deformation of one record: waits for the bone-matrix job, then
// writes vertexCount vertices to the destination (nothing without one).
void DeformSkinnedMesh(SkinMeshInfo& info);
// The job entry: the mapped vertex output, when the device set one, becomes
// the destination; the record is freed afterwards when freeAfterJob is set.
void DeformSkinnedMeshJob(SkinMeshInfo* info);

// The vector kernels. False when the record is not in their layout (tangents
// without normals, or strides other than the packed 12, 24 or 40 bytes); then
// nothing is written.
bool SkinMeshOptimizedMobile(SkinMeshInfo& info);
// The generic skinning over the record's offsets and strides (1, 2 or 4 bones
// per vertex; other counts write nothing). Strides above 255 bytes, or
// channels that do not fit in them, write nothing.
void SkinMeshMathLib(SkinMeshInfo& info);
