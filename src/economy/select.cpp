/*
 * Keeps three things in line with the chosen skin: the list's widgets, the player's avatar and the
 * stored "select" number. The first frame finds the player's animation controller, reads the
 * stored number and shows that skin. SelectItem clears the whole list, shows the new choice and
 * stores it. Both end in ShowSelected, which is where the avatar is changed.
 */
#include "economy/select.h"

#include <string>

#include "platform/engine.h"
#include "platform/registration.h"

void Select::OnFirstFrame() {
    platform::SceneObject* player = GetEngine().FindWithTag("Player");
    // Null both for a missing player and for a player without a controller; ShowSelected logs
    // either case and still updates the widgets.
    anim = player != nullptr ? player->GetComponent<platform::AnimationController>() : nullptr;
    saveItem = GetEngine().Prefs().GetInt("select");
    if (items.empty()) {
        Skip("no skins to show");
        return;
    }
    int shown = saveItem;
    // The sign is tested before the cast, because -1 as std::size_t would be a huge number. With 3
    // skins, a stored 5 or -1 shows skin 0.
    if (shown < 0 || static_cast<std::size_t>(shown) >= items.size()) {
        // A stored value from another version of the list: show the first skin, keep the key
        // as it is, and say so once per start.
        LogWarning("the stored selection " + std::to_string(saveItem) + " is not one of its " +
                   std::to_string(items.size()) + " skins; skin 0 is shown");
        shown = 0;
    }
    // Only this skin is touched here; the others keep the look the scene gave them.
    ShowSelected(items[static_cast<std::size_t>(shown)]);
}

void Select::SelectItem(int numItem) {
    // Checked before the loop below, so a bad number cannot leave the list with nothing selected.
    if (numItem < 0 || static_cast<std::size_t>(numItem) >= items.size()) {
        LogError("there is no skin " + std::to_string(numItem) + " among its " +
                 std::to_string(items.size()) + "; the selection stays");
        return;
    }
    // Clears the chosen skin too, so the previous selection need not be known. Missing widgets are
    // passed over silently here; ShowSelected logs those of the chosen skin.
    for (offItem = 0; static_cast<std::size_t>(offItem) < items.size(); ++offItem) {
        ItemForSelect& item = items[static_cast<std::size_t>(offItem)];
        if (platform::SceneObject* o = item.objectItem.Get()) o->SetActive(false);
        if (platform::TextLabel* label = item.textsSelected.Get()) label->SetText("SELECT");
        item.IsSelected = 0;
        if (platform::Image* image = item.buttonSelect.Get()) image->SetSprite(spriteNoSelected);
    }
    ItemForSelect& chosen = items[static_cast<std::size_t>(numItem)];
    chosen.IsSelected = 1;
    ShowSelected(chosen);
    // OnFirstFrame reads this key back, and ItemInStore::PlayItem writes the same one.
    GetEngine().Prefs().SetInt("select", numItem);
    offItem = 0;
}

void Select::ShowSelected(ItemForSelect& item) {
    if (platform::SceneObject* o = item.objectItem.Get())
        o->SetActive(true);
    else
        Skip("a skin without its object");
    if (platform::TextLabel* label = item.textsSelected.Get())
        label->SetText("SELECTED");
    else
        Skip("a skin without its label");
    if (platform::Image* image = item.buttonSelect.Get())
        image->SetSprite(spriteSelected);
    else
        Skip("a skin without its select button's image");
    if (platform::AnimationController* controller = anim.Get())
        controller->SetAvatar(item.avatar);
    else
        Skip("no player with an animation controller to wear the skin");
}

void Select::Skip(const std::string& what) const {
    GetEngine().GetLog().Trace("note", Describe() + ": " + what);
}

void Select::ItemForSelect::Reflect(platform::TypeBuilder<ItemForSelect>& t) {
    t.Field("objectItem", &ItemForSelect::objectItem)
        .Field("textsSelected", &ItemForSelect::textsSelected)
        .Field("IsSelected", &ItemForSelect::IsSelected)
        .Field("buttonSelect", &ItemForSelect::buttonSelect)
        .Field("avatar", &ItemForSelect::avatar);
}

// The player's controller and the two counters are left out, as they are set while running.
void Select::Reflect(platform::TypeBuilder<Select>& t) {
    t.Field("items", &Select::items)
        .Field("spriteSelected", &Select::spriteSelected)
        .Field("spriteNoSelected", &Select::spriteNoSelected)
        .Method("SelectItem", &Select::SelectItem);
}

GAME_REGISTER_TYPE(Select)
