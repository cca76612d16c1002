#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/cursor.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/signal.h"
#include "platform/time.h"

namespace platform {

class Collider;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    friend bool operator==(const SceneInfo&, const SceneInfo&) = default;
};

/// Creates a scene's objects. Runs inside a construction scope, so no hook runs until the
/// whole scene exists and every reference in it is set.
using SceneBuilder = std::function<void(Engine&)>;

/// A piece of the engine added from outside the core (physics, input, ads): called at its
/// places in the frame.
class EngineExtension {
  public:
    virtual ~EngineExtension() = default;
    /// Frame step 3, before any physics step.
    virtual void OnInput(Engine&) {}
    /// After the physics-step hooks of one step: move bodies, report contacts.
    virtual void OnSimulate(Engine&, float /*stepSeconds*/) {}
    /// After the scene's objects are removed at a load.
    virtual void OnSceneUnloaded(Engine&) {}
};

/// The engine: owns the scene objects, runs the frame, and holds the clock, the log, the
/// preferences, the cursor and the random numbers.
///
/// One frame (Step):
///  1. a scene load requested earlier is carried out: the old scene's objects (not the kept
///     ones) are removed, the new scene's are built and get their creation and enable hooks,
///     then the scene-change notice is raised;
///  2. first-frame hooks of every enabled component on an active object that has not had one;
///  3. input (extensions);
///  4. the physics steps due: physics-step hooks, then the simulation with its contacts;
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
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const Component& owner, RoutineHandle handle);
    void StopRoutines(const Component& owner);
    std::size_t RunningRoutineCount() const;

    // --- contacts (called by the physics back end) ---
    /// Reports a trigger contact to the components of `self`'s object.
    void DispatchContact(Collider& self, Collider& other, bool begin);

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
    template <class T>
    T& AddExtension(std::unique_ptr<T> ext) {
        T& ref = *ext;
        extensionOrder_.push_back(ext.get());
        extensions_[std::type_index(typeid(T))] = std::move(ext);
        return ref;
    }

  private:
    friend class SceneObject;
    friend class Component;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct RoutineSlot {
        std::uint64_t id = 0;
        Component* owner = nullptr;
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
    void CancelRoutinesOf(const Component& c);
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
    template <class F>
    void Guard(Component& c, const char* hook, F&& f);

    Time time_;
    Log log_;
    Preferences prefs_{log_};
    Cursor cursor_{log_};
    Random random_;

    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<Component*> frameHooks_;
    std::vector<Component*> physicsHooks_;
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
    std::vector<EngineExtension*> extensionOrder_;
    std::function<void()> endOfFrame_;
};

}  // namespace platform
