#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/component.h"

namespace platform {

/// The components of one every-frame hook (frame or physics step), in the order they were
/// created, one slot each. A slot holds its component while the component can run the hook
/// (started, enabled, on an active object, not destroyed) and is empty otherwise, so that a
/// pass reads the list in order and touches nothing but the components it calls. The engine
/// fills and empties slots as components are switched on and off; slots move only when
/// destroyed components leave (Compact), never during a pass.
class HookList {
  public:
    /// Where a component keeps its slot number in this list.
    using SlotField = std::uint32_t Component::*;

    explicit HookList(SlotField slot) : slot_(slot) {}

    /// A new, empty slot at the end for `c`.
    void Add(Component& c) {
        c.*slot_ = static_cast<std::uint32_t>(all_.size());
        all_.push_back(&c);
        running_.push_back(nullptr);
    }
    void SetRunning(Component& c, bool running) { running_[c.*slot_] = running ? &c : nullptr; }

    std::size_t Size() const { return running_.size(); }
    /// The component in slot `i` if it runs, else null.
    Component* At(std::size_t i) const { return running_[i]; }

    /// Drops the slots of destroyed components; the rest keep their order.
    void Compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < all_.size(); ++i) {
            Component* c = all_[i];
            if (c->IsDestroyed()) continue;
            all_[kept] = c;
            running_[kept] = running_[i];
            c->*slot_ = static_cast<std::uint32_t>(kept);
            ++kept;
        }
        all_.resize(kept);
        running_.resize(kept);
    }

  private:
    SlotField slot_;
    std::vector<Component*> all_;
    std::vector<Component*> running_;
};

}  // namespace platform
