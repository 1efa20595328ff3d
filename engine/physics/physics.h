#pragma once
// Everything of engine/physics in one include.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/install_physics.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
