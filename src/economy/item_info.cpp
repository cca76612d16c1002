/*
 * Makes the four fields of a skin record available by name to reflection, with notes for its asset
 * menu entry.
 */
#include "economy/item_info.h"

#include "platform/registration.h"

void ItemInfo::Reflect(platform::TypeBuilder<ItemInfo>& t) {
    t.Field("Name", &ItemInfo::Name)
        .Field("Index", &ItemInfo::Index)
        .Field("Price", &ItemInfo::Price)
        .Field("Avatar", &ItemInfo::Avatar)
        .Note("assetMenu", "Store/Item")
        .Note("defaultFileName", "ItemInfo")
        .Note("menuOrder", "1");
}

GAME_REGISTER_TYPE(ItemInfo)
