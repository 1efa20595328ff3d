/*
 * Gives physics tests a running engine, quick object builders and a log of callbacks. A test makes
 * an Env first, since that starts the engine and installs physics, then builds objects, attaches a
 * Recorder whose log points at Env's vector, and calls Step. The engine calls the Recorder's
 * handlers, which turn events into lines of text that the test can compare.
 */
#pragma once
// A headless engine with physics, object builders and a script that records its physics
// callbacks as "label.Event:other" lines.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace ptest {

using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

struct Env {
    // Outlives the engine: colliders leaving at shutdown still give their partners Exit.
    std::vector<std::string> log;
    // Members are destroyed in reverse order, so this must stay below log: callbacks during
    // shutdown still append to it.
    engine::Engine engine;
    Env() {
        engine::InstallPhysics();
        engine::PhysicsWorld::Get();
    }
    // One frame of exactly one fixed step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
    engine::PhysicsWorld& world() { return engine::PhysicsWorld::Get(); }
};

// Adds no Rigidbody, so the box stays put unless its parent has a body to join.
inline GameObject* StaticBox(const std::string& name, Vec3 pos, Vec3 size, Vec3 euler = Vec3(0),
                             bool trigger = false, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetPosition(pos);
    g->transform()->SetEulerAngles(euler);
    auto* b = g->AddComponent<engine::BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return g;
}

inline GameObject* Ball(const std::string& name, Vec3 pos, float radius = 0.25f,
                        float mass = 1.0f) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    g->AddComponent<engine::Rigidbody>()->SetMass(mass);
    return g;
}

inline engine::Rigidbody* Body(GameObject* g) {
    return g->GetComponent<engine::Rigidbody>();
}

class Recorder : public engine::Script {
  public:
    ENGINE_COMPONENT(Recorder)
    std::string label = "r";
    // Not owned. While it is null no lines are written, but react and collisions still work.
    std::vector<std::string>* log = nullptr;
    bool stays = false;  // record Stay events too
    std::function<void(Recorder&, const std::string& event, GameObject* other)> react;
    std::vector<Collision> collisions;  // copies of every collision argument

    void OnTriggerEnter(Collider& c) override { Note("TriggerEnter", c.gameObject()); }
    void OnTriggerStay(Collider& c) override { Note("TriggerStay", c.gameObject()); }
    void OnTriggerExit(Collider& c) override { Note("TriggerExit", c.gameObject()); }
    void OnCollisionEnter(const Collision& c) override { Hit("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Hit("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Hit("CollisionExit", c); }

  private:
    void Hit(const std::string& e, const Collision& c) {
        collisions.push_back(c);
        // Without a collider the other object is null and shows as "?" in the log.
        Note(e, c.collider ? c.collider->gameObject() : nullptr);
    }
    void Note(const std::string& e, GameObject* other) {
        // Stay events are left out of the log unless stays is set, so they don't swamp the Enter
        // and Exit lines; react gets them either way. With label "fan" and another object named
        // "ball", an enter becomes "fan.CollisionEnter:ball".
        const bool isStay = e.find("Stay") != std::string::npos;
        if (log && (!isStay || stays))
            log->push_back(label + "." + e + ":" + (other ? other->name() : "?"));
        if (react) react(*this, e, other);
    }
};

}  // namespace ptest
