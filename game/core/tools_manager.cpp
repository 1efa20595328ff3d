/*
 * Formats numbers and times for display and sets up materials for a rendering mode. The time
 * formats build on each other: GetElapsedFormat adds hours to GetElapsedFormatT, and both pad
 * through NumberFormatString.
 */
#include "game/core/tools_manager.h"

namespace game {

ToolsManager& ToolsManager::Instace() {
    return engine::Engine::Get().Service<ToolsManager>();
}

std::string ToolsManager::NumberFormatString(int _target, int _cout,
                                             const std::string& _formatStr) const {
    std::string digits = std::to_string(_target);
    if (_target < 0) return digits;
    std::string out;
    // Adds the whole fill string once per missing digit: 7 with width 2 and "0" gives "07", and
    // 123 with width 2 stays "123".
    for (int n = _cout - int(digits.size()); n > 0; --n) out += _formatStr;
    return out + digits;
}

std::string ToolsManager::GetElapsedFormatT(int elapsed) const {
    if (elapsed < 0) elapsed = 0;
    // Takes the full hours out of the minutes. For 3725 s this is 62 - 60 = 2 minutes, and the
    // next line gives 3725 - 3720 = 5 seconds, so the text is "02:05".
    int minutes = elapsed / 60 - (elapsed / 3600) * 60;
    int seconds = elapsed - (elapsed / 60) * 60;
    return NumberFormatString(minutes, 2, "0") + ":" + NumberFormatString(seconds, 2, "0");
}

std::string ToolsManager::GetElapsedFormat(int elapsed) const {
    if (elapsed < 0) elapsed = 0;
    int hours = elapsed / 3600;
    // Hours are padded but not limited: 3725 s gives "01:02:05" and 360000 s gives "100:00:00".
    return NumberFormatString(hours, 2, "0") + ":" + GetElapsedFormatT(elapsed);
}

std::string ToolsManager::NumberUnit(int64_t num) const {
    struct Unit {
        int64_t divisor;
        const char* letter;
    };
    // Must stay sorted from the largest divisor down, because the first one that fits is used. The
    // division drops the fraction: 9999 gives "9K" and 12345 gives "1W". Values below 1000,
    // negative ones included, are printed in full.
    static constexpr Unit kUnits[] = {
        {10'000'000'000'000, "Q"},
        {10'000'000'000, "M"},
        {10'000'000, "B"},
        {10'000, "W"},
        {1'000, "K"},
    };
    for (const Unit& u : kUnits)
        if (num >= u.divisor) return std::to_string(num / u.divisor) + u.letter;
    return std::to_string(num);
}

void ToolsManager::SetMaterialRenderingMode(engine::Material& m, RenderingMode mode) const {
    struct Setting {
        int src, dst, zwrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    Setting s;
    switch (mode) {
        case RenderingMode::Opaque:
            s = {1, 0, 1, false, false, false, -1};
            break;
        case RenderingMode::Cutout:
            s = {1, 0, 1, true, false, false, 2450};
            break;
        case RenderingMode::Fade:
            s = {5, 10, 0, false, true, false, 3000};
            break;
        case RenderingMode::Transparent:
            s = {1, 10, 0, false, false, true, 3000};
            break;
        default:
            // An unknown mode leaves before anything is written, so the material stays as it was.
            return;
    }
    m.SetInt("_SrcBlend", s.src);
    m.SetInt("_DstBlend", s.dst);
    m.SetInt("_ZWrite", s.zwrite);
    // Switches off as well as on, so no keyword from the previous mode stays active beside the new
    // one.
    auto keyword = [&m](const char* k, bool on) { on ? m.EnableKeyword(k) : m.DisableKeyword(k); };
    keyword("_ALPHATEST_ON", s.alphaTest);
    keyword("_ALPHABLEND_ON", s.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", s.premultiply);
    m.renderQueue = s.queue;
    m.SetFloat("_Mode", float(int(mode)));
}

}  // namespace game
