#pragma once

/// What the save file keeps of the player.
struct PlayerData {
    bool AdsDisabled = false;
};
