/*
 * Owns the scene objects, the frame loop and the running routines, and calls component hooks in a
 * fixed order. Step drives a frame: it loads a requested scene, runs first-frame hooks, physics
 * steps and frame hooks, resumes routines and then flushes, with extensions called in between.
 * Destroying marks objects and runs their last hooks, but the engine drops its references only in
 * Flush, so raw pointers held by a pass stay valid until then. Loops that run hooks from an
 * object's own vectors go by index, since a hook may add to them.
 */
#include "platform/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/registration.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
// Slack, in seconds, for the rounding that builds up when many frame times are added.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() {
    g_current = this;
    log_.SetClock(&time_.sinceStart_);
}

// Objects go first, while the log, the hook lists and the routines still exist for their last
// hooks. Coroutine handles do not free their frames by themselves, so those left over are
// destroyed by hand.
Engine::~Engine() {
    for (SceneObject* root : Roots())
        Destroy(root);
    Flush();
    for (auto& slot : routines_)
        if (slot.handle) slot.handle.destroy();
    routines_.clear();
    // A newer engine may have become the current one; it stays so.
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

// `what` is null when the thrown object is not a std::exception and so has no text to show.
void Engine::ReportFailure(const Component& c, const char* hook, const char* what) {
    if (what != nullptr)
        log_.Error(c.Describe() + ": " + hook + " failed: " + what);
    else
        log_.Error(c.Describe() + ": " + hook + " failed");
}

// ---------------------------------------------------------------- extensions

void Engine::InsertExtension(std::type_index type, std::unique_ptr<EngineExtension> ext) {
    if (!ext) return;
    EngineExtension* raw = ext.get();
    extensions_[type] = std::move(ext);
    extensionOrder_.push_back(raw);
    const PhaseSet phases = raw->Phases();
    const int place = raw->PlaceInPhase();
    for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
        if (!(phases & PhaseBit(static_cast<FramePhase>(i)))) continue;
        std::vector<EngineExtension*>& list = phaseExtensions_[i];
        // After every one of the same place or lower: equal places keep the order added.
        auto at = std::find_if(list.begin(), list.end(),
                               [place](EngineExtension* e) { return e->PlaceInPhase() > place; });
        // With places 0 and 5 in the list, a new extension of place 0 goes between them.
        list.insert(at, raw);
    }
}

void Engine::RefuseExtension(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // raw type name is logged.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    log_.Error(std::string("An extension of type ") +
               (status == 0 && name ? name.get() : type.name()) +
               " is installed already; the second one is not added");
}

void Engine::RunExtensions(FramePhase phase) {
    for (EngineExtension* ext : phaseExtensions_[static_cast<std::size_t>(phase)])
        ext->RunPhase(*this, phase);
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    std::shared_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
    SceneObject* raw = o.get();
    objects_.push_back(std::move(o));
    // A destroyed parent is ignored, and the new object becomes a root.
    if (parent != nullptr && !parent->IsDestroyed()) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    raw->RefreshActiveInHierarchy();
    // Inside a ConstructionScope the object is only noted; EndConstruction adds companions and
    // runs hooks once the whole group exists.
    if (constructionDepth_ > 0) {
        raw->constructing_ = true;
        constructed_.push_back(raw);
    }
    return raw;
}

void Engine::AttachComponent(SceneObject& o, std::shared_ptr<Component> c, std::uint32_t hooks) {
    Component* raw = c.get();
    raw->object_ = &o;
    raw->hooks_ = static_cast<std::uint8_t>(hooks);
    o.components_.push_back(std::move(c));
    Registry::Global().Bind(*raw);
    // A component added to a destroyed object is marked destroyed at once, so it gets no hooks.
    if (o.IsDestroyed()) {
        raw->MarkDestroyed();
        return;
    }
    if (o.constructing_) return;  // companions and hooks wait for the end of construction
    // Companions come before this component's own hooks, so OnCreate can already find them.
    Registry::Global().AddCompanionsOf(*raw);
    if (o.activeInHierarchy_) EnsureCreatedAndEnabled(*raw);
}

