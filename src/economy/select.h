#pragma once

#include <memory>
#include <vector>

#include "platform/animation/animation_controller.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

/// The skin selection: which skin the player wears, stored under "select". Each skin of the
/// list has its "SELECT"/"SELECTED" label, its select button's picture, an object shown only
/// while it is selected, and the avatar the player takes.
class Select : public platform::Component {
  public:
    /// One selectable skin; position i of the list holds the skin with index i.
    struct ItemForSelect {
        platform::Ref<platform::SceneObject> objectItem;
        platform::Ref<platform::TextLabel> textsSelected;
        /// Not read by the game.
        int IsSelected = 0;
        platform::Ref<platform::Image> buttonSelect;
        std::shared_ptr<platform::Avatar> avatar;

        static void Reflect(platform::TypeBuilder<ItemForSelect>& t);
    };

    std::vector<ItemForSelect> items;
    std::shared_ptr<platform::Sprite> spriteSelected;
    std::shared_ptr<platform::Sprite> spriteNoSelected;

    /// Selects and puts on the skin at that position of the list and stores it. A position
    /// outside the list changes nothing.
    void SelectItem(int numItem);

    void OnFirstFrame() override;

    static void Reflect(platform::TypeBuilder<Select>& t);

  private:
    /// Shows `item` as the selected one and puts its avatar on the player.
    void ShowSelected(ItemForSelect& item);
    void Skip(const std::string& what) const;

    platform::Ref<platform::AnimationController> anim;
    int offItem = 0;
    int saveItem = 0;
};
