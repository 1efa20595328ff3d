#pragma once
#include <cstdint>
#include <string_view>

namespace game {

enum class EventKey : int32_t {
    show_native,
    hide_native,
    RefreshMoney,
    RefreshBoxData,
    CheckMagnetPropState,
    OnHome,
    ShowOrHideProps,
    CheckGuide,
    CallGuide,
    OpenTips,
    SetItemState,
    RefreshHeart,
    RefreshFPS,
    RefreshGem,
    ErrorAnim,
    SetTitleColor,
    StartLevel,
    HideBossCom,
    HidePlayerCom,
    RefreshBossHp,
    RefreshPlayerHp,
};

// The key's name as written in the enumeration (its text form in log lines).
std::string_view EventKeyName(EventKey k);

}  // namespace game
