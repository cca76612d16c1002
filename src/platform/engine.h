#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/cursor.h"
#include "platform/hook_list.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/signal.h"
#include "platform/time.h"

namespace platform {

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    friend bool operator==(const SceneInfo&, const SceneInfo&) = default;
};

/// Creates a scene's objects. Runs inside a construction scope, so no hook runs until the
/// whole scene exists and every reference in it is set.
using SceneBuilder = std::function<void(Engine&)>;

/// The phases of one frame, in the order they run (see Engine). Components take part through
/// their hooks; extensions declare the phases they run in, and run after the components'
/// hooks of the phase (in End, before objects are freed and the preferences saved).
enum class FramePhase : std::uint8_t {
    /// A load requested earlier happens first, so the whole frame, input included, plays in
    /// one scene, and the new scene's objects are there for every later phase.
    Load,
    /// Before anything reads input or moves: a component sets itself up (finds its player,
    /// its camera) before its first physics step or frame hook.
    FirstFrame,
    /// Before physics: a press or a stick moves the player in this frame's physics steps,
    /// not one frame late.
    Input,
    /// Each fixed step: physics-step hooks set velocities, then the simulation (an extension
    /// of this phase) moves bodies and reports contacts; runs zero or more times a frame.
    PhysicsStep,
    /// Frame hooks see the world as this frame's steps left it.
    Frame,
    /// After frame hooks: a routine resumed in this frame sees what every frame hook did, and
    /// a wait begun by a frame hook ends in a later frame, never in the one that began it.
    Routines,
    /// Last: destroyed objects are freed, then the preferences are saved, so that a save holds
    /// everything that the frame wrote, routines and removal hooks included.
    End,
};
inline constexpr std::size_t kFramePhaseCount = 7;

/// A set of frame phases: one bit per phase.
using PhaseSet = std::uint32_t;
constexpr PhaseSet PhaseBit(FramePhase phase) {
    return PhaseSet{1} << static_cast<unsigned>(phase);
}

/// A piece of the engine added from outside the core (physics, input, ads, the runner's
/// script player): it declares the frame phases it runs in, and is told of scene unloads.
/// The engine owns it from AddExtension on; only one of each type is added.
class EngineExtension {
  public:
    virtual ~EngineExtension() = default;
    /// The phases it runs in; asked once, when it is added.
    virtual PhaseSet Phases() const { return 0; }
    /// Its place among the extensions of each of its phases: lower runs first, equal places
    /// in the order added. Asked once, when it is added.
    virtual int PlaceInPhase() const { return 0; }
    /// Runs in each phase it declared; in PhysicsStep, once per step
    /// (`engine.GetTime().PhysicsStepTime()` long).
    virtual void RunPhase(Engine& /*engine*/, FramePhase /*phase*/) {}
    /// After the old scene's objects are removed at a load, before they are freed.
    virtual void OnSceneUnloaded(Engine& /*engine*/) {}
};

/// The engine: owns the scene objects, runs the frame, and holds the clock, the log, the
/// preferences, the cursor and the random numbers.
///
/// One frame (Step), phase by phase (FramePhase says why each comes where it does):
///  1. a scene load requested earlier is carried out: the old scene's objects (not the kept
///     ones) are removed, the new scene's are built and get their creation and enable hooks,
///     then the scene-change notice is raised;
///  2. first-frame hooks of every enabled component on an active object that has not had one;
///  3. input (extensions: the input layer, what feeds it);
///  4. the physics steps due: physics-step hooks, then the simulation with its contacts
///     (the physics extension);
///  5. frame hooks;
///  6. routines whose wait has ended resume (a wait begun in this frame ends in a later one);
///  7. end: destroyed objects are freed and the preferences saved if they changed.
///
/// Loads are requests: one made during a frame happens at the start of the next; when several
/// are made before that, the last one wins.
class Engine {
  public:
    /// Physics steps one frame may run; the rest of a longer frame's time is dropped.
    static constexpr int kMaxPhysicsStepsPerFrame = 50;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this run, for the few static helpers of the game.
    static Engine* Current();

