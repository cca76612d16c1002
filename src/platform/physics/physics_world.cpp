#include "platform/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

// Two Bullet worlds share the work:
//  - the dynamics world holds what blocks or moves: solid colliders of objects without a body
//    (static, asleep, so a step never visits them) and one rigid body per RigidBody, whose
//    shape is the compound of the solid colliders on its object;
//  - the contact world holds every collider on its own, for trigger contacts and raycasts.
//    Its broadphase groups let a pair form only where one side is a trigger and one side's
//    object has a body, so static triggers never pair with each other or with the level.
//    Nothing here walks all of its objects: bounds are updated for objects that moved, and
//    the narrowphase runs over the pairs the broadphase keeps.

namespace platform {
namespace physics_detail {

struct ObjectEntry;

struct ColliderEntry {
    std::uint64_t id = 0;  // registration order; a new registration gets a new id
    Collider* collider = nullptr;
    ObjectEntry* owner = nullptr;
    bool trigger = false;                      // as built
    std::unique_ptr<btCollisionShape> shape;   // scaled; null when the values are unusable
    btVector3 offset{0, 0, 0};                 // the centre, scaled, in the object's axes
    std::unique_ptr<btCollisionObject> query;  // in the contact world
    std::unique_ptr<btCollisionObject> fixed;  // in the dynamics world: solid, no body
    btVector3 boundsMin{0, 0, 0};              // as last given to the contact broadphase
    btVector3 boundsMax{0, 0, 0};
    std::uint64_t movedAtStep = 0;  // when its bounds last changed
    int turnAxis = -1;              // a capsule centred on its axis: 0 x, 1 y, 2 z
};

struct BodyEntry {
    RigidBody* body = nullptr;
    ObjectEntry* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a body without solid colliders
    std::unique_ptr<btRigidBody> rb;
    btVector3 angularVelocity{0, 0, 0};  // kept across a rebuild
    // The settings as built.
    bool kinematic = false;
    bool useGravity = true;
    bool keepRotation = false;
    float mass = 1;
};

/// Everything the physics holds for one scene object.
struct ObjectEntry final : TransformObserver {
    PhysicsWorld::Impl* world = nullptr;
    SceneObject* object = nullptr;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::unique_ptr<BodyEntry> body;
    Vec3 scale = Vec3::One();  // as built
    bool built = false;
    bool queued = false;  // waiting to be brought up to date
    std::size_t queueSlot = 0;
    bool needsRebuild = false;
    bool movedByCode = false;  // the dynamics world must follow too, not only the contact world
    bool reportedBadPose = false;
    /// What a turn of the object (its own rotation alone) changes for the physics.
    enum class Turns {
        Matter,
        DoNotMatter,         // centred spheres only, and no body
        MatterOffTheirAxes,  // centred spheres and capsules on their axes, and no body
    } turns = Turns::Matter;