// Brings a component as far as its state allows: created once, then enabled if switched on. It may
// be called again at any time, because the flags record what has run. They are set before each
// hook, so a hook that leads back here does not run a second time.
void Engine::EnsureCreatedAndEnabled(Component& c) {
    SceneObject& o = *c.object_;
    if (c.IsDestroyed() || !o.activeInHierarchy_ || o.constructing_) return;
    if (!c.created_) {
        c.created_ = true;
        // Joins the lists at creation but is not visited yet: RefreshRunning lets it run only
        // after its first-frame hook is due.
        if (c.hooks_ & kHookFrame) frameHooks_.Add(c);
        if (c.hooks_ & kHookPhysicsStep) physicsHooks_.Add(c);
        Guard(c, "OnCreate", [&] { c.OnCreate(); });
        // OnCreate may have destroyed the component or deactivated its object; OnEnabled must not
        // follow then.
        if (c.IsDestroyed() || !o.activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledHookDone_) {
        c.enabledHookDone_ = true;
        RefreshRunning(c);
        Guard(c, "OnEnabled", [&] { c.OnEnabled(); });
        // startQueued_ keeps a component switched off and on again within one frame from being
        // queued twice.
        if (!c.started_ && !c.startQueued_ && !c.IsDestroyed()) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void Engine::RunDisable(Component& c) {
    // Pairs each OnDisabled with an earlier OnEnabled; a component that was never enabled gets
    // neither.
    if (!c.enabledHookDone_) return;
    c.enabledHookDone_ = false;
    RefreshRunning(c);
    Guard(c, "OnDisabled", [&] { c.OnDisabled(); });
}

// Recomputes whether the per-frame passes visit this component. Call it after a change to
// started_, enabledHookDone_ or the destroyed mark, or the lists keep the old answer.
void Engine::RefreshRunning(Component& c) {
    if (!c.created_) return;
    // Enabled on an active object: its enable hook has run and its disable hook has not.
    const bool running = c.started_ && c.enabledHookDone_ && !c.IsDestroyed();
    if (c.hooks_ & kHookFrame) frameHooks_.SetRunning(c, running);
    if (c.hooks_ & kHookPhysicsStep) physicsHooks_.SetRunning(c, running);
}

// Runs an object's own components before its children, parents first. Each hook may deactivate or
// destroy the object, so its state is checked again after every call and the rest is left alone.
void Engine::Activate(SceneObject& o) {
    if (o.IsDestroyed() || !o.activeInHierarchy_) return;
    // By index: hooks may add components or children while this runs.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        EnsureCreatedAndEnabled(*o.components_[i]);
        if (o.IsDestroyed() || !o.activeInHierarchy_) return;
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        Activate(*o.children_[i]);
        if (o.IsDestroyed() || !o.activeInHierarchy_) return;
    }
}

// Cancels routines before the disable hooks run, so none of the object's routines is left to
// resume. A child that was inactive before is visited too, but RunDisable finds nothing to do
// there.
void Engine::Deactivate(SceneObject& o) {
    CancelRoutinesOn(o);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.IsDestroyed()) RunDisable(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (!o.children_[i]->activeInHierarchy_) Deactivate(*o.children_[i]);
}

void Engine::SetActive(SceneObject& o, bool active) {
    if (o.activeSelf_ == active || o.IsDestroyed()) return;
    // Hooks follow the state in the hierarchy, not the object's own switch. Switching on a child
    // of an inactive parent goes from false to false here, so no hook runs until the parent is
    // activated.
    bool was = o.activeInHierarchy_;
    o.activeSelf_ = active;
    o.RefreshActiveInHierarchy();
    // During construction only the flags change; EndConstruction activates what is active by then.
    if (o.constructing_) return;
    if (was && !o.activeInHierarchy_) Deactivate(o);
    if (!was && o.activeInHierarchy_) Activate(o);
}

void Engine::ReParent(SceneObject& o, SceneObject* parent, bool keepWorld) {
    if (o.IsDestroyed() || parent == o.parent_) return;
    // Refuses a parent that is the object itself or lies below it, since walks up or down the tree
    // would then never end.
    if (parent != nullptr && (parent->IsDestroyed() || parent == &o || parent->IsDescendantOf(o))) {
        log_.Error("Can't put '" + o.Path() + "' under '" + parent->Path() +
                   "': it would lie below itself or under a removed object");
        return;
    }
    // World values and the root's kept flag must be read before the links change, as both depend
    // on the old parents.
    Vec3 pos = o.transform_.Position();
    Quat rot = o.transform_.Rotation();
    Vec3 scale = o.transform_.LossyScale();
    bool wasKept = o.Root()->kept_;
    bool was = o.activeInHierarchy_;
    if (o.parent_ != nullptr) std::erase(o.parent_->children_, &o);
    o.parent_ = parent;
    if (parent != nullptr)
        parent->children_.push_back(&o);
    else
        o.kept_ = wasKept;  // a root keeps the scene it was in
    if (keepWorld) {
        o.transform_.SetPosition(pos);
        o.transform_.SetRotation(rot);
        // The local scale is the world scale divided by the new parent's: 6 under a parent of 2
        // gives 3. A parent scale of 0 cannot be divided by, so the world value is used as it is.
        Vec3 ps = parent != nullptr ? parent->transform_.LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        o.transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    o.RefreshActiveInHierarchy();
    if (o.constructing_) return;
    if (was && !o.activeInHierarchy_) Deactivate(o);
    if (!was && o.activeInHierarchy_) Activate(o);
}

void Engine::KeepAcrossLoads(SceneObject* o) {
    if (o == nullptr || o->IsDestroyed()) return;
    if (o->parent_ != nullptr) {
        log_.Warning("Only root objects can be kept across scene loads: '" + o->Path() + "'");
        return;
    }
    // DoPendingLoad looks at this flag on roots only; the children stay because their root does.
    o->kept_ = true;
}

// Works parent first, and expects Destroy to have marked the whole tree already.
void Engine::Teardown(SceneObject& o) {
    CancelRoutinesOn(o);
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        TeardownComponent(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        Teardown(*o.children_[i]);
}

void Engine::TeardownComponent(Component& c) {
    CancelRoutinesOf(c);
    // The component is marked destroyed by now, so this takes it out of the frame and physics
    // passes before its last hooks run.
    RefreshRunning(c);
    if (c.enabledHookDone_) {
        c.enabledHookDone_ = false;
        Guard(c, "OnDisabled", [&] { c.OnDisabled(); });
    }
    // A component whose object was never active had no OnCreate, so it gets no OnRemoved either.
    if (c.created_) Guard(c, "OnRemoved", [&] { c.OnRemoved(); });
}

void Engine::Destroy(SceneObject* o) {
    if (o == nullptr || o->IsDestroyed()) return;
    if (log_.Tracing()) log_.Trace("destroy", o->Path());
    // Mark the whole tree first so that every Ref into it is empty during the hooks.
    std::vector<SceneObject*> tree{o};
    // The vector grows as children are appended, so it is walked by index until no new ones come.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        tree[i]->MarkDestroyed();
        for (auto& c : tree[i]->components_)
            c->MarkDestroyed();
        for (SceneObject* child : tree[i]->children_)
            tree.push_back(child);
    }
    // Unlinked before the hooks, so the parent's child list no longer shows the object while they
    // run.
    if (o->parent_ != nullptr) {
        std::erase(o->parent_->children_, o);
        o->parent_ = nullptr;
    }
    Teardown(*o);
    needsFlush_ = true;
}

void Engine::Destroy(Component* c) {
    if (c == nullptr || c->IsDestroyed()) return;
    c->MarkDestroyed();
    TeardownComponent(*c);
    needsFlush_ = true;
}

Engine::ConstructionScope::ConstructionScope(Engine& e) : engine_(e) {
    ++engine_.constructionDepth_;
}

Engine::ConstructionScope::~ConstructionScope() {
    // Scopes may nest: leaving an inner one takes the depth from 2 to 1 and does nothing, and only
    // the outermost ends construction.
    if (--engine_.constructionDepth_ == 0) engine_.EndConstruction();
}

void Engine::EndConstruction() {
    // The list is moved out first, so that hooks which build more objects in a new scope start a
    // list of their own.
    std::vector<SceneObject*> built = std::move(constructed_);
    constructed_.clear();
    std::vector<SceneObject*> tops;
    // Activate reaches children through their parents, so only objects without a parent under
    // construction are starting points. This has to be worked out before the flags are cleared
    // below.
    for (SceneObject* o : built)
        if (o->parent_ == nullptr || !o->parent_->constructing_) tops.push_back(o);
    // Every listed component exists now, so a companion is added only where none is listed.
    // By index: the companions added are visited for companions of their own.
    for (SceneObject* o : built)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            Registry::Global().AddCompanionsOf(*o->components_[i]);
    // All flags are cleared before any hook runs, so the first OnCreate can already find every
    // object built with it.
    for (SceneObject* o : built)
        o->constructing_ = false;
    for (SceneObject* o : tops)
        Activate(*o);
}

// ---------------------------------------------------------------- look-ups

SceneObject* Engine::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy_ && !o->constructing_ && o->tag_ == tag)
            return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy_ && !o->constructing_ && o->tag_ == tag)
            out.push_back(o.get());
    return out;
}

