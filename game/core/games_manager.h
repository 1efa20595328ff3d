#pragma once
// Flags several screens share, for the life of the process.
#include "engine/core/engine.h"

namespace game {

class GamesManager : public engine::Service {
  public:
    explicit GamesManager(engine::Engine&) {}
    static GamesManager& Instance();

    bool isShowFps = false;
    bool isOpenGuideWnd = false;
    bool isSuc = false;
    bool isTest = false;
    int mPassTimes = 2;

    // Past level 2 the counter alternates 2, 1, 2, 1 ... with each call.
    void isPlayInitializeAds();
};

}  // namespace game