    void OnTransformChanged(unsigned what) override;
    bool AxesKept() const;
};

}  // namespace physics_detail

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;
using physics_detail::ObjectEntry;

namespace {

// Contact-world groups.
constexpr int kStaticTrigger = 1 << 0;
constexpr int kStaticSolid = 1 << 1;
constexpr int kBodySolid = 1 << 2;
constexpr int kBodyTrigger = 1 << 3;

int ContactGroup(bool trigger, bool body) {
    if (trigger) return body ? kBodyTrigger : kStaticTrigger;
    return body ? kBodySolid : kStaticSolid;
}

int ContactMask(int group) {
    switch (group) {
        case kStaticTrigger:
            return kBodySolid | kBodyTrigger;
        case kStaticSolid:
            return kBodyTrigger;
        case kBodySolid:
            return kStaticTrigger | kBodyTrigger;
        default:
            return kStaticTrigger | kStaticSolid | kBodySolid | kBodyTrigger;
    }
}

// Dynamics-world groups (Bullet's own filter bits).
constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;
constexpr int kKinematic = btBroadphaseProxy::KinematicFilter;

constexpr float kMinHalfExtent = 1e-4f;
constexpr float kMinMass = 1e-7f;
constexpr float kPlaceholderRadius = 0.05f;
constexpr float kAngularDamping = 0.05f;
constexpr float kMaxRayLength = 1e6f;  // far beyond any level, short enough for float maths

btVector3 Bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

bool Finite(float f) {
    return std::isfinite(f);
}
bool Finite(const Vec3& v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
bool Finite(const Quat& q) {
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}
bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
bool SameXyz(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    btTransform Bullet() const { return btTransform(Bt(rotation), Bt(position)); }
};

btTransform Offset(const btVector3& offset) {
    return btTransform(btQuaternion::getIdentity(), offset);
}

/// The collider's shape at the object's scale: box sides scale per axis, a sphere by the
/// largest scale, a capsule's radius by the larger of the two scales across its axis.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vec3& scale,
                                             btVector3& offset) {
    const ColliderShape s = c.Shape();
    const Vec3 centre = c.center;
    if (!Finite(centre) || !Finite(s.size) || !Finite(s.radius) || !Finite(s.height)) {
        c.LogError(
            "its size, radius, height or center is not a finite number; it is left out "
            "of the physics");
        return nullptr;
    }
    const Vec3 a{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    offset = btVector3(centre.x * scale.x, centre.y * scale.y, centre.z * scale.z);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            btVector3 half(std::max(kMinHalfExtent, std::abs(s.size.x) * a.x * 0.5f),
                           std::max(kMinHalfExtent, std::abs(s.size.y) * a.y * 0.5f),
                           std::max(kMinHalfExtent, std::abs(s.size.z) * a.z * 0.5f));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box; a thin box needs a thinner one.
            btScalar thinnest = half.minAxis() == 0   ? half.x()
                                : half.minAxis() == 1 ? half.y()
                                                      : half.z();
            if (thinnest < box->getMargin()) box->setMargin(thinnest);
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::abs(s.radius) * std::max({a.x, a.y, a.z}));
        case ColliderShape::Kind::Capsule: {
            int axis = s.direction;
            if (axis < 0 || axis > 2) {
                c.LogWarning("direction " + std::to_string(axis) +
                             " is not 0 (x), 1 (y) or 2 (z); the capsule stands along y");
                axis = 1;
            }
            const float along[3] = {a.x, a.y, a.z};
            const float across = std::max(along[(axis + 1) % 3], along[(axis + 2) % 3]);
            const float radius = std::abs(s.radius) * across;
            const float between = std::max(0.0f, std::abs(s.height) * along[axis] - 2 * radius);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, between);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, between);
            return std::make_unique<btCapsuleShape>(radius, between);
        }
    }
    return nullptr;
}

