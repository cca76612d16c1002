/*
 * Builds a set of input actions from JSON and passes their signals on to registered receivers. The
 * constructor resolves the "Player" map and its four actions once and keeps plain pointers to
 * them, which are usable while m_asset lives. PlayerActions works on the wrapper's two lists: the
 * receivers, and for each receiver the connections made for it, which are needed to undo them.
 * Dispose disconnects the receivers, then drops the asset; after that, Checked throws.
 */
#include "interaction/input/interacter_action_map.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ref.h"

namespace InteractSystem::Input {

// Names tie this text to the code: the constructor looks up "Player" and the four actions, and the
// scheme getters look up the scheme names. A binding also refers to its action by name, so a
// rename has to be made in the action, its bindings and the lookup together. Interact has four
// bindings (E, F, left mouse button and pointer press), while the other three actions have one
// each.
const char* const InteracterActionMap::kAssetJson = R"({
    "name": "InteracterActionMap",
    "maps": [
        {
            "name": "Player",
            "id": "5f0c2a8e-3b1d-4c6a-9e27-1d84b0a6c351",
            "actions": [
                {
                    "name": "Interact",
                    "type": "Button",
                    "id": "b2e4d6f8-1a3c-4e5b-8d7f-0c9e2a4b6d81",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Drop",
                    "type": "Button",
                    "id": "c7a1e3b5-2d4f-4a6c-9b8e-1f3a5c7e9b02",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "MousePosition",
                    "type": "Value",
                    "id": "d4f6a8c0-3e5b-4d7a-8c9f-2b4d6f8a0c13",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Interact1",
                    "type": "Button",
                    "id": "e9b1d3f5-4a6c-4e8b-9d0a-3c5e7a9b1d24",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "0a2c4e6b-5d7f-4a9c-8e1b-4d6f8b0c2e35",
                    "path": "<Keyboard>/e",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Interact",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "1b3d5f7c-6e8a-4b0d-9f2c-5e7a9c1d3f46",
                    "path": "<Mouse>/leftButton",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Interact",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "2c4e6a8d-7f9b-4c1e-8a3d-6f8b0d2e4a57",
                    "path": "<Keyboard>/f",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Interact",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "3d5f7b9e-8a0c-4d2f-9b4e-7a9c1e3f5b68",
                    "path": "<Pointer>/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Interact",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "4e6a8c0f-9b1d-4e3a-8c5f-8b0d2f4a6c79",
                    "path": "<Keyboard>/g",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Drop",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "5f7b9d1a-0c2e-4f4b-9d6a-9c1e3a5b7d8a",
                    "path": "<Mouse>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "MousePosition",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "6a8c0e2b-1d3f-4a5c-8e7b-0d2f4b6c8e9b",
                    "path": "<Touchscreen>/touch1/tap",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Interact1",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "Keyboard&Mouse",
            "bindingGroup": "Keyboard&Mouse",
            "devices": [
                {"devicePath": "<Keyboard>", "isOptional": false, "isOR": false},
                {"devicePath": "<Mouse>", "isOptional": false, "isOR": false}
            ]
        },
        {
            "name": "Gamepad",
            "bindingGroup": "Gamepad",
            "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]
        },
        {
            "name": "Touch",
            "bindingGroup": "Touch",
            "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]
        },
        {
            "name": "Joystick",
            "bindingGroup": "Joystick",
            "devices": [{"devicePath": "<Joystick>", "isOptional": false, "isOR": false}]
        },
        {
            "name": "XR",
            "bindingGroup": "XR",
            "devices": [{"devicePath": "<XRController>", "isOptional": false, "isOR": false}]
        }
    ]
})";

// Delegates, so the built-in text takes the same path as JSON passed in by a caller.
InteracterActionMap::InteracterActionMap() : InteracterActionMap(kAssetJson) {}

// The map is dereferenced right after its lookup, so the JSON has to contain a "Player" map with
// these four action names. Further maps or actions do no harm but are not reachable through these
// members.
InteracterActionMap::InteracterActionMap(const std::string& assetJson) {
    m_asset = platform::ActionSet::FromJson(assetJson);
    m_Player = m_asset->FindActionMap("Player", true);
    m_Player_Interact = m_Player->FindAction("Interact", true);
    m_Player_Drop = m_Player->FindAction("Drop", true);
    m_Player_MousePosition = m_Player->FindAction("MousePosition", true);
    m_Player_Interact1 = m_Player->FindAction("Interact1", true);
}

// Also fine after an explicit Dispose, which returns at once when the asset is already gone.
InteracterActionMap::~InteracterActionMap() {
    Dispose();
}

void InteracterActionMap::Dispose() {
    if (!m_asset) return;
    // Receivers first, so that nothing can reach them through the dying actions.
    Player().SetCallbacks(nullptr);
    // Has to follow the disconnecting above, which still uses signals that belong to the actions.
    m_asset.reset();
    // These pointers led into the asset just released and would dangle if they were kept.
    m_Player = nullptr;
    m_Player_Interact = m_Player_Drop = m_Player_MousePosition = m_Player_Interact1 = nullptr;
}

// Returns the object itself so that the check can be chained in front of an access. Use after
// Dispose then ends in a logic_error instead of a null pointer being followed.
const InteracterActionMap& InteracterActionMap::Checked() const {
    if (!m_asset) throw std::logic_error("InteracterActionMap used after Dispose");
    return *this;
}

// Looks a scheme up by name once and remembers its position in the caller's index, where -1 means
// not found yet. In the built-in JSON "Touch" is the third scheme, so its index goes from -1 to 2
// and later calls skip the search. The returned reference leads into the asset and must not be
// used after Dispose.
const platform::ControlScheme& InteracterActionMap::Scheme(std::int32_t& index, const char* name) {
    if (index == -1) index = asset().FindControlSchemeIndex(name);
    const auto& schemes = asset().ControlSchemes();
    // Catches a name that was not found as well as an index beyond the list. If the index is still
    // -1, the next call searches again.
    if (index < 0 || static_cast<std::size_t>(index) >= schemes.size())
        throw platform::ActionNotFound(std::string("Cannot find control scheme '") + name + "'");
    return schemes[static_cast<std::size_t>(index)];
}

// The cached index is passed by reference, so Scheme can fill it in on the first call. Each getter
// needs an index of its own, since a shared one would return whichever scheme was found first.
const platform::ControlScheme& InteracterActionMap::KeyboardMouseScheme() {
    return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
const platform::ControlScheme& InteracterActionMap::GamepadScheme() {
    return Scheme(m_GamepadSchemeIndex, "Gamepad");
}
const platform::ControlScheme& InteracterActionMap::TouchScheme() {
    return Scheme(m_TouchSchemeIndex, "Touch");
}
const platform::ControlScheme& InteracterActionMap::JoystickScheme() {
    return Scheme(m_JoystickSchemeIndex, "Joystick");
}
const platform::ControlScheme& InteracterActionMap::XRScheme() {
    return Scheme(m_XRSchemeIndex, "XR");
}

// Connects one receiver to the three signals of each of the four actions. Null and already
// registered receivers are ignored: a second set of connections would deliver each notice twice,
// and SetCallbacks(nullptr) relies on null adding nothing.
void InteracterActionMap::PlayerActions::AddCallbacks(IPlayerActions* instance) const {
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    if (instance == nullptr || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    // A receiver that is also an engine object goes with it: it is never called once removed.
    const platform::Lifetime* owner = dynamic_cast<const platform::Lifetime*>(instance);
    using Handler = void (IPlayerActions::*)(const platform::ActionNotice&);
    // Pairs each action with its handler so that one loop can connect them all. Started, performed
    // and canceled share a handler; there is none for a single phase.
    const std::array<std::pair<platform::InputAction*, Handler>, 4> actions{{
        {&Interact(), &IPlayerActions::OnInteract},
        {&Drop(), &IPlayerActions::OnDrop},
        {&MousePosition(), &IPlayerActions::OnMousePosition},
        {&Interact1(), &IPlayerActions::OnInteract1},
    }};
    Subscription sub{instance, {}};
    // Counts through 4 actions times 3 signals, so it runs from 0 to 11 and the connections array
    // needs room for 12 entries.
    std::size_t n = 0;
    for (const auto& [action, handler] : actions)
        for (auto* signal : {&action->Started(), &action->Performed(), &action->Canceled()}) {
            // The handler is copied into the lambda because the local table is gone by the time a
            // signal fires. The receiver is held as a plain pointer, so one that is not a Lifetime
            // has to stay alive until it is removed.
            auto fn = [instance, h = handler](const platform::ActionNotice& c) {
                (instance->*h)(c);
            };
            // The signal is stored beside its connection, because UnregisterCallbacks has to
            // disconnect on the same signal that was connected here.
            sub.connections[n++] = {signal, signal->Connect(owner, fn)};
        }
    m_Wrapper->m_subscriptions.push_back(sub);
}

// Undoes the connections of one receiver but leaves it in the receiver list, which its callers
// take care of. A receiver without a subscription is ignored. The stored signals are used here, so
// the asset must still exist.
void InteracterActionMap::PlayerActions::UnregisterCallbacks(IPlayerActions* instance) const {
    auto& subs = m_Wrapper->m_subscriptions;
    auto it = std::find_if(subs.begin(), subs.end(),
                           [instance](const Subscription& s) { return s.receiver == instance; });
    if (it == subs.end()) return;
    for (auto& [signal, connection] : it->connections)
        signal->Disconnect(connection);
    // Erased after the loop, which reads the connections out of this entry.
    subs.erase(it);
}

// Takes the receiver out of both lists. One that was not registered, null included, changes
// nothing; after a removal AddCallbacks accepts the same receiver again.
void InteracterActionMap::PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
    auto& list = m_Wrapper->m_PlayerActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    list.erase(it);
    UnregisterCallbacks(instance);
}

// Makes the given receiver the only one; null leaves none, which is how Dispose uses it. The loop
// calls UnregisterCallbacks rather than RemoveCallbacks, because the latter erases from the very
// list being walked and would invalidate the iteration.
void InteracterActionMap::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    for (IPlayerActions* registered : m_Wrapper->m_PlayerActionsCallbackInterfaces)
        UnregisterCallbacks(registered);
    // Emptied before the add, since AddCallbacks would otherwise take an already registered
    // receiver for a duplicate and leave it disconnected.
    m_Wrapper->m_PlayerActionsCallbackInterfaces.clear();
    AddCallbacks(instance);
}

}  // namespace InteractSystem::Input
