/*
 * Turns a logged text into a timed entry, hands it to the sink, stores it if keeping is on, and
 * answers queries by scanning what was stored.
 */
#include "platform/log.h"

namespace platform {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARN";
        case LogLevel::Error:
            return "ERROR";
        case LogLevel::Trace:
            return "TRACE";
    }
    return "INFO";
}

void Log::Add(LogLevel level, const std::string& text) {
    LogEntry entry{clock_ != nullptr ? *clock_ : 0.0, level, text};
    // The sink goes first because the next line moves the text out of the entry. With no clock
    // set, the time is 0.
    if (sink_) sink_(entry);
    if (keep_) entries_.push_back(std::move(entry));
}

std::vector<std::string> Log::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool Log::Contains(LogLevel level, const std::string& fragment) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform
