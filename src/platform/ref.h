#pragma once

#include <memory>
#include <type_traits>

namespace platform {

/// Base of everything a reference can point at (scene objects, components, assets).
/// The engine marks a target destroyed the moment it is destroyed; its memory stays valid
/// until the end of the frame, so code that destroyed itself can still finish.
class Lifetime : public std::enable_shared_from_this<Lifetime> {
  public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    bool IsDestroyed() const { return destroyed_; }

  protected:
    void MarkDestroyed() { destroyed_ = true; }

  private:
    friend class Engine;
    bool destroyed_ = false;
};

/// A reference that reads as empty once its target is destroyed or freed.
/// It never keeps the target alive and never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// `target` must be owned by the engine (a scene object, a component or an asset).
    Ref(T* target) {
        if (target == nullptr) return;
        auto shared = static_cast<const Lifetime*>(target)->weak_from_this().lock();
        if (shared) ptr_ = std::shared_ptr<T>(shared, target);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr once it is destroyed. Valid until the end of the frame.
    T* Get() const {
        T* raw = ptr_.lock().get();
        if (raw == nullptr || static_cast<const Lifetime*>(raw)->IsDestroyed()) return nullptr;
        return raw;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { ptr_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    std::weak_ptr<T> ptr_;
};

}  // namespace platform
