#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/action_set.h"
#include "platform/input/input_action.h"
#include "platform/signal.h"

namespace InteractSystem::Input {

/// Typed access to the game's input asset "InteracterActionMap": its one map, "Player", and
/// that map's four actions. Each instance builds its own copy of the asset from the text it
/// holds, so instances share nothing: enabling an action in one leaves the others' alone.
/// No action is enabled by construction. Destroying the wrapper (or Dispose) destroys the
/// asset, which disables its actions and drops every receiver.
class InteracterActionMap {
  public:
    /// The asset's JSON text.
    static const char* const kAssetJson;

    /// Receives every notification of the map's four actions.
    class IPlayerActions {
      public:
        virtual ~IPlayerActions() = default;
        virtual void OnInteract(const platform::ActionNotice& context) = 0;
        virtual void OnDrop(const platform::ActionNotice& context) = 0;
        virtual void OnMousePosition(const platform::ActionNotice& context) = 0;
        virtual void OnInteract1(const platform::ActionNotice& context) = 0;
    };

    /// The map "Player" of one wrapper; every copy refers to the same wrapper.
    struct PlayerActions {
        explicit PlayerActions(InteracterActionMap& wrapper) : m_Wrapper(&wrapper) {}

        platform::InputAction& Interact() const { return *m_Wrapper->Checked().m_Player_Interact; }
        platform::InputAction& Drop() const { return *m_Wrapper->Checked().m_Player_Drop; }
        platform::InputAction& MousePosition() const {
            return *m_Wrapper->Checked().m_Player_MousePosition;
        }
        platform::InputAction& Interact1() const {
            return *m_Wrapper->Checked().m_Player_Interact1;
        }
        platform::ActionMap& Get() const { return *m_Wrapper->Checked().m_Player; }
        operator platform::ActionMap&() const { return Get(); }

        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }

        /// Registers a receiver for the started, performed and canceled notices of all four
        /// actions; none, or one already registered, changes nothing.
        void AddCallbacks(IPlayerActions* instance) const;
        /// Unregisters a registered receiver; any other changes nothing.
        void RemoveCallbacks(IPlayerActions* instance) const;
        /// Replaces every receiver by this one (or by none).
        void SetCallbacks(IPlayerActions* instance) const;

        InteracterActionMap* m_Wrapper;

      private:
        void UnregisterCallbacks(IPlayerActions* instance) const;
    };

    InteracterActionMap();
    /// Built from other asset text; fails as the default does when "Player" or one of its
    /// four actions is missing (platform::ActionNotFound).
    explicit InteracterActionMap(const std::string& assetJson);
    ~InteracterActionMap();
    InteracterActionMap(const InteracterActionMap&) = delete;
    InteracterActionMap& operator=(const InteracterActionMap&) = delete;

    platform::ActionSet& asset() const { return *Checked().m_asset; }
    /// A new value at every call.
    PlayerActions Player() { return PlayerActions(*this); }

    // The asset's schemes; each looks its index up by name once and keeps it.
    const platform::ControlScheme& KeyboardMouseScheme();
    const platform::ControlScheme& GamepadScheme();
    const platform::ControlScheme& TouchScheme();
    const platform::ControlScheme& JoystickScheme();
    const platform::ControlScheme& XRScheme();

    // Forwarded to the asset.
    std::vector<platform::ActionBinding> bindings() const { return asset().Bindings(); }
    platform::InputAction* FindAction(const std::string& actionNameOrId,
                                      bool throwIfNotFound = false) const {
        return asset().FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const platform::ActionBinding& bindingMask,
                    platform::InputAction*& action) const {
        return asset().FindBinding(bindingMask, action);
    }
    std::optional<platform::ActionBinding>& bindingMask() const { return asset().bindingMask; }
    std::optional<std::vector<std::string>>& devices() const { return asset().devices; }
    const std::vector<platform::ControlScheme>& controlSchemes() const {
        return asset().ControlSchemes();
    }
    bool Contains(const platform::InputAction* action) const { return asset().Contains(action); }
    void Enable() { asset().Enable(); }
    void Disable() { asset().Disable(); }
    /// The asset's actions, one by one.
    std::vector<platform::InputAction*> GetEnumerator() const { return asset().Actions(); }
    /// Destroys the asset; the wrapper must not be used afterwards (it throws std::logic_error).
    void Dispose();

  private:
    struct Subscription {
        IPlayerActions* receiver;
        std::array<
            std::pair<platform::Signal<const platform::ActionNotice&>*, platform::Connection>, 12>
            connections;
    };
    const InteracterActionMap& Checked() const;
    const platform::ControlScheme& Scheme(std::int32_t& index, const char* name);

    std::vector<IPlayerActions*> m_PlayerActionsCallbackInterfaces;
    std::vector<Subscription> m_subscriptions;
    std::int32_t m_KeyboardMouseSchemeIndex = -1;
    std::int32_t m_GamepadSchemeIndex = -1;
    std::int32_t m_TouchSchemeIndex = -1;
    std::int32_t m_JoystickSchemeIndex = -1;
    std::int32_t m_XRSchemeIndex = -1;
    std::unique_ptr<platform::ActionSet> m_asset;
    platform::ActionMap* m_Player = nullptr;
    platform::InputAction* m_Player_Interact = nullptr;
    platform::InputAction* m_Player_Drop = nullptr;
    platform::InputAction* m_Player_MousePosition = nullptr;
    platform::InputAction* m_Player_Interact1 = nullptr;
};

}  // namespace InteractSystem::Input
