#pragma once
// "_LightMatrix0": world space into the light's texture space, which the
// forward and deferred light passes both upload.
//
// Threads: any (reads the record it is given).

class Matrix4x4f;
class SharedLightData;

// Column vectors multiplied on the left, over the light's world-to-local
// matrix without scale:
// - point: scale(1 / range), so the attenuation texture is read at the squared length;
// - spot: the same, then the cone's projection (w = 2 z / spot cotangent), so
//   xy / w + 0.5 is the cookie coordinate;
// - directional with a cookie: scale(1 / cookie size) then translate(0.5, 0.5, 0);
// - directional without a cookie, area: the identity (nothing reads it, but the
//   passes upload it).
void CalculateLightMatrix(const SharedLightData& light, Matrix4x4f& out);
