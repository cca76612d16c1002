#pragma once

#include <memory>

#include "platform/asset.h"
#include "platform/reflect.h"

class Boss;

/// A state of the first boss type, as a designer-made asset: how long it lasts and which
/// state follows (none: it lasts for ever). One asset can serve several bosses, so each
/// operation is handed the boss it works for.
class BossState : public platform::Asset {
  public:
    float duration = 3.0f;
    std::shared_ptr<BossState> nextState;

    virtual void Enter(Boss& boss) = 0;
    virtual void Execute(Boss& boss) = 0;
    virtual void Exit(Boss& boss) = 0;

    template <class T>
    static void ReflectCommon(platform::TypeBuilder<T>& t) {
        t.Field("duration", &BossState::duration)
            .Field("nextState", &BossState::nextState)
            .Note("heading:duration", "State Settings");
    }
};
