#pragma once
// What actors, shapes and joints tell the scene they are in (PhysXScene.cpp).

#include "Platform/Physics3D/PhysXPrivate.h"

namespace physx
{
// Takes the actor's Bullet objects out of the scene's world and puts them
// back: around a change of its body shape, kinematic flag or trigger shapes.
void SceneRemoveActorObjects(PxScene& scene, PxRigidActor& actor);
void SceneAddActorObjects(PxScene& scene, PxRigidActor& actor);
// The shape leaves the scene (detached, released, or its actor removed):
// its touching pairs are reported lost, with the removed flags, at the next
// fetchResults.
void SceneShapeRemoved(PxScene& scene, PxShape& shape, bool actorRemoved);
// The filter shader of the scene.
PxSimulationFilterShader SceneFilterShader(const PxScene& scene);
// An actor moved between steps (a static one, or a controller's kinematic
// one): its bounds in the broad phase follow.
void SceneStaticMoved(PxScene& scene, PxRigidActor& actor);
// The scene's Bullet world, for the controllers' sweeps.
btCollisionWorld& SceneWorld(PxScene& scene);
// The actor is being released: the scene's joints on it forget it and stay broken.
void SceneActorReleased(PxScene& scene, PxActor& actor);
// The actor's centre of mass moved: the scene's joints on it take their
// frames anew (Bullet keeps them in the centre-of-mass frame).
void SceneActorMassFrameChanged(PxScene& scene, PxRigidActor& actor);
// One step of dt of a cloth in its scene (PhysXCloth.cpp).
void StepCloth(PxCloth& cloth, PxReal dt);
}