bool Overlapping(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

struct PairKey {
    std::uint64_t a = 0, b = 0;  // a < b
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

/// Two colliders overlapping, as last reported; `told` says which side heard the begin.
struct ContactPair {
    PairKey key;
    Ref<Collider> a, b;
    bool toldA = false, toldB = false;
};

/// An end that a remaining side hears at the next step, after the other side left.
struct PendingEnd {
    std::uint64_t receiverId = 0;
    Ref<Collider> receiver;
    Ref<Collider> other;
};

/// Keeps the part of a Bullet broadphase that holds what stands still in good shape. Bullet
/// files a proxy that has stopped moving into that tree one insertion at a time, then keeps
/// re-inserting a share of its leaves at every step; a tree grown like that makes a long ray
/// walk most of a level. Here, once enough still proxies have come or moved since the last
/// time (a scene load, a bulk of registrations), every one is filed at once and the tree is
/// rebuilt top-down; in between, Bullet leaves it alone.
class StillTree {
  public:
    StillTree(btDbvtBroadphase& broadphase, btDispatcher& dispatcher)
        : broadphase_(broadphase), dispatcher_(dispatcher) {}

    void Changed() { ++changed_; }

    void SettleIfDue() {
        if (changed_ == 0) return;
        const auto leaves = static_cast<std::size_t>(broadphase_.m_sets[0].m_leaves +
                                                     broadphase_.m_sets[1].m_leaves);
        // Rebuilding costs about a pass over the tree: worth it once an eighth of it is new.
        if (changed_ * 8 < leaves) return;
        changed_ = 0;
        // A proxy is filed with the still ones after a collide pass per stage.
        for (int i = 0; i < btDbvtBroadphase::STAGECOUNT; ++i)
            broadphase_.calculateOverlappingPairs(&dispatcher_);
        broadphase_.optimize();
        Collided();
    }

    /// After every pass of Bullet over this broadphase.
    void Collided() { broadphase_.m_fixedleft = 0; }

  private:
    btDbvtBroadphase& broadphase_;
    btDispatcher& dispatcher_;
    std::size_t changed_ = 0;
};

/// Steps a proxy may stand still before Bullet files it with the still ones.
constexpr std::uint64_t kStepsToSettle = btDbvtBroadphase::STAGECOUNT;

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ObjectEntry& EntryFor(SceneObject& o);
    void Queue(ObjectEntry& e);
    void Moved(ObjectEntry& e);
    void Forget(ObjectEntry& e);
    void Teardown(ObjectEntry& e);
    void Rebuild(ObjectEntry& e);
    void BuildBody(ObjectEntry& e, const btTransform& pose);
    void SetTurns(ObjectEntry& e);
    void Sync(ObjectEntry& e);
    void SyncQueued();
    bool ReadPose(ObjectEntry& e, Pose& pose);
    bool SetContactBounds(ColliderEntry& c, bool force);
    void PollBodies();
    void PushVelocities();
    void WriteBack();
    void EndContactsOf(const ColliderEntry& c);
    void ReportContacts();
    void DeliverEnd(const PendingEnd& end);
    void DeliverBegin(const PairKey& key);
    static bool IsRegistered(const Collider& c, std::uint64_t id);
    ContactPair* FindTouching(const PairKey& key);

    Engine& engine;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dynamicsDispatcher{&config};
    btDbvtBroadphase dynamicsBroadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dynamicsDispatcher, &dynamicsBroadphase, &solver, &config};
    btCollisionDispatcher contactDispatcher{&config};
    btDbvtBroadphase contactBroadphase;
    btCollisionWorld contacts{&contactDispatcher, &contactBroadphase, &config};
    StillTree stillDynamics{dynamicsBroadphase, dynamicsDispatcher};
    StillTree stillContacts{contactBroadphase, contactDispatcher};
    std::uint64_t stepCount = 0;
    std::size_t updatedObjects = 0;  // since the last step began

    std::unordered_map<const SceneObject*, std::unique_ptr<ObjectEntry>> objects;
    std::vector<ObjectEntry*> bodyObjects;  // in the order the bodies joined
    std::vector<ObjectEntry*> queue;
    const ObjectEntry* writingBack = nullptr;
    std::uint64_t lastId = 0;
    std::size_t colliderCount = 0;
    bool raysHitTriggers = true;

    std::vector<ContactPair> touching;  // sorted by key
    std::vector<ContactPair> scratchNow;
    std::vector<PendingEnd> scratchEnds;
    std::vector<PairKey> scratchBegins;
    std::vector<PendingEnd> pendingEnds;
};

void ObjectEntry::OnTransformChanged(unsigned what) {
    // Coins spin all the time; a ball, or a pillar turning about its own axis, keeps its bounds
    // and its shape in the world, so the physics keeps what it has.
    if (what == kRotationChanged && turns == Turns::MatterOffTheirAxes && AxesKept()) return;
    world->Moved(*this);
}

bool ObjectEntry::AxesKept() const {
    Quat r = object->GetTransform().Rotation();
    if (!Finite(r) || !(r.Length() > 1e-6f)) return false;
    r = r.Normalized();
    for (const auto& c : colliders) {
        if (c->turnAxis < 0 || !c->query) continue;
        Vec3 local = Vec3::Zero();
        (c->turnAxis == 0 ? local.x : c->turnAxis == 1 ? local.y : local.z) = 1;
        const btVector3 held = c->query->getWorldTransform().getBasis().getColumn(c->turnAxis);
        // Far below anything a ray or a contact could tell apart.
        if (!((Bt(r * local) - held).length2() < 1e-10f)) return false;
    }
    return true;
}

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders sleep; only what moves has its bounds updated by a step.
    dynamics.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // The scene objects are gone by now; only Bullet's side is left to take apart.
    for (auto& [object, entry] : objects)
        Teardown(*entry);
}

ObjectEntry& PhysicsWorld::Impl::EntryFor(SceneObject& o) {
    std::unique_ptr<ObjectEntry>& slot = objects[&o];
    if (!slot) {
        slot = std::make_unique<ObjectEntry>();
        slot->world = this;
        slot->object = &o;
        o.GetTransform().AddObserver(slot.get());
    }
    return *slot;
}

void PhysicsWorld::Impl::Queue(ObjectEntry& e) {
    if (e.queued) return;
    e.queued = true;
    e.queueSlot = queue.size();
    queue.push_back(&e);
}

void PhysicsWorld::Impl::Moved(ObjectEntry& e) {
    // A body's own write-back already matches the dynamics world; only its colliders follow.
    if (&e != writingBack) e.movedByCode = true;
    Queue(e);
}