    // --- objects ---
    /// A new active root object (or a child of `parent`, at its position) in the active scene.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// From this call on the object and everything below it get no hooks but their final
    /// disable and removal hooks, and every Ref to them reads empty; memory is freed at the
    /// end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    /// Keeps a root object (and what lies below it) across scene loads.
    void KeepAcrossLoads(SceneObject* object);

    /// While one is alive, new objects get no hooks; at its end every object built inside it
    /// that is active gets its creation and enable hooks, in hierarchy order.
    class ConstructionScope {
      public:
        explicit ConstructionScope(Engine& e);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

      private:
        Engine& engine_;
    };

    // --- look-ups ---
    /// One live component of that type on an active object, or null.
    template <class T>
    T* FindComponent() const {
        for (auto& o : objects_) {
            if (o->IsDestroyed() || !o->activeInHierarchy_ || o->constructing_) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    /// Every live component of that type, on inactive objects too.
    template <class T>
    std::vector<T*> FindAllComponents(bool includeInactive = true) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->IsDestroyed() || o->constructing_) continue;
            if (!includeInactive && !o->activeInHierarchy_) continue;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }
    /// The first active object with that tag, or null.
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    /// The first active object with that name, or null.
    SceneObject* FindByName(const std::string& name) const;
    /// An object by its path ("Root/Child/Leaf"), active or not, or null.
    SceneObject* FindByPath(const std::string& path) const;
    /// The active object tagged "MainCamera", or null.
    SceneObject* MainCamera() const { return FindWithTag("MainCamera"); }
    /// Every live object in creation order.
    std::vector<SceneObject*> Objects() const;
    /// Root objects in creation order (kept ones included).
    std::vector<SceneObject*> Roots() const;

