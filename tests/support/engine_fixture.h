#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/designer_event.h"
#include "platform/engine.h"
#include "platform/kit/health.h"
#include "platform/services.h"

namespace testing_support {

/// The standard services without the physics, for tests that report contacts and read
/// velocities by hand and must not have a simulation move things under them.
inline platform::ServiceSettings WithoutPhysics() {
    platform::ServiceSettings s;
    s.physics = false;
    return s;
}

/// An engine with the standard services and scenes built in code. Scenes are loaded by the
/// first Step after a request, as in the game.
class EngineTest : public ::testing::Test {
  protected:
    platform::Engine engine;

    explicit EngineTest(const platform::ServiceSettings& services = {}) {
        platform::InstallStandardServices(engine, services);
    }

    int AddScene(const std::string& name, std::function<void(platform::Engine&)> build) {
        return engine.AddScene(name, std::move(build));
    }
    /// Requests the scene and runs the frame that loads it (creation, notice, first frame).
    void Load(const std::string& name) {
        engine.RequestLoad(name);
        engine.Step();
    }
    /// An active object tagged "Player" with the kit's health.
    platform::SceneObject* MakePlayer(platform::Engine& e, const std::string& name = "Player") {
        platform::SceneObject* p = e.CreateObject(name);
        p->SetTag("Player");
        p->AddComponent<platform::Health>();
        return p;
    }
    std::vector<std::string> Texts(platform::LogLevel level) const {
        return engine.GetLog().Texts(level);
    }
    std::vector<std::string> Errors() const { return Texts(platform::LogLevel::Error); }
    std::vector<std::string> Infos() const { return Texts(platform::LogLevel::Info); }
};

/// Records, in one shared list, which watched events fired and in what order.
class EventWatch {
  public:
    /// Adds a listener (owned by nobody, so it lives as long as the event) that records `label`.
    void Watch(platform::DesignerEvent& ev, const std::string& label) {
        ev.AddListener(nullptr, [this, label] { fired_.push_back(label); });
    }
    void Record(const std::string& label) { fired_.push_back(label); }
    const std::vector<std::string>& Fired() const { return fired_; }
    int Count(const std::string& label) const {
        int n = 0;
        for (const auto& f : fired_)
            n += f == label;
        return n;
    }
    void Clear() { fired_.clear(); }

  private:
    std::vector<std::string> fired_;
};

}  // namespace testing_support