void PhysicsWorld::Impl::Forget(ObjectEntry& e) {
    Teardown(e);
    e.object->GetTransform().RemoveObserver(&e);
    // Emptied rather than erased: a whole scene leaving must not cost a pass over the queue each.
    if (e.queued) queue[e.queueSlot] = nullptr;
    objects.erase(e.object);
}

void PhysicsWorld::Impl::Teardown(ObjectEntry& e) {
    e.turns = ObjectEntry::Turns::Matter;
    if (e.body && e.body->rb) {
        BodyEntry& b = *e.body;
        if (!b.kinematic) b.angularVelocity = b.rb->getAngularVelocity();
        dynamics.removeRigidBody(b.rb.get());
        b.rb.reset();
        b.compound.reset();
        b.placeholder.reset();
    }
    for (auto& c : e.colliders) {
        if (c->fixed) dynamics.removeCollisionObject(c->fixed.get());
        if (c->query) contacts.removeCollisionObject(c->query.get());
        c->fixed.reset();
        c->query.reset();
        c->shape.reset();
    }
    e.built = false;
}

bool PhysicsWorld::Impl::ReadPose(ObjectEntry& e, Pose& pose) {
    const Transform& t = e.object->GetTransform();
    pose.position = t.Position();
    pose.rotation = t.Rotation();
    pose.scale = t.LossyScale();
    const bool finite = Finite(pose.position) && Finite(pose.rotation) && Finite(pose.scale);
    if (!finite) {
        if (!e.reportedBadPose)
            engine.GetLog().Error("Physics: '" + e.object->Path() +
                                  "' has a position, rotation or scale that is not a finite "
                                  "number; the physics leaves it where it was");
        e.reportedBadPose = true;
        return false;
    }
    e.reportedBadPose = false;
    const float length = pose.rotation.Length();
    pose.rotation = length > 1e-6f ? pose.rotation.Normalized() : Quat::Identity();
    return true;
}

bool PhysicsWorld::Impl::SetContactBounds(ColliderEntry& c, bool force) {
    btVector3 lo, hi;
    c.shape->getAabb(c.query->getWorldTransform(), lo, hi);
    // A turning sphere keeps its bounds; leaving the broadphase alone keeps it in the tree of
    // things that stand still.
    if (!force && SameXyz(lo, c.boundsMin) && SameXyz(hi, c.boundsMax)) return false;
    c.boundsMin = lo;
    c.boundsMax = hi;
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
    contactBroadphase.setAabb(c.query->getBroadphaseHandle(), lo - pad, hi + pad,
                              &contactDispatcher);
    return true;
}

void PhysicsWorld::Impl::Rebuild(ObjectEntry& e) {
    Teardown(e);
    e.object->GetTransform().SetObserverIgnores(&e, 0);
    e.needsRebuild = false;
    e.movedByCode = false;
    Pose pose;
    if (!ReadPose(e, pose)) return;  // stays unbuilt; a later move tries again
    e.scale = pose.scale;
    const btTransform objectPose = pose.Bullet();
    const bool hasBody = e.body != nullptr;
    for (auto& c : e.colliders) {
        c->trigger = c->collider->isTrigger;
        c->shape = BuildShape(*c->collider, pose.scale, c->offset);
        if (!c->shape) continue;
        c->query = std::make_unique<btCollisionObject>();
        c->query->setCollisionShape(c->shape.get());
        c->query->setUserPointer(c.get());
        c->query->setWorldTransform(objectPose * Offset(c->offset));
        const int group = ContactGroup(c->trigger, hasBody);
        contacts.addCollisionObject(c->query.get(), group, ContactMask(group));
        SetContactBounds(*c, true);
        c->movedAtStep = stepCount;
        if (!hasBody) stillContacts.Changed();
        if (!c->trigger && !hasBody) {
            stillDynamics.Changed();
            c->fixed = std::make_unique<btCollisionObject>();
            c->fixed->setCollisionShape(c->shape.get());
            c->fixed->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            c->fixed->setWorldTransform(objectPose * Offset(c->offset));
            dynamics.addCollisionObject(c->fixed.get(), kStatic, kDynamic);
            c->fixed->forceActivationState(ISLAND_SLEEPING);
        }
    }
    // An object's colliders never touch each other.
    for (auto& x : e.colliders)
        for (auto& y : e.colliders)
            if (x != y && x->query && y->query)
                x->query->setIgnoreCollisionCheck(y->query.get(), true);
    if (hasBody) BuildBody(e, objectPose);
    SetTurns(e);
    e.built = true;
}

void PhysicsWorld::Impl::SetTurns(ObjectEntry& e) {
    using Turns = ObjectEntry::Turns;
    e.turns = e.body ? Turns::Matter : Turns::DoNotMatter;
    for (auto& c : e.colliders) {
        c->turnAxis = -1;
        if (e.turns == Turns::Matter || !c->shape) continue;  // a collider left out is no matter
        const int type = c->shape->getShapeType();
        if (type == SPHERE_SHAPE_PROXYTYPE && c->offset.isZero()) continue;
        if (type == CAPSULE_SHAPE_PROXYTYPE) {
            const int axis = static_cast<const btCapsuleShape&>(*c->shape).getUpAxis();
            const btVector3& o = c->offset;
            if (o[(axis + 1) % 3] == 0 && o[(axis + 2) % 3] == 0) {
                c->turnAxis = axis;
                e.turns = Turns::MatterOffTheirAxes;
                continue;
            }
        }
        e.turns = Turns::Matter;
    }
    if (e.turns == Turns::Matter)
        for (auto& c : e.colliders)
            c->turnAxis = -1;
    // Not even told: the cheapest turn of all, for the many coins of a level.
    if (e.turns == Turns::DoNotMatter)
        e.object->GetTransform().SetObserverIgnores(&e, kRotationChanged);
}

