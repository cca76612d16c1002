#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/registration.h"
#include "platform/routine.h"

namespace platform {

class StateMachine;

/// One piece of behaviour inside a state of a StateMachine. The machine creates its actions
/// with itself and runs their hooks: OnCreate once, OnEnter each time their state is entered,
/// OnExit each time it is left, and OnFrame every frame in between for actions whose type
/// overrides it. Routines an action starts end when its state is left, or when the machine's
/// object is deactivated or destroyed.
class StateAction {
  public:
    virtual ~StateAction() = default;

    virtual void OnCreate() {}
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnFrame() {}

    StateMachine& Machine() const { return *machine_; }
    SceneObject& Owner() const;
    /// The registered type name, as scene files spell it.
    const std::string& TypeName() const { return typeName_; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// "<Type> in state '<state>' of '<object path>'", for log lines.
    std::string Describe() const;
    void LogWarning(const std::string& text) const;
    void LogError(const std::string& text) const;

  private:
    friend class StateMachine;
    StateMachine* machine_ = nullptr;
    std::string typeName_;
    std::string stateName_;
    bool wantsFrame_ = false;
    std::vector<RoutineHandle> routines_;
};

/// An action field that names an object variable of its machine; read from a scene file as
/// the variable's name.
class ObjectVariable {
  public:
    std::string name;

    /// Whether the machine has a variable by that name.
    bool IsBound(const StateAction& action) const;
    /// The variable's object, or null (also when unbound or the object is gone).
    SceneObject* Get(const StateAction& action) const;
};

template <>
struct FieldTraits<ObjectVariable> {
    static bool Read(FieldReader& r, const nlohmann::json& v, ObjectVariable& out) {
        return r.Read(v, out.name);
    }
};

/// Every action type that scene data can name, beside the component registry.
class StateActionTypes {
  public:
    struct Info {
        std::string name;
        std::function<std::unique_ptr<StateAction>()> create;
        const std::vector<FieldInfo>* fields = nullptr;
        std::type_index type{typeid(void)};
        bool wantsFrame = false;
    };

    static StateActionTypes& Global();
    template <class T>
    void Add(const char* name) {
        static_assert(std::is_base_of_v<StateAction, T>);
        Info info;
        info.name = name;
        info.create = [] { return std::make_unique<T>(); };
        info.fields = &RecordFields<T>();
        info.type = std::type_index(typeid(T));
        info.wantsFrame = !std::is_same_v<decltype(&T::OnFrame), void (StateAction::*)()>;
        byName_[name] = std::move(info);
    }
    const Info* Find(const std::string& name) const;
    const Info* Find(std::type_index type) const;

  private:
    std::unordered_map<std::string, Info> byName_;
};

/// An action in a scene file: `{"type": "<registered name>", <its fields>}`.
template <>
struct FieldTraits<std::unique_ptr<StateAction>> {
    static bool Read(FieldReader& r, const nlohmann::json& v, std::unique_ptr<StateAction>& out);
};

}  // namespace platform

#define GAME_REGISTER_ACTION_NAMED(Type, Name)                   \
    namespace {                                                  \
    [[maybe_unused]] const bool kActionRegistered_##Name = [] {  \
        ::platform::StateActionTypes::Global().Add<Type>(#Name); \
        return true;                                             \
    }();                                                         \
    }
#define GAME_REGISTER_ACTION(Type) GAME_REGISTER_ACTION_NAMED(Type, Type)
