#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error, Trace };

struct LogEntry {
    double time = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

const char* LevelName(LogLevel level);  // INFO, WARN, ERROR, TRACE

/// The engine's log. Every entry is kept (tests read them) and handed to the sink if set
/// (the runner prints them). Trace entries are made only while tracing is on.
class Log {
  public:
    void Info(const std::string& text) { Add(LogLevel::Info, text); }
    void Warning(const std::string& text) { Add(LogLevel::Warning, text); }
    void Error(const std::string& text) { Add(LogLevel::Error, text); }
    /// `kind` is one of the runner's trace kinds (scene, event, prefs, ...).
    void Trace(const std::string& kind, const std::string& details) {
        if (tracing_) Add(LogLevel::Trace, kind + " " + details);
    }
    /// A trace entry made also while tracing is off: the runner's own notes ("runner").
    void Note(const std::string& kind, const std::string& details) {
        Add(LogLevel::Trace, kind + " " + details);
    }
    bool Tracing() const { return tracing_; }
    void SetTracing(bool on) { tracing_ = on; }

    void SetSink(std::function<void(const LogEntry&)> sink) { sink_ = std::move(sink); }
    void SetClock(const double* sinceStart) { clock_ = sinceStart; }
    /// Whether entries are kept in memory (on by default).
    void SetKeep(bool keep) { keep_ = keep; }

    const std::vector<LogEntry>& Entries() const { return entries_; }
    void ClearEntries() { entries_.clear(); }
    /// Texts at one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, const std::string& fragment) const;

  private:
    void Add(LogLevel level, const std::string& text);

    std::vector<LogEntry> entries_;
    std::function<void(const LogEntry&)> sink_;
    const double* clock_ = nullptr;
    bool tracing_ = false;
    bool keep_ = true;
};

}  // namespace platform