void PhysicsWorld::Impl::BuildBody(ObjectEntry& e, const btTransform& pose) {
    BodyEntry& b = *e.body;
    RigidBody& body = *b.body;
    b.kinematic = body.isKinematic_;
    b.useGravity = body.useGravity;
    b.keepRotation = body.keepRotation;
    b.mass = body.mass;

    b.compound = std::make_unique<btCompoundShape>();
    for (auto& c : e.colliders)
        if (c->shape && !c->trigger) b.compound->addChildShape(Offset(c->offset), c->shape.get());
    const bool solid = b.compound->getNumChildShapes() > 0;
    btCollisionShape* shape = b.compound.get();
    if (!solid) {
        // Bullet wants a shape; this one is filtered out of every pair.
        b.placeholder = std::make_unique<btSphereShape>(kPlaceholderRadius);
        shape = b.placeholder.get();
    }

    float mass = body.mass;
    if (!Finite(mass)) mass = 1;
    mass = b.kinematic ? 0.0f : std::max(mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_angularDamping = kAngularDamping;
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rb;

    int group = kDynamic;
    int mask = kDynamic | kStatic | kKinematic;
    if (b.kinematic) {
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        group = kKinematic;
        mask = kDynamic;
    } else {
        if (!b.useGravity) {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        if (b.keepRotation) rb.setAngularFactor(0);
        rb.setLinearVelocity(Bt(body.velocity_));
        rb.setAngularVelocity(b.keepRotation ? btVector3(0, 0, 0) : b.angularVelocity);
    }
    if (!solid) mask = 0;
    dynamics.addRigidBody(&rb, group, mask);
    rb.forceActivationState(DISABLE_DEACTIVATION);
    body.velocityWritten_ = false;
}

void PhysicsWorld::Impl::Sync(ObjectEntry& e) {
    if (e.needsRebuild || !e.built) return Rebuild(e);
    const bool movedByCode = e.movedByCode;
    e.movedByCode = false;
    Pose pose;
    if (!ReadPose(e, pose)) return;
    if (!(pose.scale == e.scale)) return Rebuild(e);
    const btTransform objectPose = pose.Bullet();
    for (auto& c : e.colliders) {
        if (!c->query) continue;
        c->query->setWorldTransform(objectPose * Offset(c->offset));
        if (SetContactBounds(*c, false) && !e.body) {
            // One that was standing still leaves the still tree, and comes back when it stops.
            const bool wasStill = stepCount - c->movedAtStep >= kStepsToSettle;
            c->movedAtStep = stepCount;
            if (wasStill) {
                stillContacts.Changed();
                if (c->fixed) stillDynamics.Changed();
            }
        }
        if (c->fixed && movedByCode) {
            c->fixed->setWorldTransform(objectPose * Offset(c->offset));
            dynamics.updateSingleAabb(c->fixed.get());
        }
    }
    if (movedByCode && e.body && e.body->rb) {
        btRigidBody& rb = *e.body->rb;
        rb.setWorldTransform(objectPose);
        // A kinematic body keeps its previous pose here: Bullet takes its velocity from the two.
        if (!e.body->kinematic) rb.setInterpolationWorldTransform(objectPose);
    }
}

void PhysicsWorld::Impl::SyncQueued() {
    // Sync writes no transforms, so the queue does not grow while it runs.
    for (ObjectEntry* e : queue) {
        if (e == nullptr) continue;
        ++updatedObjects;
        e->queued = false;
        Sync(*e);
    }
    queue.clear();
}

void PhysicsWorld::Impl::PollBodies() {
    // Bodies are few, so their plain fields are compared rather than watched.
    for (ObjectEntry* e : bodyObjects) {
        const BodyEntry& b = *e->body;
        const RigidBody& body = *b.body;
        if (body.isKinematic_ != b.kinematic || body.useGravity != b.useGravity ||
            body.keepRotation != b.keepRotation || !SameFloat(body.mass, b.mass)) {
            e->needsRebuild = true;
            Queue(*e);
        }
    }
}

void PhysicsWorld::Impl::PushVelocities() {
    for (ObjectEntry* e : bodyObjects) {
        BodyEntry& b = *e->body;
        RigidBody& body = *b.body;
        if (!body.velocityWritten_) continue;
        body.velocityWritten_ = false;
        if (!b.rb || b.kinematic) continue;
        if (!Finite(body.velocity_)) {
            body.LogError("a velocity that is not a finite number was set; it is ignored");
            body.velocity_ = FromBt(b.rb->getLinearVelocity());
            continue;
        }
        b.rb->setLinearVelocity(Bt(body.velocity_));
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (ObjectEntry* e : bodyObjects) {
        BodyEntry& b = *e->body;
        if (!b.rb || b.kinematic) continue;
        const btTransform& t = b.rb->getWorldTransform();
        Transform& transform = e->object->GetTransform();
        writingBack = e;
        transform.SetPosition(FromBt(t.getOrigin()));
        if (!b.keepRotation) transform.SetRotation(FromBt(t.getRotation()));
        writingBack = nullptr;
        b.body->velocity_ = FromBt(b.rb->getLinearVelocity());
    }
}

ContactPair* PhysicsWorld::Impl::FindTouching(const PairKey& key) {
    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                               [](const ContactPair& p, const PairKey& k) { return p.key < k; });
    return it != touching.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::Impl::EndContactsOf(const ColliderEntry& c) {
    std::erase_if(touching, [&](const ContactPair& p) {
        if (p.key.a == c.id && p.toldB) pendingEnds.push_back({p.key.b, p.b, p.a});
        if (p.key.b == c.id && p.toldA) pendingEnds.push_back({p.key.a, p.a, p.b});
        return p.key.a == c.id || p.key.b == c.id;
    });
}

void PhysicsWorld::Impl::ReportContacts() {
    // Scratch lists are members and keep their capacity: a step must not touch the heap.
    std::vector<ContactPair>& now = scratchNow;
    now.clear();
    const int manifolds = contactDispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *contactDispatcher.getManifoldByIndexInternal(i);
        if (!Overlapping(m)) continue;
        auto* x = static_cast<ColliderEntry*>(m.getBody0()->getUserPointer());
        auto* y = static_cast<ColliderEntry*>(m.getBody1()->getUserPointer());
        if (x == nullptr || y == nullptr || x->owner == y->owner) continue;
        if (!(x->trigger || y->trigger) || !(x->owner->body || y->owner->body)) continue;
        if (x->id > y->id) std::swap(x, y);
        now.push_back({{x->id, y->id}, x->collider, y->collider});
    }
    std::sort(now.begin(), now.end(), [](auto& p, auto& q) { return p.key < q.key; });
    now.erase(std::unique(now.begin(), now.end(), [](auto& p, auto& q) { return p.key == q.key; }),
              now.end());

    std::vector<PendingEnd>& ends = scratchEnds;
    ends.clear();
    ends.swap(pendingEnds);
    std::vector<PairKey>& begins = scratchBegins;
    begins.clear();
    std::size_t i = 0, j = 0;
    while (i < touching.size() || j < now.size()) {
        if (j == now.size() || (i < touching.size() && touching[i].key < now[j].key)) {
            const ContactPair& gone = touching[i++];
            if (gone.toldA) ends.push_back({gone.key.a, gone.a, gone.b});
            if (gone.toldB) ends.push_back({gone.key.b, gone.b, gone.a});
        } else if (i == touching.size() || now[j].key < touching[i].key) {
            begins.push_back(now[j++].key);
        } else {
            now[j].toldA = touching[i].toldA;
            now[j].toldB = touching[i].toldB;
            ++i;
            ++j;
        }
    }
    touching.swap(now);

    // Hooks may enable, disable or destroy anything: each report is checked as it is made.
    for (const PendingEnd& end : ends)
        DeliverEnd(end);
    for (const PairKey& key : begins)
        DeliverBegin(key);
}

bool PhysicsWorld::Impl::IsRegistered(const Collider& c, std::uint64_t id) {
    // A collider that left and came back has a new id: it no longer hears the old pair.
    return c.physicsEntry_ != nullptr && c.physicsEntry_->id == id;
}

void PhysicsWorld::Impl::DeliverEnd(const PendingEnd& end) {
    Collider* receiver = end.receiver.Get();
    Collider* other = end.other.Get();
    if (receiver == nullptr || other == nullptr || !IsRegistered(*receiver, end.receiverId)) return;
    DeliverContact(*receiver, *other, false);
}

void PhysicsWorld::Impl::DeliverBegin(const PairKey& key) {
    const ContactPair* start = FindTouching(key);
    if (start == nullptr) return;  // ended by an earlier report's hooks before it began
    const Ref<Collider> a = start->a;
    const Ref<Collider> b = start->b;
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? a : b).Get();
        Collider* other = (side == 0 ? b : a).Get();
        const std::uint64_t selfId = side == 0 ? key.a : key.b;
        if (self == nullptr || other == nullptr || !IsRegistered(*self, selfId)) continue;
        // Looked up again: the first side's hooks may have ended the pair. If the other side
        // left that way, this side still hears the begin, and the end at the next step.
        if (ContactPair* p = FindTouching(key))
            (side == 0 ? p->toldA : p->toldB) = true;
        else
            pendingEnds.push_back({selfId, self, other});
        DeliverContact(*self, *other, true);
    }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
    return engine.Extension<PhysicsWorld>();
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.physicsEntry_ != nullptr) return;
    ObjectEntry& e = impl_->EntryFor(collider.Object());
    auto entry = std::make_unique<ColliderEntry>();
    entry->id = ++impl_->lastId;
    entry->collider = &collider;
    entry->owner = &e;
    collider.physicsEntry_ = entry.get();
    e.colliders.push_back(std::move(entry));
    ++impl_->colliderCount;
    e.needsRebuild = true;
    impl_->Queue(e);
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderEntry* entry = collider.physicsEntry_;
    if (entry == nullptr) return;
    impl_->EndContactsOf(*entry);
    ObjectEntry& e = *entry->owner;
    impl_->Teardown(e);
    collider.physicsEntry_ = nullptr;
    std::erase_if(e.colliders, [entry](const auto& c) { return c.get() == entry; });
    --impl_->colliderCount;
    if (e.colliders.empty() && !e.body) return impl_->Forget(e);
    e.needsRebuild = true;
    impl_->Queue(e);
}

