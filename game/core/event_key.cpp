/*
 * Maps event keys to their names for log lines. The names are matched by position, so the list
 * must follow the enumeration's order.
 */
#include "game/core/event_key.h"

namespace game {

std::string_view EventKeyName(EventKey k) {
    static constexpr std::string_view kNames[] = {
        "show_native",     "hide_native",          "RefreshMoney",
        "RefreshBoxData",  "CheckMagnetPropState", "OnHome",
        "ShowOrHideProps", "CheckGuide",           "CallGuide",
        "OpenTips",        "SetItemState",         "RefreshHeart",
        "RefreshFPS",      "RefreshGem",           "ErrorAnim",
        "SetTitleColor",   "StartLevel",           "HideBossCom",
        "HidePlayerCom",   "RefreshBossHp",        "RefreshPlayerHp",
    };
    // A negative key becomes a huge unsigned index, so the one comparison below catches both ends.
    auto i = size_t(k);
    return i < std::size(kNames) ? kNames[i] : std::string_view("Unknown");
}

}  // namespace game
