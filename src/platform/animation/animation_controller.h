#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/component.h"

namespace platform {

template <class T>
class TypeBuilder;

/// A character's rig, swapped by skins; only its name matters headless.
class Avatar : public Asset {
  public:
    static void Reflect(TypeBuilder<Avatar>& t);
};

/// Drives animations. Headless it records what it was asked: states played by name,
/// triggers, integer parameters and the avatar.
class AnimationController : public Component {
  public:
    std::shared_ptr<Avatar> avatar;

    void Play(const std::string& state);
    void SetTrigger(const std::string& name);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetAvatar(std::shared_ptr<Avatar> a);

    const std::string& CurrentState() const { return state_; }
    /// Every request in order: "play X", "trigger X", "int X 3", "avatar X".
    const std::vector<std::string>& History() const { return history_; }

    static void Reflect(TypeBuilder<AnimationController>& t);

  private:
    void Record(const std::string& what);
    std::string state_;
    std::map<std::string, int> ints_;
    std::vector<std::string> history_;
};

}  // namespace platform