void PhysicsWorld::SettingChanged(Collider& collider) {
    ColliderEntry* entry = collider.physicsEntry_;
    if (entry == nullptr) return;
    entry->owner->needsRebuild = true;
    impl_->Queue(*entry->owner);
}

void PhysicsWorld::Register(RigidBody& body) {
    if (body.physicsEntry_ != nullptr) return;
    ObjectEntry& e = impl_->EntryFor(body.Object());
    if (e.body) {
        body.LogWarning("its object already has a RigidBody; this one is ignored");
        return;
    }
    e.body = std::make_unique<BodyEntry>();
    e.body->body = &body;
    e.body->owner = &e;
    body.physicsEntry_ = e.body.get();
    impl_->bodyObjects.push_back(&e);
    e.needsRebuild = true;
    impl_->Queue(e);
}

void PhysicsWorld::Unregister(RigidBody& body) {
    BodyEntry* entry = body.physicsEntry_;
    if (entry == nullptr) return;
    ObjectEntry& e = *entry->owner;
    impl_->Teardown(e);
    body.physicsEntry_ = nullptr;
    e.body.reset();
    std::erase(impl_->bodyObjects, &e);
    if (e.colliders.empty()) return impl_->Forget(e);
    e.needsRebuild = true;
    impl_->Queue(e);
}

