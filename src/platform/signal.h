#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ref.h"

namespace platform {

/// Identifies one listener of a Signal, for an explicit Disconnect.
struct Connection {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// A code event. Each listener names the object that owns it (a component or a scene
/// object): once that owner is destroyed the listener is never called again and is dropped.
/// Raising tolerates listeners that connect, disconnect or destroy things while it runs:
/// listeners added during a raise are first called by the next one.
template <class... Args>
class Signal {
  public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// `owner` may be null for a listener that lives as long as the signal.
    Connection Connect(const Lifetime* owner, std::function<void(Args...)> fn) {
        auto slot = std::make_unique<Slot>();
        slot->id = ++lastId_;
        if (owner != nullptr) {
            slot->owner = owner->weak_from_this();
            slot->owned = true;
        }
        slot->fn = std::move(fn);
        slots_.push_back(std::move(slot));
        return Connection{lastId_};
    }

    void Disconnect(Connection c) {
        for (auto& s : slots_)
            if (s->id == c.id) s->removed = true;
        Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot* s = slots_[i].get();
            if (s->removed) continue;
            if (s->owned && !OwnerAlive(*s)) {
                s->removed = true;
                continue;
            }
            s->fn(args...);
        }
        --raising_;
        Compact();
    }

    /// Listeners whose owners are still alive.
    std::size_t ListenerCount() const {
        return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](auto& s) {
            return !s->removed && (!s->owned || OwnerAlive(*s));
        }));
    }

    void Clear() {
        for (auto& s : slots_)
            s->removed = true;
        Compact();
    }

  private:
    struct Slot {
        std::uint64_t id = 0;
        std::weak_ptr<const Lifetime> owner;
        bool owned = false;
        bool removed = false;
        std::function<void(Args...)> fn;
    };

    static bool OwnerAlive(const Slot& s) {
        auto o = s.owner.lock();
        return o && !o->IsDestroyed();
    }

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->removed; });
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
};

}  // namespace platform
