#include "platform/physics/contact_receiver.h"

#include "platform/engine.h"
#include "platform/physics/collider.h"

namespace platform {

void DeliverContact(Collider& self, Collider& other, bool begin) {
    SceneObject& o = self.Object();
    if (o.IsDestroyed()) return;
    Engine& engine = o.GetEngine();
    // By index, up to the count at the start: hooks may add components to the object.
    const std::size_t count = o.Components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = o.Components()[i].get();
        auto* receiver = dynamic_cast<ContactReceiver*>(c);
        if (receiver == nullptr) continue;
        if (c->IsDestroyed() || !c->IsCreated() || !c->IsActiveAndEnabled()) continue;
        if (other.IsDestroyed()) return;
        if (begin)
            engine.Guard(*c, "OnContactBegin", [&] { receiver->OnContactBegin(other); });
        else
            engine.Guard(*c, "OnContactEnd", [&] { receiver->OnContactEnd(other); });
    }
}

}  // namespace platform
