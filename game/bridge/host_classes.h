#pragma once
// Names the host app and the game agree on: the native classes the bridges make, and the scene
// object the native side sends its reports to. Both scenes name their entry object so (see the
// README), so a report reaches whichever scene is loaded.
#include <string_view>

namespace game {

// The host app's package holds the native ad class and the activity class for analytics.
inline constexpr std::string_view kNativeAdClass = "linesword.host.AppLovinSDK";
inline constexpr std::string_view kNativeActivityClass = "linesword.host.GameActivity";

// The object carrying the loaded scene's entry script (GameEntry or GameSceneEntry).
inline constexpr std::string_view kNativeReceiver = "GameSceneEntry";

}  // namespace game
