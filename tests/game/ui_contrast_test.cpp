// The screens' labels against what lies right under them, read from the real UI packages: a
// text and its background keep a contrast of at least 4.5 : 1, and a background that holds
// text is solid, so nothing drawn behind the window shows through it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

Json Package(const std::string& name) {
    std::ifstream in(std::string(LINESWORD_FIXTURE_DIR) + "/../../assets/UI/" + name + ".json");
    return in ? Json::parse(in) : Json();
}

// A child by a path of names ("AnimCom/n3/bg") inside a component; null when missing.
const Json* Find(const Json& component, const std::string& path) {
    const Json* at = &component;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        const Json* next = nullptr;
        if (at->contains("children"))
            for (const Json& c : (*at)["children"])
                if (c.value("name", "") == name) next = &c;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

struct Rgba {
    double r, g, b, a;
};

// "#rrggbb" or "#rrggbbaa" of the object itself, or of the image it shows; for a button
// drawn from a component, that component's "bg".
bool ColourOf(const Json& pkg, const Json& o, Rgba& out) {
    std::string hex = o.value("color", "");
    if (hex.empty() && o.contains("src")) {
        const std::string src = o["src"];
        if (pkg["images"].contains(src)) hex = pkg["images"][src].value("color", "");
    }
    if (hex.size() != 7 && hex.size() != 9) return false;
    auto byte = [&](int i) {
        return std::stoi(hex.substr(size_t(1 + 2 * i), 2), nullptr, 16) / 255.0;
    };
    out = {byte(0), byte(1), byte(2), hex.size() == 9 ? byte(3) : 1.0};
    return true;
}

double Luminance(const Rgba& c) {
    auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(const Rgba& a, const Rgba& b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Label {
    const char* package;
    const char* component;
    const char* text;        // path of the text field
    const char* background;  // path of what lies right under it
};

const Label kLabels[] = {
    {"SetPackage", "SetCom", "AnimCom/head", "AnimCom/panel"},
    {"SetPackage", "SetCom", "AnimCom/Version_Text", "AnimCom/panel"},
    {"SetPackage", "SetCom", "AnimCom/n10/title", "AnimCom/n10/bg"},
    {"SetPackage", "SetCom", "AnimCom/Close_Btn/title", "AnimCom/Close_Btn/bg"},
    {"SetPackage", "Switch", "title", "bg"},
    {"SetPackage", "Switch", "onTxt", "onPill"},
    {"SetPackage", "Switch", "offTxt", "offPill"},
    {"EndPackag", "EndCom", "AnimCom/head", "AnimCom/panel"},
    {"EndPackag", "EndCom", "AnimCom/LvNumber_Text", "AnimCom/panel"},
    {"EndPackag", "EndCom", "AnimCom/n4/label0", "AnimCom/n4/band0"},
    {"EndPackag", "EndCom", "AnimCom/n4/label1", "AnimCom/n4/band1"},
    {"EndPackag", "EndCom", "AnimCom/n4/label2", "AnimCom/n4/band2"},
    {"EndPackag", "EndCom", "AnimCom/n4/label3", "AnimCom/n4/band3"},
    {"EndPackag", "EndCom", "AnimCom/n4/label4", "AnimCom/n4/band4"},
    {"EndPackag", "EndCom", "AnimCom/n4/label5", "AnimCom/n4/band5"},
    {"EndPackag", "EndCom", "AnimCom/n4/label6", "AnimCom/n4/band6"},
    {"EndPackag", "EndCom", "AnimCom/GetAds_Btn/title", "AnimCom/GetAds_Btn/bg"},
    {"EndPackag", "EndCom", "AnimCom/Get_Btn/Number_Text", "AnimCom/Get_Btn/bg"},
    {"EndPackag", "FailCom", "AnimCom/head", "AnimCom/panel"},
    {"EndPackag", "FailCom", "AnimCom/n5", "AnimCom/panel"},
    {"EndPackag", "FailCom", "AnimCom/hint", "AnimCom/panel"},
    {"EndPackag", "FailCom", "AnimCom/n3/title", "AnimCom/n3/bg"},
    {"GamePackage", "GameCom", "n7/hint", "n7/hintBg"},
    {"GamePackage", "UpgradeBtn", "title", "bg"},
    {"GamePackage", "UpgradeBtn", "Lv_Text", "bg"},
    {"GamePackage", "UpgradeBtn", "Cost_Text", "priceBg"},
    {"GuidePkg", "GuideUI", "n2", "n1"},
};

TEST(UiContrast, LabelsReadOnTheirSolidBackgrounds) {
    for (const Label& l : kLabels) {
        SCOPED_TRACE(std::string(l.package) + " " + l.component + " " + l.text);
        Json pkg = Package(l.package);
        ASSERT_TRUE(pkg.contains("components"));
        const Json& com = pkg["components"][l.component];
        const Json* text = Find(com, l.text);
        const Json* bg = Find(com, l.background);
        ASSERT_TRUE(text && bg);
        Rgba fg{}, back{};
        ASSERT_TRUE(ColourOf(pkg, *text, fg));
        // The guide's bubble is a loader that shows the package's "bubble" image.
        ASSERT_TRUE(ColourOf(pkg, *bg, back) || ColourOf(pkg, Json{{"src", "bubble"}}, back));
        EXPECT_GE(Contrast(fg, back), 4.5) << "on " << l.background;
        EXPECT_EQ(back.a, 1.0) << l.background << " lets what is behind it through";
    }
}

}  // namespace
