#pragma once

namespace platform {

class Log;

enum class CursorLock { None, Locked };

/// The pointer cursor's visibility and lock mode. Every change is traced.
class Cursor {
  public:
    explicit Cursor(Log& log) : log_(&log) {}
    bool Visible() const { return visible_; }
    CursorLock Lock() const { return lock_; }
    void SetVisible(bool visible);
    void SetLock(CursorLock lock);

  private:
    void Trace();
    Log* log_;
    bool visible_ = true;
    CursorLock lock_ = CursorLock::None;
};

}  // namespace platform