SceneObject* Engine::FindByName(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy_ && !o->constructing_ && o->name_ == name)
            return o.get();
    return nullptr;
}

SceneObject* Engine::FindByPath(const std::string& path) const {
    const std::vector<std::string> parts = SplitObjectPath(path);
    for (auto& o : objects_) {
        // Inactive roots are tried too, unlike in FindByName. When several roots share the name,
        // the search goes on to the next if the rest of the path is not found below this one.
        if (o->IsDestroyed() || o->parent_ != nullptr || o->name_ != parts[0]) continue;
        if (SceneObject* at = o->FindByParts(parts)) return at;
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::Objects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroyed()) out.push_back(o.get());
    return out;
}

// Returns a separate list, so a caller can destroy roots while walking it.
std::vector<SceneObject*> Engine::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->parent_ == nullptr) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- scenes

int Engine::AddScene(std::string name, SceneBuilder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
    // The build index is the scene's place in the order added, starting at 0.
    return static_cast<int>(scenes_.size()) - 1;
}

std::optional<int> Engine::SceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

const std::string& Engine::SceneName(int buildIndex) const {
    static const std::string kNone;
    // Out of range gives a reference to a lasting empty string, since a temporary would be gone on
    // return.
    if (buildIndex < 0 || buildIndex >= SceneCount()) return kNone;
    return scenes_[static_cast<std::size_t>(buildIndex)].name;
}

