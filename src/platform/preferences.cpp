#include "platform/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

namespace platform {
namespace {

std::string FloatText(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// JSON has no numbers for these; written as strings so that one such value does not make the
// whole file unreadable at the next start.
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";
constexpr const char* kNaN = "NaN";

nlohmann::json FloatJson(float v) {
    if (std::isnan(v)) return kNaN;
    if (std::isinf(v)) return v > 0 ? kInfinity : kMinusInfinity;
    return v;
}

/// The float a value of the file stands for; false when it is none.
bool ReadFloat(const nlohmann::json& v, float& out) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::abs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s == kInfinity)
        out = std::numeric_limits<float>::infinity();
    else if (s == kMinusInfinity)
        out = -std::numeric_limits<float>::infinity();
    else if (s == kNaN)
        out = std::numeric_limits<float>::quiet_NaN();
    else
        return false;
    return true;
}

}  // namespace

void Preferences::Open(const std::filesystem::path& dir) {
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    file_ = dir / "prefs.json";
    if (!std::filesystem::exists(file_, ec)) return;

    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    bool good = in.good() || in.eof();
    std::map<std::string, Value> loaded;
    if (good && doc.is_object()) {
        for (auto& [key, v] : doc.items()) {
            float f = 0;
            if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
                v.get<std::int64_t>() <= INT32_MAX)
                loaded[key] = static_cast<int>(v.get<std::int64_t>());
            else if (ReadFloat(v, f))
                loaded[key] = f;
            else {
                good = false;
                break;
            }
        }
    } else {
        good = false;
    }
    if (!good) {
        std::filesystem::path aside = file_;
        aside += ".bad";
        std::filesystem::rename(file_, aside, ec);
        log_->Warning("The preferences file '" + file_.string() +
                      "' could not be read; it was moved to '" + aside.string() +
                      "' and the preferences start empty");
        return;
    }
    values_ = std::move(loaded);
}

void Preferences::Save() {
    if (!dirty_ || file_.empty()) return;
    dirty_ = false;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values_) {
        if (std::holds_alternative<int>(v))
            doc[key] = std::get<int>(v);
        else
            doc[key] = FloatJson(std::get<float>(v));
    }
    std::string data = doc.dump(2) + "\n";
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file_, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        // Retried every frame; one warning per run of failures keeps the log readable.
        if (!saveFailing_)
            log_->Warning("The preferences could not be saved to '" + file_.string() + "'");
        saveFailing_ = true;
        dirty_ = true;
        return;
    }
    saveFailing_ = false;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return fallback;
    return std::get<float>(it->second);
}

void Preferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
    if (log_->Tracing()) log_->Trace("prefs", "set " + key + " " + std::to_string(value));
}

void Preferences::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
    if (log_->Tracing()) log_->Trace("prefs", "set " + key + " " + FloatText(value));
}

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
    if (log_->Tracing()) log_->Trace("prefs", "delete " + key);
}

void Preferences::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

}  // namespace platform
