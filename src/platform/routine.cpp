#include "platform/routine.h"

#include <exception>

#include "platform/engine.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    if (Engine* e = Engine::Current()) {
        try {
            throw;
        } catch (const std::exception& ex) {
            e->GetLog().Error(std::string("A routine failed: ") + ex.what());
        } catch (...) {
            e->GetLog().Error("A routine failed");
        }
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    if (Engine* e = Engine::Current()) {
        p.wakeTime = e->GetTime().SinceStart() + seconds;
        p.waitFrame = e->GetTime().FrameCount();
    }
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    if (Engine* e = Engine::Current()) {
        p.wakeTime = e->GetTime().SinceStart();
        p.waitFrame = e->GetTime().FrameCount();
    }
}

}  // namespace platform