void Engine::RequestLoad(const std::string& name) {
    auto index = SceneIndex(name);
    if (!index) {
        log_.Error("Scene '" + name + "' can't be loaded: there is no scene of that name");
        return;
    }
    // Only noted here; the next Step does the load, so the calling hook finishes in the old scene.
    // A later request replaces an earlier one, while a refused one leaves it standing.
    pendingLoad_ = *index;
}

void Engine::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        log_.Error("Scene with build index " + std::to_string(buildIndex) +
                   " can't be loaded: there are " + std::to_string(SceneCount()) + " scenes");
        return;
    }
    pendingLoad_ = buildIndex;
}

void Engine::DoPendingLoad() {
    if (!pendingLoad_) return;
    int index = *pendingLoad_;
    // Cleared before the load starts, so a request made by a hook or builder during it is kept for
    // the next Step.
    pendingLoad_.reset();
    // A load is a pause the player expects: settle the write here, so a kill in the new
    // scene loses nothing of the old one.
    prefs_.WaitForSave();
    // Copied, because active_ is overwritten before listeners are told about both scenes.
    SceneInfo previous = active_;
    for (SceneObject* root : Roots())
        if (!root->kept_) Destroy(root);
    for (EngineExtension* ext : extensionOrder_)
        ext->OnSceneUnloaded(*this);
    // Lets go of the old objects before the new scene is built, so both are not held at once.
    Flush();
    const SceneEntry& scene = scenes_[static_cast<std::size_t>(index)];
    active_ = {scene.name, index};
    if (log_.Tracing()) log_.Trace("scene", "load " + scene.name + " " + std::to_string(index));
    {
        // The end of this block runs the new scene's creation and enable hooks, so sceneChanged_
        // listeners meet a scene that is already live. If the builder throws a std::exception, the
        // objects made up to then are still activated.
        ConstructionScope scope(*this);
        try {
            if (scene.builder) scene.builder(*this);
        } catch (const std::exception& e) {
            log_.Error("Scene '" + scene.name + "' failed to build: " + e.what());
        }
    }
    sceneChanged_.Raise(previous, active_);
}

