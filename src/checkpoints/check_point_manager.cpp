/*
 * Sets up a level's checkpoints on the first frame and then tracks progress through them. Setup
 * collects and numbers the checkpoints and restores the saved index before it places the able
 * object and fills the slider, since both depend on the current checkpoint. From then on
 * OnCheckPointEnter filters what enters, and ChangeCurrentCheckPoint carries an accepted
 * checkpoint to memory, preferences and slider.
 */
#include "checkpoints/check_point_manager.h"

#include <algorithm>
#include "platform/registration.h"

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace CheckPointSystem {

void CheckPointManager::OnFirstFrame() {
    Initialize();
}

void CheckPointManager::Initialize() {
    SetupCheckPoints();
    if (_checkPoints.empty()) {
        LogError("has no checkpoints, listed or active below it; nobody is placed");
        return;
    }
    // Checked before anything is numbered, so one empty entry leaves every checkpoint's index and
    // manager untouched.
    for (std::size_t i = 0; i < _checkPoints.size(); ++i) {
        if (!_checkPoints[i]) {
            LogError("entry " + std::to_string(i) +
                     " of _checkPoints is empty; checkpoints are not set up");
            return;
        }
    }
    // This choice lasts only if the saved index is out of range. Otherwise InitializeInfo replaces
    // it, even with nothing saved, because its default of 0 is a valid index here.
    if (!_currentCheckPoint) _currentCheckPoint = _checkPoints.front();
    DefineCheckPointsIndex();
    DefineCheckPointsManger();
    InitializeInfo();

    if (!_ableObject) _ableObject = GetEngine().FindComponent<CheckPointAbleObject>();
    CheckPointAbleObject* ableObject = _ableObject.Get();
    if (ableObject == nullptr) {
        LogError("found no CheckPointAbleObject; nobody is placed on a checkpoint");
        return;
    }
    ableObject->Initialize(*this);

    UI::CheckPointSlider* slider = _slider.Get();
    CheckPoint* current = _currentCheckPoint.Get();
    if (slider != nullptr && current != nullptr) slider->Initiazlie(*this, *current);
}

void CheckPointManager::SetupCheckPoints() {
    // Listed checkpoints keep their places and the others found are appended, without duplicates.
    // If only the second of three children is listed, and the search returns them in order, the
    // list becomes second, first, third, with indexes 0, 1 and 2.
    for (CheckPoint* found : Object().GetComponentsInChildren<CheckPoint>(false)) {
        platform::Ref<CheckPoint> ref(found);
        if (std::find(_checkPoints.begin(), _checkPoints.end(), ref) == _checkPoints.end())
            _checkPoints.push_back(ref);
    }
}

void CheckPointManager::DefineCheckPointsIndex() {
    for (int i = 0; i < CheckPointsCount(); ++i)
        if (CheckPoint* checkPoint = _checkPoints[static_cast<std::size_t>(i)].Get())
            checkPoint->Index = i;
}

void CheckPointManager::DefineCheckPointsManger() {
    for (auto& ref : _checkPoints)
        if (CheckPoint* checkPoint = ref.Get())
            checkPoint->Manager = platform::Ref<CheckPointManager>(this);
}

void CheckPointManager::InitializeInfo() {
    // An index saved in a level with more checkpoints is not ours to use; the stale value
    // stays until this level saves one of its own.
    const int saved = GetEngine().Prefs().GetInt(kCurrentCheckPointKey, 0);
    if (saved < 0 || saved >= CheckPointsCount()) return;
    _currentCheckPoint = _checkPoints[static_cast<std::size_t>(saved)];
}

void CheckPointManager::OnCheckPointEnter(platform::Collider& other, CheckPoint& checkPoint) {
    CheckPoint* current = _currentCheckPoint.Get();
    if (current == nullptr) {
        LogError("has no current checkpoint; '" + checkPoint.Object().Path() +
                 "' cannot be judged");
        return;
    }
    // Checkpoints may be skipped but not taken later: from index 2, index 4 is accepted and 3 is
    // then refused. An equal index is refused too, so entering the current checkpoint again saves
    // nothing.
    if (checkPoint.Index <= current->Index) return;
    platform::SceneObject& entering = other.Object();
    if (!IsDetectedTag(entering.Tag())) return;
    if (entering.GetComponent<CheckPointAbleObject>() == nullptr) return;

    ChangeCurrentCheckPoint(checkPoint);
    // Raised after the change, so listeners already find the new checkpoint current. Only odd
    // indexes raise it: reaching 1 does, while reaching 2 is saved without the event.
    if (checkPoint.Index % 2 == 1) OnNewCheckPoint.Raise();
}

// The match is exact, and with an empty _tagsToDetect nothing matches, so no checkpoint can be
// passed.
bool CheckPointManager::IsDetectedTag(const std::string& tag) const {
    return std::find(_tagsToDetect.begin(), _tagsToDetect.end(), tag) != _tagsToDetect.end();
}

void CheckPointManager::ChangeCurrentCheckPoint(CheckPoint& checkPoint) {
    _currentCheckPoint = platform::Ref<CheckPoint>(&checkPoint);
    // What is saved is a place in the list, so reordering _checkPoints makes an existing save mean
    // a different checkpoint.
    GetEngine().Prefs().SetInt(kCurrentCheckPointKey, checkPoint.Index);
    if (UI::CheckPointSlider* slider = _slider.Get()) slider->OnCheckPointChanged(checkPoint);
}

void CheckPointManager::DeleteSaves() {
    GetEngine().Prefs().DeleteKey(kCurrentCheckPointKey);
}

void CheckPointManager::ClearCheckPoints() {
    // SetupCheckPoints only appends, so clearing first gives a list made of the found children
    // alone. Neither call renumbers the checkpoints; Initialize does that.
    _checkPoints.clear();
}

void CheckPointManager::Reflect(platform::TypeBuilder<CheckPointManager>& t) {
    t.Event("OnNewCheckPoint", &CheckPointManager::OnNewCheckPoint)
        .Field("_currentCheckPoint", &CheckPointManager::_currentCheckPoint)
        .Field("_checkPoints", &CheckPointManager::_checkPoints)
        .Field("_ableObject", &CheckPointManager::_ableObject)
        .Field("_managerInformation", &CheckPointManager::_managerInformation)
        .Field("_tagsToDetect", &CheckPointManager::_tagsToDetect)
        .Field("_slider", &CheckPointManager::_slider)
        .Method("SetupCheckPoints", &CheckPointManager::SetupCheckPoints)
        .Method("DeleteSaves", &CheckPointManager::DeleteSaves)
        .Method("ClearCheckPoints", &CheckPointManager::ClearCheckPoints)
        .Note("tooltip:_currentCheckPoint", "Current passed check point value. Changes on start.")
        .Note("header:_checkPoints", "CheckPointsSettings")
        .Note("header:_tagsToDetect", "DetectSettings")
        .Note("header:_slider", "UIElements");
}

}  // namespace CheckPointSystem

GAME_REGISTER_TYPE_NAMED(CheckPointSystem::CheckPointManager, CheckPointManager)