    // --- scenes ---
    /// Appends a scene to the build order; returns its build index.
    int AddScene(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    std::optional<int> SceneIndex(const std::string& name) const;
    const std::string& SceneName(int buildIndex) const;
    /// Request a load that replaces the loaded scene at the start of the next frame.
    /// An unknown name or index is logged as an error and leaves the request as it was.
    void RequestLoad(const std::string& name);
    void RequestLoad(int buildIndex);
    bool LoadPending() const { return pendingLoad_.has_value(); }
    SceneInfo ActiveScene() const { return active_; }
    /// (previous, next) whenever a load makes a scene active.
    Signal<SceneInfo, SceneInfo>& SceneChanged() { return sceneChanged_; }

    // --- the frame ---
    void Step();
    void RunFrames(int frames);
    /// Frames until at least `seconds` more game time has passed.
    void RunFor(double seconds);
    /// Runs at the end of every frame, after objects are freed (the runner's hook).
    void SetEndOfFrame(std::function<void()> fn) { endOfFrame_ = std::move(fn); }

    // --- routines ---
    /// Starts a routine of `owner` (a component, a scene object, or any other Lifetime held by
    /// a shared pointer, such as an action owned by a component) on `host`: it runs at once
    /// up to its first wait. It ends when it finishes, when stopped by its handle or by its
    /// owner, when the owner is destroyed or freed, or when `host` is deactivated or
    /// destroyed. Refused, with an error, while `host` is inactive.
    RoutineHandle StartRoutine(const Lifetime& owner, SceneObject& host, Routine routine);
    /// A component's routine, on the component's own object.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    /// Stops that routine, whoever owns it.
    void StopRoutine(RoutineHandle handle);
    /// Stops that routine only if `owner` owns it.
    void StopRoutine(const Lifetime& owner, RoutineHandle handle);
    /// Stops every routine of `owner`, and no other.
    void StopRoutines(const Lifetime& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningRoutineCount() const;

    // --- services ---
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Log& GetLog() { return log_; }
    const Log& GetLog() const { return log_; }
    Preferences& Prefs() { return prefs_; }
    Cursor& GetCursor() { return cursor_; }
    Random& GetRandom() { return random_; }

    template <class T>
    T* Extension() const {
        auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    /// Adds an extension; it runs in the phases it declares. One of a type already added is
    /// refused with an error, and the one already there is returned.
    template <class T>
    T& AddExtension(std::unique_ptr<T> ext) {
        static_assert(std::is_base_of_v<EngineExtension, T>);
        if (T* existing = Extension<T>()) {
            RefuseExtension(typeid(T));
            return *existing;
        }
        T& ref = *ext;
        InsertExtension(std::type_index(typeid(T)), std::move(ext));
        return ref;
    }

    /// Runs `f`, a hook of `c`; a failure is logged naming the component and the hook, and
    /// the frame goes on. For the engine's extensions that call hooks of their own.
    template <class F>
    void Guard(const Component& c, const char* hook, F&& f);

  private:
    friend class SceneObject;
    friend class Component;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct RoutineSlot {
        std::uint64_t id = 0;
        std::weak_ptr<const Lifetime> owner;
        const Lifetime* ownerKey = nullptr;  // for stop-by-owner; never read through
        SceneObject* host = nullptr;         // its routines end before it is freed
        Routine::Handle handle;
        bool cancelled = false;
        bool running = false;
    };

    void AttachComponent(SceneObject& o, std::shared_ptr<Component> c, std::uint32_t hooks);
    void Activate(SceneObject& o);
    void Deactivate(SceneObject& o);
    void EnsureCreatedAndEnabled(Component& c);
    void RunDisable(Component& c);
    void Teardown(SceneObject& o);
    void TeardownComponent(Component& c);
    void CancelRoutinesOf(const Lifetime& owner);
    void CancelRoutinesOn(const SceneObject& host);
    void Cancel(RoutineSlot& slot);
    void ReportRoutineFailure(const RoutineSlot& slot, std::exception_ptr error);
    std::string DescribeRoutineOwner(const Lifetime& owner, const SceneObject& host) const;
    void SetActive(SceneObject& o, bool active);
    void ReParent(SceneObject& o, SceneObject* parent, bool keepWorld);
    void EndConstruction();
    void DoPendingLoad();
    void RunFirstFrameHooks();
    void RunPhysicsSteps();
    void RunFrameHooks();
    void ResumeRoutines();
    void Flush();
    void ResumeSlot(std::size_t index);
    void RunExtensions(FramePhase phase);
    void InsertExtension(std::type_index type, std::unique_ptr<EngineExtension> ext);
    void RefuseExtension(const std::type_info& type);
    [[gnu::cold]] void ReportFailure(const Component& c, const char* hook, const char* what);
    void RefreshRunning(Component& c);
    template <class Call>
    void RunHooks(const HookList& list, const char* hook, Call call);

    Time time_;
    Log log_;
    Preferences prefs_{log_};
    Cursor cursor_{log_};
    Random random_;

    ComponentArenas arenas_;  // before the objects, so that it outlives them
    std::vector<std::shared_ptr<SceneObject>> objects_;
    HookList frameHooks_{&Component::frameSlot_};
    HookList physicsHooks_{&Component::physicsSlot_};
    std::vector<Component*> startQueue_;
    std::vector<SceneObject*> constructed_;
    int constructionDepth_ = 0;
    bool needsFlush_ = false;

    std::vector<RoutineSlot> routines_;
    std::uint64_t lastRoutineId_ = 0;

    std::vector<SceneEntry> scenes_;
    std::optional<int> pendingLoad_;
    SceneInfo active_;
    Signal<SceneInfo, SceneInfo> sceneChanged_;

    std::unordered_map<std::type_index, std::unique_ptr<EngineExtension>> extensions_;
    std::vector<EngineExtension*> extensionOrder_;  // in the order added
    std::array<std::vector<EngineExtension*>, kFramePhaseCount> phaseExtensions_;
    std::function<void()> endOfFrame_;
};

template <class F>
void Engine::Guard(const Component& c, const char* hook, F&& f) {
    // A failing hook is reported and skipped: one broken component must not stop the frame.
    try {
        f();
    } catch (const std::exception& e) {
        ReportFailure(c, hook, e.what());
    } catch (...) {
        ReportFailure(c, hook, nullptr);
    }
}

}  // namespace platform
