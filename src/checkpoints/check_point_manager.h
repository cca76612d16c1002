#pragma once

#include <memory>
#include <string>
#include <vector>

#include "checkpoints/check_point.h"
#include "checkpoints/check_point_able_object.h"
#include "checkpoints/check_point_manager_information.h"
#include "checkpoints/check_point_slider.h"
#include "platform/component.h"
#include "platform/designer_event.h"
#include "platform/ref.h"
#include "platform/reflect.h"

namespace platform {
class Collider;
}

namespace CheckPointSystem {

/// Owns a level's checkpoints: numbers them by their place in the list, accepts them in
/// forward order only, keeps the index reached in the preferences (one key for the whole
/// game) and puts the able object back on that checkpoint when the level starts.
class CheckPointManager : public platform::Component {
  public:
    static constexpr const char* kCurrentCheckPointKey = "CurrentCheckPoint";

    platform::DesignerEvent OnNewCheckPoint;
    platform::Ref<CheckPoint> _currentCheckPoint;
    std::vector<platform::Ref<CheckPoint>> _checkPoints;
    platform::Ref<CheckPointAbleObject> _ableObject;
    std::shared_ptr<CheckPointManagerInformation> _managerInformation;
    std::vector<std::string> _tagsToDetect;
    platform::Ref<UI::CheckPointSlider> _slider;

    int CheckPointsCount() const { return static_cast<int>(_checkPoints.size()); }

    void OnFirstFrame() override;

    void OnCheckPointEnter(platform::Collider& other, CheckPoint& checkPoint);
    void SetupCheckPoints();
    void DeleteSaves();
    void ClearCheckPoints();

    static void Reflect(platform::TypeBuilder<CheckPointManager>& t);

  private:
    void Initialize();
    void InitializeInfo();
    void DefineCheckPointsIndex();
    void DefineCheckPointsManger();
    void ChangeCurrentCheckPoint(CheckPoint& checkPoint);
    bool IsDetectedTag(const std::string& tag) const;
};

}  // namespace CheckPointSystem
