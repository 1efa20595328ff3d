#pragma once
// Floating one-line messages above everything but the guide: each rises by its item's timeline
// and disappears; items are pooled.
#include <vector>

#include "game/core/value.h"
#include "game/ui/framework/ui_base.h"

namespace game {

class TipsWnd : public UIBase {
  public:
    std::vector<engine::Handle<uikit::GComponent>> tipsItemPool;

    void ShowWordsAnim(const Values& params);
    uikit::GComponent* GetOneWordsItem();
    void RecycleWordsItem(uikit::GComponent* item);

  protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
};

}  // namespace game