// ---------------------------------------------------------------- the frame

void Engine::Step() {
    // The first frame runs at time 0: with a frame time of 0.02, frames 1, 2 and 3 see 0, 0.02 and
    // 0.04.
    if (time_.frame_ > 0) time_.sinceStart_ += time_.frameTime_;
    ++time_.frame_;
    DoPendingLoad();
    RunExtensions(FramePhase::Load);
    // Follows the load and precedes physics, so components of a new scene get OnFirstFrame,
    // OnPhysicsStep and OnFrame in that order within one Step.
    RunFirstFrameHooks();
    RunExtensions(FramePhase::FirstFrame);
    RunExtensions(FramePhase::Input);
    RunPhysicsSteps();
    RunFrameHooks();
    RunExtensions(FramePhase::Frame);
    ResumeRoutines();
    RunExtensions(FramePhase::Routines);
    RunExtensions(FramePhase::End);
    Flush();
    prefs_.Save();
    if (endOfFrame_) endOfFrame_();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void Engine::RunFor(double seconds) {
    // Runs at least one frame. With a frame time of 0.02, 0.1 seconds takes five frames, or six on
    // a fresh engine, whose first frame does not advance time. The epsilon keeps rounding from
    // adding another.
    double until = time_.sinceStart_ + seconds - kTimeEpsilon;
    do {
        Step();
    } while (time_.sinceStart_ < until);
}

template <class Call>
void Engine::RunHooks(const HookList& list, const char* hook, Call call) {
    // Those added during the pass wait for the next one. One guard for the whole pass: after a
    // failure the pass goes on with the next component.
    const std::size_t count = list.Size();
    // Declared outside the try, so the pass can go on from the same place after a failure.
    std::size_t i = 0;
    while (i < count) {
        Component* c = nullptr;
        try {
            for (; i < count; ++i)
                if ((c = list.At(i)) != nullptr) call(*c);
            return;
        } catch (const std::exception& e) {
            ReportFailure(*c, hook, e.what());
        } catch (...) {
            ReportFailure(*c, hook, nullptr);
        }
        // Steps past the component that failed; without this its hook would be called again
        // without end.
        ++i;
    }
}

void Engine::RunFirstFrameHooks() {
    // The size is read anew each time, so components enabled by these hooks get their first-frame
    // hook in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // Cleared before the checks, so a component passed over because it is off can be queued
        // again when next enabled.
        c->startQueued_ = false;
        if (c->IsDestroyed() || c->started_ || !c->created_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        RefreshRunning(*c);
        Guard(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
    startQueue_.clear();
}

void Engine::RunPhysicsSteps() {
    // Zero or less turns physics off; the loop below would not end with such a step.
    if (time_.physicsStep_ <= 0) return;
    time_.physicsAccumulator_ += time_.frameTime_;
    int steps = 0;
    // Runs as many fixed steps as the saved time holds. With a step of 0.02 and frames of 0.05,
    // the first frame runs two and keeps 0.01, and the next runs three.
    while (time_.physicsAccumulator_ + kTimeEpsilon >= time_.physicsStep_) {
        // One long frame must not run thousands of steps: the time beyond the cap is dropped.
        if (++steps > kMaxPhysicsStepsPerFrame) {
            time_.physicsAccumulator_ = 0;
            break;
        }
        time_.physicsAccumulator_ -= time_.physicsStep_;
        time_.inPhysicsStep_ = true;
        RunHooks(physicsHooks_, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
        RunExtensions(FramePhase::PhysicsStep);
        time_.inPhysicsStep_ = false;
    }
}

void Engine::RunFrameHooks() {
    RunHooks(frameHooks_, "OnFrame", [](Component& c) { c.OnFrame(); });
}

void Engine::Flush() {
    // Done even when nothing was destroyed. Slots are removed here and not when a routine ends, so
    // the indexes used while resuming keep pointing at the same slots.
    for (auto& slot : routines_)
        if (slot.cancelled && !slot.running && slot.handle) {
            slot.handle.destroy();
            slot.handle = {};
        }
    std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle && !s.running; });
    if (!needsFlush_) return;
    needsFlush_ = false;
    auto dead = [](const Component* c) { return c->IsDestroyed(); };
    // The hook lists and the start queue hold raw pointers, so they are cleaned before the
    // components themselves are let go below.
    frameHooks_.Compact();
    physicsHooks_.Compact();
    std::erase_if(startQueue_, dead);
    for (auto& o : objects_)
        if (!o->IsDestroyed())
            std::erase_if(o->components_, [](auto& c) { return c->IsDestroyed(); });
    std::erase_if(objects_, [](auto& o) { return o->IsDestroyed(); });
}

// ---------------------------------------------------------------- routines

std::string Engine::DescribeRoutineOwner(const Lifetime& owner, const SceneObject& host) const {
    if (const auto* c = dynamic_cast<const Component*>(&owner)) return c->Describe();
    if (&owner == &host) return "'" + host.Path() + "'";
    return "A routine owner on '" + host.Path() + "'";
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    return StartRoutine(owner, owner.Object(), std::move(routine));
}

RoutineHandle Engine::StartRoutine(const Lifetime& owner, SceneObject& host, Routine routine) {
    if (owner.IsDestroyed() || host.IsDestroyed() || !host.activeInHierarchy_) {
        log_.Error(DescribeRoutineOwner(owner, host) +
                   ": a routine can't start while its object is inactive");
        return {};
    }
    // A weak reference lets the engine notice that an owner is gone without keeping it alive.
    std::weak_ptr<const Lifetime> weak = owner.weak_from_this();
    if (weak.expired()) {
        // Without shared ownership the engine could not tell when the owner is gone.
        log_.Error(DescribeRoutineOwner(owner, host) +
                   ": a routine's owner must be held by a shared pointer");
        return {};
    }
    // The slot owns the coroutine frame from here on and must destroy it. An empty routine gives
    // an empty handle.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().engine = this;
    RoutineSlot slot;
    slot.id = ++lastRoutineId_;
    slot.owner = std::move(weak);
    // Kept only to compare addresses when stopping by owner, which needs no lock on the weak
    // reference.
    slot.ownerKey = &owner;
    slot.host = &host;
    slot.handle = h;
    const std::uint64_t id = slot.id;
    routines_.push_back(std::move(slot));
    // Runs up to the first wait before returning, so a short routine may be over by the time the
    // caller gets its handle.
    ResumeSlot(routines_.size() - 1);
    return RoutineHandle{id};
}

void Engine::ReportRoutineFailure(const RoutineSlot& slot, std::exception_ptr error) {
    std::shared_ptr<const Lifetime> owner = slot.owner.lock();
    const std::string who = owner ? DescribeRoutineOwner(*owner, *slot.host)
                                  : "A routine on '" + slot.host->Path() + "'";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log_.Error(who + ": a routine failed: " + e.what());
    } catch (...) {
        log_.Error(who + ": a routine failed");
    }
}

void Engine::ResumeSlot(std::size_t index) {
    // While this is set, Cancel only marks the slot: a coroutine may stop itself, and its frame
    // must not be destroyed while it is executing. The check after the resume does it instead.
    routines_[index].running = true;
    Routine::Handle h = routines_[index].handle;
    h.resume();
    // The vector may have grown while the routine ran; index again.
    RoutineSlot& slot = routines_[index];
    slot.running = false;
    if (std::exception_ptr error = std::exchange(h.promise().error, nullptr))
        ReportRoutineFailure(slot, error);
    if (h.done() || slot.cancelled) {
        h.destroy();
        slot.handle = {};
        // A finished routine counts as cancelled too, so IsRunning and RunningRoutineCount leave
        // it out before Flush removes the slot.
        slot.cancelled = true;
    }
}

void Engine::ResumeRoutines() {
    // Routines started during this pass have already run up to their first wait, so they are left
    // for the next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = routines_[i];
        if (slot.cancelled || slot.running || !slot.handle) continue;
        const auto& p = slot.handle.promise();
        // A routine waiting on frame 7 resumes in frame 8 at the earliest, and only once its wake
        // time has come as well.
        if (time_.frame_ <= p.waitFrame) continue;
        if (time_.sinceStart_ + kTimeEpsilon < p.wakeTime) continue;
        // An owner that is not a component or an object may go without stopping its routines.
        std::shared_ptr<const Lifetime> owner = slot.owner.lock();
        if (!owner || owner->IsDestroyed()) {
            Cancel(slot);
            continue;
        }
        // The lock is dropped before resuming, so the engine does not keep the owner alive if the
        // routine lets go of it.
        owner.reset();
        ResumeSlot(i);
    }
}

