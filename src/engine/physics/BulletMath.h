/*
 * Turns vectors, rotations and poses into Bullet's types and back, copying each component
 * unchanged, with no change of axes or units.
 */
#pragma once
// Conversions between the engine's glm types and Bullet's. Internal to the physics sources.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Pose.h"

namespace engine::bt {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first while Bullet's takes it last, so the order differs between the
// two directions; mixing them up gives a wrong rotation.
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }

}  // namespace engine::bt
