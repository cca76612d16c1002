#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/ui/slider.h"

namespace CheckPointSystem {

class CheckPoint;
class CheckPointManager;

namespace UI {

/// Shows a level's progress on the slider of its own object: the index of the checkpoint
/// reached, out of the number of checkpoints.
class CheckPointSlider : public platform::Component {
  public:
    void OnCreate() override;

    void Initiazlie(CheckPointManager& manager, CheckPoint& currentPoint);
    void OnCheckPointChanged(CheckPoint& checkPoint);

    static void Reflect(platform::TypeBuilder<CheckPointSlider>& t);

  private:
    platform::Slider* OwnSlider();

    platform::Ref<platform::Slider> _slider;
    platform::Ref<CheckPointManager> Manager;
};

}  // namespace UI
}  // namespace CheckPointSystem
