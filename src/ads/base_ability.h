#pragma once

#include "platform/component.h"
#include "platform/reflect.h"

/// A boost of the player character that is on or off. Switching it off is also what happens
/// when the component is disabled, so a boost never outlives its component.
class BaseAbility : public platform::Component {
  public:
    float AffectValue = 5.0f;

    virtual void EnableAbility();
    virtual void DisableAbility();
    bool IsAbilityApplied() const { return _isAbilityApplied; }

    void OnDisabled() override;

  protected:
    /// 1 applies the boost, 0 removes it.
    virtual void AbilityEffect(int value);

    /// The fields every ability shares, for the registration of each concrete one.
    template <class T>
    static void ReflectBase(platform::TypeBuilder<T>& t) {
        t.Field("AffectValue", &BaseAbility::AffectValue)
            .Note("range:AffectValue", "0 100")
            .Method("EnableAbility", &BaseAbility::EnableAbility)
            .Method("DisableAbility", &BaseAbility::DisableAbility);
    }

  private:
    bool _isAbilityApplied = false;
};
