#pragma once

#include <optional>
#include <string>

#include "platform/engine.h"

namespace platform {

/// A day of the calendar.
struct Date {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend bool operator==(const Date&, const Date&) = default;
    /// "YYYY-MM-DD" of a real day; nothing otherwise.
    static std::optional<Date> Parse(const std::string& text);
    std::string ToString() const;
};

/// The local date the game sees. The runner sets it (from the command line or the input
/// script); it never moves by itself, so a run is the same whenever it is played.
class Calendar : public EngineExtension {
  public:
    explicit Calendar(Date today = {}) : today_(today) {}
    Date Today() const { return today_; }
    int DayOfMonth() const { return today_.day; }
    void SetToday(Date date) { today_ = date; }

  private:
    Date today_;
};

}  // namespace platform
