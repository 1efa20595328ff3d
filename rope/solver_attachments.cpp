// Attachments of a solver's ropes: which particle each one holds, and how (pin or anchor).
#include <algorithm>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "rope/rope.h"
#include "rope/rope_markers.h"
#include "rope/solver_core.h"

namespace rope::detail {

namespace {

// The rigid body a target belongs to: the nearest enabled Rigidbody on it or above it.
engine::Rigidbody* BodyOf(engine::Transform* target) {
    for (engine::Transform* t = target; t; t = t->parent())
        for (auto* rb : t->gameObject()->GetComponents<engine::Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void RemoveAnchor(btSoftBody* sb, int node, const btRigidBody* body) {
    btSoftBody::Node* n = &sb->m_nodes[node];
    bool others = false;
    for (int i = sb->m_anchors.size(); i-- > 0;) {
        if (sb->m_anchors[i].m_node != n) continue;
        if (sb->m_anchors[i].m_body == body)
            sb->m_anchors.removeAtIndex(i);
        else
            others = true;
    }
    if (!others) n->m_battach = 0;
}

}  // namespace

void SolverCore::SyncAttachments(RopeBody& rb) {
    Rope* rope = rb.rope.Get();
    std::vector<ParticleAttachment*> atts;
    for (auto* a : rope->gameObject()->GetComponents<ParticleAttachment>())
        if (a->isActiveAndEnabled()) atts.push_back(a);
    for (size_t i = rb.bindings.size(); i-- > 0;) {
        Binding& b = rb.bindings[i];
        ParticleAttachment* att = b.attachment.Get();
        bool listed = att && std::find(atts.begin(), atts.end(), att) != atts.end();
        if (listed && StillValid(rb, b, att)) continue;
        Unbind(rb, b);
        rb.bindings.erase(rb.bindings.begin() + std::ptrdiff_t(i));
    }
    for (ParticleAttachment* att : atts) {
        bool bound = std::any_of(rb.bindings.begin(), rb.bindings.end(),
                                 [att](const Binding& b) { return b.attachment.Get() == att; });
        if (!bound) Bind(rb, *att);
    }
}

bool SolverCore::StillValid(RopeBody& rb, const Binding& b, const ParticleAttachment* att) const {
    engine::Transform* target = att->target.Get();
    if (!target || !(target->Id() == b.target)) return false;
    if (att->particleGroup.get() != b.group.get() || att->attachmentType != b.type) return false;
    if (b.anchored) {
        engine::Rigidbody* body = b.rigidbody.Get();
        return body && body->isActiveAndEnabled() && body->bulletBody() == b.body &&
               body->generation() == b.bodyGeneration;
    }
    if (b.type == AttachmentType::Dynamic) {
        // Held as a pin for want of a body, or because another attachment pins the same
        // particle: anchor properly once the body exists and the particle is free to move.
        engine::Rigidbody* body = BodyOf(target);
        bool pinnedByOthers = rb.pins[size_t(b.node)] > 1;
        if (body && body->bulletBody() && !pinnedByOthers) return false;
    }
    return true;
}

void SolverCore::Bind(RopeBody& rb, ParticleAttachment& att) {
    const ParticleGroup* group = att.particleGroup.get();
    engine::Transform* target = att.target.Get();
    if (!group || !target || !rb.layout) return;
    // A group of another blueprint, or not flushed yet: nothing to hold.
    int node = rb.layout->ParticleOf(group);
    btSoftBody* sb = rb.body.get();
    if (node < 0 || node >= sb->m_nodes.size()) return;

    Binding b;
    b.attachment = engine::Handle<ParticleAttachment>(&att);
    b.target = target->Id();
    b.group = att.particleGroup;
    b.type = att.attachmentType;
    b.node = node;
    engine::Rigidbody* body = BodyOf(target);
    btRigidBody* bt = body ? body->bulletBody() : nullptr;
    b.rigidbody = engine::Handle<engine::Rigidbody>(body);
    b.body = bt;
    b.bodyGeneration = body ? body->generation() : 0;
    // A pinned particle cannot be anchored: its inverse mass is 0, and against a body that does
    // not move either the anchor's impulse matrix has no inverse and the solver writes NaN into
    // the particle. The pin already holds it where the attachment wants it.
    bool pinned = rb.pins[size_t(node)] > 0;
    if (att.attachmentType == AttachmentType::Dynamic && bt && !pinned) {
        float influence = 1.0f;
        if (auto* coupling = body->gameObject()->GetComponent<RopeRigidbody>())
            influence = std::isfinite(coupling->influence)
                            ? std::clamp(coupling->influence, 0.0f, 1.0f)
                            : 1.0f;
        sb->appendAnchor(node, bt, true, influence);
        b.anchored = true;
    } else {
        if (att.attachmentType == AttachmentType::Dynamic && !bt && !att.warnedFallback()) {
            att.MarkWarnedFallback();
            engine::Log::Info(
                "rope attachment on '{}': target '{}' has no rigid body; held as static",
                rb.rope->gameObject()->name(), target->gameObject()->name());
        }
        b.local = target->InverseTransformPoint(Vec(sb->m_nodes[node].m_x));
        if (rb.pins[size_t(node)]++ == 0) {
            sb->setMass(node, 0);
            UnanchorPinned(rb, node);
        }
        // A rope never pushes the body it is pinned to.
        if (bt && sb->m_collisionDisabledObjects.findLinearSearch(bt) ==
                      sb->m_collisionDisabledObjects.size())
            sb->m_collisionDisabledObjects.push_back(bt);
    }
    rb.bindings.push_back(b);
}

// An anchor made while the particle was free turns into a pin once another attachment pins the
// particle (the next sync binds it again, as a pin).
void SolverCore::UnanchorPinned(RopeBody& rb, int node) {
    for (size_t i = rb.bindings.size(); i-- > 0;) {
        Binding& o = rb.bindings[i];
        if (!o.anchored || o.node != node) continue;
        Unbind(rb, o);
        rb.bindings.erase(rb.bindings.begin() + std::ptrdiff_t(i));
    }
}

void SolverCore::Unbind(RopeBody& rb, Binding& b) {
    btSoftBody* sb = rb.body.get();
    if (!sb || b.node < 0 || b.node >= sb->m_nodes.size()) return;
    if (b.anchored) {
        RemoveAnchor(sb, b.node, b.body);
    } else if (--rb.pins[size_t(b.node)] == 0) {
        sb->setMass(b.node, rb.layout->particles[size_t(b.node)].mass);
    }
    if (b.body) {
        bool stillUsed = std::any_of(rb.bindings.begin(), rb.bindings.end(), [&](const Binding& o) {
            return &o != &b && o.body == b.body;
        });
        if (!stillUsed) sb->m_collisionDisabledObjects.remove(b.body);
    }
    b.body = nullptr;
}

void SolverCore::DropBindings(RopeBody& rb) {
    std::vector<btRigidBody*> bodies;
    for (auto& b : rb.bindings)
        if (b.body) bodies.push_back(b.body);
    for (auto& b : rb.bindings) Unbind(rb, b);
    rb.bindings.clear();
    if (rb.body)
        for (btRigidBody* body : bodies) rb.body->m_collisionDisabledObjects.remove(body);
}

void SolverCore::OnBodyRemoved(btRigidBody* body) {
    // Called before the physics layer deletes `body`: nothing may keep pointing at it.
    for (auto& rb : bodies_) {
        if (!rb->body) continue;
        for (size_t i = rb->bindings.size(); i-- > 0;) {
            if (rb->bindings[i].body != body) continue;
            Unbind(*rb, rb->bindings[i]);
            rb->bindings.erase(rb->bindings.begin() + std::ptrdiff_t(i));
        }
        rb->body->m_collisionDisabledObjects.remove(body);
    }
}

void SolverCore::ApplyPins(RopeBody& rb) {
    btSoftBody* sb = rb.body.get();
    for (const Binding& b : rb.bindings) {
        if (b.anchored) continue;
        ParticleAttachment* att = b.attachment.Get();
        engine::Transform* target = att ? att->target.Get() : nullptr;
        if (!target) continue;
        btSoftBody::Node& n = sb->m_nodes[b.node];
        n.m_x = n.m_q = Bt(target->TransformPoint(b.local));
        n.m_v = btVector3(0, 0, 0);
    }
}

}  // namespace rope::detail
