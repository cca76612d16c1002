#include "platform/designer_event.h"

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace platform {

void DesignerEvent::Raise() {
    if (owner_ != nullptr && name_ != nullptr) {
        Log& log = owner_->GetEngine().GetLog();
        if (log.Tracing())
            log.Trace("event", owner_->Object().Path() + " " + owner_->TypeName() + "." + name_);
    }
    // Wired listeners are set at load time only, so the vector is stable while raising.
    const std::size_t count = wired_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Lifetime* target = wired_[i].target.Get();
        if (target != nullptr) wired_[i].call(*target);
    }
    code_.Raise();
}

}  // namespace platform
