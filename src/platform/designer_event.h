#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/signal.h"

namespace platform {

class Component;

/// A parameterless event that designers wire in scene files. Raising it calls the wired
/// listeners first, in their order, then those added by code, in the order added.
/// A wired listener whose target is destroyed is skipped.
class DesignerEvent {
  public:
    struct WiredListener {
        Ref<Lifetime> target;
        std::function<void(Lifetime&)> call;
        std::string description;  // "<target> <Method>", for traces and errors
    };

    DesignerEvent() = default;
    DesignerEvent(const DesignerEvent&) = delete;
    DesignerEvent& operator=(const DesignerEvent&) = delete;

    /// Names the event for traces; done by the registry when the component is added.
    void Bind(const Component* owner, const char* name) {
        owner_ = owner;
        name_ = name;
    }

    void AddWired(WiredListener listener) { wired_.push_back(std::move(listener)); }
    /// A listener added by code; it goes away with `owner`, or earlier with the connection
    /// (hold it in a ScopedConnection to have it go with the holder).
    Connection AddListener(const Lifetime* owner, std::function<void()> fn) {
        return code_.Connect(owner, std::move(fn));
    }
    /// Removes a listener of this event; one of another event is left alone.
    void RemoveListener(const Connection& c) { code_.Disconnect(c); }

    void Raise();

    std::size_t WiredCount() const { return wired_.size(); }
    std::size_t CodeListenerCount() const { return code_.ListenerCount(); }

  private:
    std::vector<WiredListener> wired_;
    Signal<> code_;
    const Component* owner_ = nullptr;
    const char* name_ = nullptr;
};

}  // namespace platform
