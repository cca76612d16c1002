/*
 * Holds the cursor's visibility and lock mode, and traces both together after a change; setting a
 * value it already has does nothing and leaves no trace.
 */
#include "platform/cursor.h"

#include "platform/log.h"

namespace platform {

void Cursor::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Trace();
}

void Cursor::SetLock(CursorLock lock) {
    if (lock_ == lock) return;
    lock_ = lock;
    Trace();
}

void Cursor::Trace() {
    if (!log_->Tracing()) return;
    log_->Trace("cursor", std::string("visible=") + (visible_ ? "true" : "false") +
                              " lock=" + (lock_ == CursorLock::Locked ? "locked" : "none"));
}

}  // namespace platform
