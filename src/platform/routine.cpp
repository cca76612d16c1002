/*
 * Records on a suspending routine's promise when its wait began and when it may end, and keeps an
 * escaped exception there for whoever runs it.
 */
#include "platform/routine.h"

#include <exception>

#include "platform/engine.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    if (Engine* e = p.engine) {
        // Started at 10 s, a 0.5 s wait ends at 10.5.
        p.wakeTime = e->GetTime().SinceStart() + seconds;
        p.waitFrame = e->GetTime().FrameCount();
    }
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    if (Engine* e = p.engine) {
        p.wakeTime = e->GetTime().SinceStart();
        p.waitFrame = e->GetTime().FrameCount();
    }
}

}  // namespace platform
