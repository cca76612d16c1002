#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ref.h"

namespace platform {

namespace signal_detail {
/// The part of a signal that its connections see: it lives as long as the signal does, and
/// a connection holds it weakly, so a connection that outlives its signal does nothing.
class Listeners {
  public:
    virtual ~Listeners() = default;
    virtual void Remove(std::uint64_t id) = 0;
    virtual bool Has(std::uint64_t id) const = 0;
};
}  // namespace signal_detail

/// One listener of one Signal, as Connect returns it. It knows its signal: it can remove only
/// its own listener, and does nothing once the signal is gone. Copies name the same listener.
class Connection {
  public:
    Connection() = default;

    /// Removes the listener; nothing if it is gone already or its signal is.
    void Disconnect() {
        if (auto listeners = listeners_.lock()) listeners->Remove(id_);
        listeners_.reset();
    }
    /// The listener is still there: its signal lives and it has not been removed (a listener
    /// whose owner is destroyed counts until its signal drops it).
    bool Connected() const {
        auto listeners = listeners_.lock();
        return listeners && listeners->Has(id_);
    }
    explicit operator bool() const { return Connected(); }

  private:
    template <class... Args>
    friend class Signal;
    Connection(std::weak_ptr<signal_detail::Listeners> listeners, std::uint64_t id)
        : listeners_(std::move(listeners)), id_(id) {}

    std::weak_ptr<signal_detail::Listeners> listeners_;
    std::uint64_t id_ = 0;
};

/// Holds one connection and removes its listener when it goes or is given another: the member
/// of a component that listens from its enable hook to its disable hook. Move-only; safe when
/// the signal dies first.
///
///     platform::ScopedConnection sceneListener_;  // a member of the component
///     sceneListener_ = GetEngine().SceneChanged().Connect(this, [this](auto, auto) { ... });
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit on purpose
    ScopedConnection(ScopedConnection&& o) noexcept
        : connection_(std::exchange(o.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            connection_.Disconnect();
            connection_ = std::exchange(o.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    void Disconnect() { connection_.Disconnect(); }
    bool Connected() const { return connection_.Connected(); }
    explicit operator bool() const { return Connected(); }
    /// Gives the connection up without removing the listener.
    Connection Release() { return std::exchange(connection_, {}); }

  private:
    Connection connection_;
};

/// A code event. Each listener names the object that owns it (a component or a scene
/// object): once that owner is destroyed the listener is never called again and is dropped.
/// Raising tolerates listeners that connect, disconnect or destroy things while it runs:
/// listeners added during a raise are first called by the next one.
template <class... Args>
class Signal {
  public:
    Signal() : listeners_(std::make_shared<Listeners>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// `owner` may be null for a listener that lives as long as the signal. Keep the result
    /// in a ScopedConnection to remove the listener before the owner goes.
    Connection Connect(const Lifetime* owner, std::function<void(Args...)> fn) {
        auto slot = std::make_unique<Slot>();
        slot->id = ++listeners_->lastId;
        if (owner != nullptr) {
            slot->owner = owner->weak_from_this();
            slot->owned = true;
        }
        slot->fn = std::move(fn);
        listeners_->slots.push_back(std::move(slot));
        return Connection(listeners_, listeners_->lastId);
    }

    /// Removes that listener if it is one of this signal's; a connection of another signal
    /// is left alone.
    void Disconnect(const Connection& c) {
        if (Owns(c)) listeners_->Remove(c.id_);
    }

    void Raise(Args... args) {
        // Held for the raise: a listener may remove whatever holds this signal.
        const std::shared_ptr<Listeners> keep = listeners_;
        Listeners& l = *keep;
        ++l.raising;
        const std::size_t count = l.slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot* s = l.slots[i].get();
            if (s->removed) continue;
            if (s->owned && !OwnerAlive(*s)) {
                s->removed = true;
                continue;
            }
            s->fn(args...);
        }
        --l.raising;
        l.Compact();
    }

    /// Listeners whose owners are still alive.
    std::size_t ListenerCount() const {
        const auto& slots = listeners_->slots;
        return static_cast<std::size_t>(std::count_if(slots.begin(), slots.end(), [](auto& s) {
            return !s->removed && (!s->owned || OwnerAlive(*s));
        }));
    }

    void Clear() {
        for (auto& s : listeners_->slots)
            s->removed = true;
        listeners_->Compact();
    }

  private:
    struct Slot {
        std::uint64_t id = 0;
        std::weak_ptr<const Lifetime> owner;
        bool owned = false;
        bool removed = false;
        std::function<void(Args...)> fn;
    };
    struct Listeners final : signal_detail::Listeners {
        std::vector<std::unique_ptr<Slot>> slots;
        std::uint64_t lastId = 0;
        int raising = 0;

        void Remove(std::uint64_t id) override {
            for (auto& s : slots)
                if (s->id == id) s->removed = true;
            Compact();
        }
        bool Has(std::uint64_t id) const override {
            return std::any_of(slots.begin(), slots.end(),
                               [id](auto& s) { return s->id == id && !s->removed; });
        }
        void Compact() {
            if (raising > 0) return;
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return s->removed; });
        }
    };

    static bool OwnerAlive(const Slot& s) {
        auto o = s.owner.lock();
        return o && !o->IsDestroyed();
    }
    bool Owns(const Connection& c) const {
        // Compared without locking: an expired connection is not this signal's either.
        return !c.listeners_.owner_before(listeners_) && !listeners_.owner_before(c.listeners_) &&
               !c.listeners_.expired();
    }

    std::shared_ptr<Listeners> listeners_;
};

}  // namespace platform