void Engine::Cancel(RoutineSlot& slot) {
    if (slot.cancelled) return;
    slot.cancelled = true;
    if (!slot.running && slot.handle) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    // A handle whose routine has ended matches no slot, or one already cancelled, and nothing
    // happens.
    for (auto& slot : routines_)
        if (slot.id == handle.id) Cancel(slot);
}

void Engine::StopRoutine(const Lifetime& owner, RoutineHandle handle) {
    if (!handle) return;
    // The owner must match too, so a component cannot stop another's routine through its handle.
    for (auto& slot : routines_)
        if (slot.id == handle.id && slot.ownerKey == &owner) Cancel(slot);
}

void Engine::StopRoutines(const Lifetime& owner) {
    CancelRoutinesOf(owner);
}

void Engine::CancelRoutinesOf(const Lifetime& owner) {
    for (auto& slot : routines_)
        if (slot.ownerKey == &owner) Cancel(slot);
}

void Engine::CancelRoutinesOn(const SceneObject& host) {
    // Host and owner can differ: this stops routines tied to the object, whoever started them.
    for (auto& slot : routines_)
        if (slot.host == &host) Cancel(slot);
}

bool Engine::IsRunning(RoutineHandle handle) const {
    return handle && std::any_of(routines_.begin(), routines_.end(), [&](const RoutineSlot& s) {
               return s.id == handle.id && !s.cancelled;
           });
}

std::size_t Engine::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s.cancelled; }));
}

}  // namespace platform