void PhysicsWorld::RunPhase(Engine& engine, FramePhase /*phase*/) {
    const float stepSeconds = engine.GetTime().PhysicsStepTime();
    Impl& w = *impl_;
    w.updatedObjects = 0;
    w.PollBodies();
    w.SyncQueued();
    w.PushVelocities();
    if (stepSeconds > 0) {
        w.stillDynamics.SettleIfDue();
        w.dynamics.stepSimulation(stepSeconds, 0, stepSeconds);
        w.stillDynamics.Collided();
    }
    w.WriteBack();
    w.SyncQueued();
    w.stillContacts.SettleIfDue();
    w.contactBroadphase.calculateOverlappingPairs(&w.contactDispatcher);
    w.stillContacts.Collided();
    ++w.stepCount;
    w.contactDispatcher.dispatchAllCollisionPairs(w.contactBroadphase.getOverlappingPairCache(),
                                                  w.contacts.getDispatchInfo(),
                                                  &w.contactDispatcher);
    w.ReportContacts();
}

void PhysicsWorld::OnSceneUnloaded(Engine& /*engine*/) {
    // Whoever would hear them was removed with the scene.
    impl_->pendingEnds.clear();
}

std::optional<RayHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask) {
    Impl& w = *impl_;
    w.SyncQueued();
    w.stillContacts.SettleIfDue();
    const float length = direction.Length();
    if (!Finite(origin) || !Finite(direction) || !(length > 1e-12f) || !(maxDistance > 0))
        return std::nullopt;
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = Bt(origin);
    const btVector3 to = from + Bt(direction / length) * reach;

    struct Filter : btCollisionWorld::ClosestRayResultCallback {
        Filter(const btVector3& a, const btVector3& b, int mask, bool triggers)
            : ClosestRayResultCallback(a, b),
              layers(static_cast<std::uint32_t>(mask)),
              hitTriggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* c = static_cast<const ColliderEntry*>(object->getUserPointer());
            if (c == nullptr || (c->trigger && !hitTriggers)) return false;
            const int layer = c->owner->object->Layer();
            return layer >= 0 && layer < 32 && ((layers >> layer) & 1u) != 0;
        }
        std::uint32_t layers;
        bool hitTriggers;
    };
    Filter filter(from, to, layerMask, w.raysHitTriggers);
    w.contacts.rayTest(from, to, filter);
    if (!filter.hasHit()) return std::nullopt;
    const auto* entry =
        static_cast<const ColliderEntry*>(filter.m_collisionObject->getUserPointer());
    RayHit hit;
    hit.collider = entry->collider;
    hit.point = FromBt(filter.m_hitPointWorld);
    hit.normal = FromBt(filter.m_hitNormalWorld);
    hit.distance = filter.m_closestHitFraction * reach;
    return hit;
}

bool PhysicsWorld::RaysHitTriggers() const {
    return impl_->raysHitTriggers;
}

void PhysicsWorld::SetRaysHitTriggers(bool hit) {
    impl_->raysHitTriggers = hit;
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->dynamics.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->dynamics.setGravity(Bt(gravity));
    // Bullet hands the world's gravity to each body when it joins; pass it on to those in.
    for (ObjectEntry* e : impl_->bodyObjects) {
        BodyEntry& b = *e->body;
        if (b.rb && !b.kinematic && b.useGravity) b.rb->setGravity(Bt(gravity));
    }
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    Stats s;
    s.colliders = impl_->colliderCount;
    s.bodies = impl_->bodyObjects.size();
    s.candidatePairs = static_cast<std::size_t>(
        impl_->contactBroadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    s.touchingPairs = impl_->touching.size();
    s.updatedObjects = impl_->updatedObjects;
    return s;
}

PhysicsWorld& InstallPhysics(Engine& engine) {
    if (PhysicsWorld* existing = PhysicsWorld::Of(engine)) return *existing;
    PhysicsWorld& world = engine.AddExtension(std::make_unique<PhysicsWorld>(engine));
    for (Collider* c : engine.FindAllComponents<Collider>(false))
        if (c->IsActiveAndEnabled()) world.Register(*c);
    for (RigidBody* b : engine.FindAllComponents<RigidBody>(false))
        if (b->IsActiveAndEnabled()) world.Register(*b);
    return world;
}

}  // namespace platform
