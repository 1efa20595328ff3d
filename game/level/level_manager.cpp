/*
 * Builds a level and carries it through the ball phase. ResetLevelData clears the counters, then
 * makes the layout with its balls, the waiting bosses, the fighters with their swords and the
 * numbered track. LevelStart answers a kept stroke by bringing grades and sword up to date,
 * opening the gate and starting the timer. While the timer runs, SetPowerData counts the steps the
 * boxes complete; when it ends, the remaining balls burst and FightStaging takes over, using the
 * counters and part handles kept here. Scene objects are held by handle and may be missing, so the
 * methods check before use.
 */
#include "game/level/level_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/text/world_text.h"
#include "engine/tween/tweens.h"
#include "game/camera/cm_cam_ctr.h"
#include "game/core/event_manager.h"
#include "game/core/local_data.h"
#include "game/core/trace.h"
#include "game/drawing/draw_line.h"
#include "game/fight/boss_entity.h"
#include "game/fight/fight_record.h"
#include "game/fight/player_entity.h"
#include "game/fight/sword_parts.h"
#include "game/level/fight_staging.h"
#include "game/pieces/shpere_item.h"
#include "game/ui/framework/window_manager.h"

namespace game {

namespace {

engine::Transform* FindTransform(const char* path) {
    engine::GameObject* g = engine::GameObject::Find(path);
    return g ? g->transform() : nullptr;
}

// Gives null when the template can't be loaded, so a wrong name in a config table leaves out one
// object and doesn't stop the build.
engine::GameObject* Spawn(const std::string& path, engine::Transform* parent) {
    engine::GameObject* tmpl = engine::Resources::LoadTemplate(path);
    if (!tmpl) return nullptr;
    return engine::Instantiate(tmpl, parent);
}

// Goes from the last child to the first, because DestroyImmediate removes the child at once and
// would shift the indices of those after it.
void DestroyChildrenNow(engine::Transform* t) {
    if (!t) return;
    for (int i = t->childCount() - 1; i >= 0; --i)
        if (engine::Transform* c = t->GetChild(i)) engine::DestroyImmediate(c->gameObject());
}

void SetLabel(engine::Transform* t, const std::string& text) {
    if (!t) return;
    if (auto* w = t->gameObject()->GetComponent<engine::WorldText>()) w->SetText(text);
}

void ScaleBy(engine::Transform* t, float f) {
    if (t) t->SetLocalScale(t->localScale() * f);
}

}  // namespace

LevelManager& LevelManager::Instance() {
    return engine::Engine::Get().Service<LevelManager>();
}

// Defined here, where LevelManager is known to derive from LevelFlow, so the pieces get the
// service without seeing the derived class.
LevelFlow& LevelFlow::Instance() {
    return LevelManager::Instance();
}

// Until ResetLevelData has set updateCfg, the count comes straight from the loaded table.
int LevelManager::GradeRows() const {
    return updateCfg ? int(updateCfg->size()) : int(Update_Config::GetAll().size());
}

// Levels past the end of the table start over from its first row. With 10 rows, level 12 gives
// "2"; level 20 leaves a remainder of 0, which becomes the last row, "10".
std::string LevelManager::GetCurLevelId() const {
    int level = LocalData::Instance().Level();
    int rows = int(Level_Config::GetAll().size());
    int id = level <= rows ? level : level % rows;
    if (id == 0) id = rows;
    return std::to_string(id);
}

// From the home window the game scene is loaded, and its entry script builds the level on start.
// Otherwise the scene is already running and StartLevel makes it rebuild in place. The return
// keeps the two paths apart, so a level isn't built twice.
void LevelManager::EnterLevel() {
    if (WindowManager::Instance().WndIsShowing(wnd::kHomeUI)) {
        engine::SceneManager::Get().LoadSceneAsync(1);
        return;
    }
    EventManager::Instace().EmitEvent(EventKey::StartLevel, {});
}

// Called by GameSceneEntry::OnStart for the first build and for every rebuild, so it has to undo
// whatever state the previous level reached, including one left in the middle of its ball phase.
void LevelManager::ResetLevelData() {
    WindowManager& wm = WindowManager::Instance();
    if (wm.WndIsShowing(wnd::FightCom.resName)) wm.CloseWnd(wnd::FightCom.resName);
    // Collected and delivered counts are cleared together; FightStaging compares their sums to
    // decide when the sword is complete.
    mAttackNum = mSpeedNum = mAttackGrade = mSpeedGrade = 0;
    DrawLineNum = 1;
    AttackGrade = LocalData::Instance().AttGrade();
    SpeedGrade = LocalData::Instance().SpeedGrade();
    mFightAction = false;
    mMerged = false;
    mBallPhaseOver = false;
    if (CMCamCtr* cam = CMCamCtr::Instance.Get()) {
        cam->ResetCamTrans();
        cam->SetBrainBlend(0.01f);
        cam->SetAnyCamActive(0);
    }
    // The ball-phase timer has this object as its target. A timer left from the previous level
    // would otherwise burst the new balls and start the fight early.
    if (engine::Tweens::IsTweening(this)) engine::Tweens::Kill(this);
    if (!levelCfg) levelCfg = &Level_Config::GetAll();
    if (!updateCfg) updateCfg = &Update_Config::GetAll();
    if (!bossCfg) bossCfg = &Boss_Config::GetAll();
    CreateLinePrefab();
    CreateIdelBoos();
    CreateFightPrefab();
    ResetJieSuanMat();
    const Level_ConfigData* row = Level_Config::Get(GetCurLevelId());
    // Read after CreateLinePrefab has filled StartPos; without a layout the trace records 0 balls.
    int balls = StartPos ? StartPos->childCount() : 0;
    Trace::Write("level_built", {{"level", LocalData::Instance().Level()},
                                 {"id", GetCurLevelId()},
                                 {"layout", row ? row->DrowPerfab : std::string()},
                                 {"boss", row ? row->BossPerfab : std::string()},
                                 {"balls", balls}});
}

void LevelManager::CreateLinePrefab() {
    if (DrawLine* d = DrawLine::Instance.Get()) d->ClearAll();
    if (engine::Transform* old = LevelPrefab.Get()) engine::Destroy(old->gameObject());
    LevelPrefab = nullptr;
    // Cleared before the lookup, so that a level without a layout leaves null handles and not ones
    // into the old layout.
    Rongqi = AttckTrans = SpeedTrans = StartPos = nullptr;
    const Level_ConfigData* row = Level_Config::Get(GetCurLevelId());
    engine::GameObject* layout =
        row ? Spawn("Level/" + row->DrowPerfab, FindTransform("LevelParent")) : nullptr;
    if (!layout) {
        engine::Log::Warn("level: no layout for level {}", GetCurLevelId());
        return;
    }
    engine::Transform* t = layout->transform();
    LevelPrefab = t;
    Rongqi = t->Find("fasheqi/Dangban");
    AttckTrans = t->Find("attack");
    SpeedTrans = t->Find("speed");
    StartPos = t->Find("StartPos");
    // The ball template is loaded once and kept for later levels. It and StartPos must both be set
    // before the loop, since CreateAItem returns without a ball when either is missing.
    if (!SphereItem) SphereItem = engine::Resources::LoadTemplate("Prefabs/item");
    if (StartPos && SphereItem)
        for (int i = 0; i < mParticleCount; ++i) CreateAItem(StartPos->position(), 1);
    // RefreshPower moves the boxes of a finished level under NPoint, outside the layout, so
    // destroying the old layout can leave them here.
    DestroyChildrenNow(FindTransform("Position/NPoint"));
}

// Makes one ball near `v3` with a random offset, material and size. It also serves the pieces
// during play through LevelFlow, and does nothing while there is no layout.
void LevelManager::CreateAItem(engine::Vec3 v3, float beisu) {
    engine::GameObject* tmpl = SphereItem.Get();
    engine::Transform* parent = StartPos.Get();
    if (!tmpl || !parent) return;
    engine::GameObject* ball = engine::Instantiate(tmpl, nullptr);
    float dx = engine::Random::Range(-0.3f, 0.3f);
    float dy = engine::Random::Range(-0.5f, 0.5f);
    // beisu widens the scatter: at 1 a ball lands within 0.3 across and 0.5 up or down, at 2
    // within 0.6 and 1.0. The position is set before parenting and kept by it, so the parent's
    // transform doesn't shift it.
    ball->transform()->SetPosition({v3.x + dx * beisu, v3.y + dy * beisu, v3.z});
    ball->transform()->SetParent(parent, true);
    const std::string& mat = mats[engine::Random::Range(0, int(mats.size()))];
    if (auto* r = ball->GetComponent<engine::MeshRenderer>())
        r->SetMaterial(engine::Resources::Load<engine::Material>("Material/sphere/" + mat));
    int k = engine::Random::Range(-2, 3);
    // The upper bound of an integer range is left out, so k runs from -2 to 2 and the size from
    // 0.8 to 1.2 times the current scale.
    ball->transform()->SetLocalScale(ball->transform()->localScale() * (1 + 0.1f * k));
    ball->SetActive(true);
    // Balls are created overlapping in a small space; a low limit lets the physics push them apart
    // slowly instead of flinging them out.
    if (auto* rb = ball->GetComponent<engine::Rigidbody>()) rb->SetMaxDepenetrationVelocity(0.1f);
    // PlayShpereParticle builds the name of the burst effect from this, so it has to match the
    // material chosen above.
    if (auto* s = ball->GetComponent<ShpereItem>()) s->matName = mat;
}

// Makes a part at a mount point and multiplies the template's own scale by `scale`. Bosses pass
// the scale of the object they stand under, the player passes 1. Null means the template is
// missing, which ApplyEffect and ArmFighter accept.
engine::Transform* LevelManager::SpawnSwordPart(const std::string& name, const char* point,
                                                float scale) {
    engine::GameObject* g = Spawn("Prefabs/Sword/" + name, FindTransform(point));
    if (!g) return nullptr;
    ScaleBy(g->transform(), scale);
    return g->transform();
}

// One name selects two things: a child of the blade to switch on and a material for it. An empty
// name leaves the blade plain.
void LevelManager::ApplyEffect(engine::Transform* blade, const std::string& effect) {
    if (!blade || effect.empty()) return;
    if (engine::Transform* fx = blade->Find(effect)) fx->gameObject()->SetActive(true);
    std::string path = "Material/EffectSword/" + effect;
    // An effect without a material of its own gets the shared one.
    if (!engine::Resources::Exists(path)) path = "Material/EffectSword/Ef_Material";
    auto* r = blade->gameObject()->GetComponent<engine::MeshRenderer>();
    if (!r) return;
    auto mats = r->materials();
    // Slot 0 keeps the blade's material and slot 1 takes the effect, so a renderer with a single
    // material is widened first. This local list hides the member of the same name and has to be
    // written back to take effect.
    if (mats.size() < 2) mats.resize(2);
    mats[1] = engine::Resources::Load<engine::Material>(path);
    r->SetMaterials(std::move(mats));
}

// Joins the parts under a new weapon and puts it in the hand. The fighter isn't a parameter: the
// weapon goes to whatever WeaponParent::Instance holds at the call, so callers spawn the fighter
// first. Either part may be null.
void LevelManager::ArmFighter(engine::Transform* blade, engine::Transform* hilt) {
    engine::GameObject* holder = engine::GameObject::Find("ItemPrefab/Weapon");
    if (!holder) return;
    engine::GameObject* weapon = engine::Instantiate(holder, FightPrefabs.Get());
    for (engine::Transform* part : {blade, hilt}) {
        if (!part) continue;
        part->SetParent(weapon->transform());
        part->SetLocalPosition(engine::Vec3(0.0f));
    }
    if (WeaponParent* hand = WeaponParent::Instance.Get()) {
        weapon->transform()->SetParent(hand->transform());
        weapon->transform()->SetLocalPosition(engine::Vec3(0.0f));
        weapon->transform()->SetLocalEulerAngles(engine::Vec3(0.0f));
    }
}

// Shows the bosses still ahead on the pedestals, in table order. `i` walks the rows and `p` the
// pedestals, and `p` moves only when a row is used. At level 6, rows with LvID 3, 6 and 9 give
// only the last one, on the first pedestal.
void LevelManager::CreateIdelBoos() {
    engine::Transform* h = FindTransform("IdelBoss");
    engine::Transform* pedestals = FindTransform("Fight/Dizuo");
    if (!h || !pedestals) return;
    DestroyChildrenNow(h);
    int p = 0;
    int rows = int(Boss_Config::GetAll().size());
    int level = LocalData::Instance().Level();
    float hs = h->localScale().x;
    for (int i = 1; i <= rows; ++i) {
        if (p == pedestals->childCount()) break;
        const Boss_ConfigData* row = Boss_Config::Get(std::to_string(i));
        if (!row || level >= row->LvID) continue;
        engine::Transform* ped = pedestals->GetChild(p);
        // A pedestal switched off by a later level comes back for an earlier one.
        ped->gameObject()->SetActive(true);
        SetLabel(ped->Find("Label"), "Lv." + std::to_string(row->LvID));
        if (engine::GameObject* boss = Spawn("Prefabs/Man/" + row->BossPerfab, h)) {
            boss->transform()->SetEulerAngles({0, 130, 0});
            // The parent's scale multiplies local positions, so the offset is divided by it first.
            // With hs 2 and a pedestal at (4, 0, 2), the sum (3, 5, 2) becomes (1.5, 2.5, 1),
            // which the parent scales back to (3, 5, 2).
            boss->transform()->SetLocalPosition((ped->position() + engine::Vec3(-1, 5, 0)) / hs);
            boss->AddComponent<IdelBossEntity>();
        }
        engine::Transform* hilt = SpawnSwordPart(row->Perfab_2, "Position/Jb_Point", hs);
        engine::Transform* blade = SpawnSwordPart(row->SwordPerfab_1, "Position/Js_Point", hs);
        ApplyEffect(blade, row->Effect);
        ArmFighter(blade, hilt);
        ++p;
    }
    // Fewer bosses remain as the level rises, and pedestals without one are hidden.
    for (int i = p; i < pedestals->childCount(); ++i)
        pedestals->GetChild(i)->gameObject()->SetActive(false);
}

// Makes the player's hilt and blade at their mount points, where they stay apart until
// FightStaging merges them. It doesn't remove earlier parts, so both callers do that before
// calling.
void LevelManager::BuildPlayerSword() {
    const Update_ConfigData* speed =
        Update_Config::Get(std::to_string(LocalData::Instance().SpeedGrade()));
    const Update_ConfigData* att =
        Update_Config::Get(std::to_string(LocalData::Instance().AttGrade()));
    // Remembers what the parts were built from, so LevelStart can tell whether an upgrade was
    // bought since.
    mBuiltSpeedGrade = LocalData::Instance().SpeedGrade();
    mBuiltAttGrade = LocalData::Instance().AttGrade();
    engine::Transform* jb = FindTransform("Position/Jb_Point");
    engine::Transform* js = FindTransform("Position/Js_Point");
    if (speed) {
        JbPrefab = SpawnSwordPart(
            SwordPartName(Update_Config::GetAll(), SwordSlot::Hilt, mBuiltSpeedGrade),
            "Position/Jb_Point", 1);
        if (engine::Transform* txt = jb ? jb->Find("Txt") : nullptr) {
            SetLabel(txt, speed->DESC_1);
            txt->gameObject()->SetActive(true);
        }
    }
    if (att) {
        JsPrefab =
            SpawnSwordPart(SwordPartName(Update_Config::GetAll(), SwordSlot::Blade, mBuiltAttGrade),
                           "Position/Js_Point", 1);
        if (engine::Transform* txt = js ? js->Find("Txt") : nullptr) {
            SetLabel(txt, att->DESC_1);
            txt->gameObject()->SetActive(true);
        }
    }
}

void LevelManager::CreateFightPrefab() {
    if (!FightPrefabs) FightPrefabs = FindTransform("FightPrefabs");
    // The old fighters go immediately, so they are gone before the new ones are spawned further
    // down.
    if (engine::Transform* p = Player.Get()) engine::DestroyImmediate(p->gameObject());
    if (engine::Transform* b = Boss.Get()) engine::DestroyImmediate(b->gameObject());
    Player = Boss = nullptr;
    FightRecord::Reset();
    DestroyChildrenNow(FightPrefabs.Get());
    // Parts of a level rebuilt before its fight took them into the weapon are still at their
    // points: they go, or every rebuild would stack another pair there.
    for (auto* part : {&JbPrefab, &JsPrefab}) {
        // Only parts still under a mount point are destroyed here. Parts already merged hang under
        // a weapon and go with the player or with the children of FightPrefabs, but both handles
        // are cleared either way.
        engine::Transform* t = part->Get();
        engine::Transform* p = t ? t->parent() : nullptr;
        std::string name = p ? p->gameObject()->name() : std::string();
        if (t && (name == "Jb_Point" || name == "Js_Point"))
            engine::DestroyImmediate(t->gameObject());
        *part = nullptr;
    }
    BuildPlayerSword();
    const Level_ConfigData* row = Level_Config::Get(GetCurLevelId());
    engine::Transform* b = FindTransform("Fight/Boss");
    if (row && b) {
        if (engine::GameObject* boss = Spawn("Prefabs/Man/" + row->BossPerfab, b)) {
            Boss = boss->transform();
            boss->transform()->SetEulerAngles({0, 180, 0});
            boss->AddComponent<BossEntity>();
        }
        float bs = b->localScale().x;
        // The boss's parts pass through the same mount points as the player's, but ArmFighter
        // takes them away at once when the weapon holder exists.
        engine::Transform* hilt = SpawnSwordPart(row->Perfab_2, "Position/Jb_Point", bs);
        engine::Transform* blade = SpawnSwordPart(row->SwordPerfab_1, "Position/Js_Point", bs);
        ApplyEffect(blade, row->Effect);
        ArmFighter(blade, hilt);
    }
    // Spawned after the boss has been armed, so the boss's sword can't land in this hand. The
    // player starts without a weapon and gets one from FightStaging::WeaponToHand.
    if (engine::GameObject* man = Spawn("Prefabs/Man/man", FindTransform("Fight/People"))) {
        Player = man->transform();
        man->transform()->SetEulerAngles({0, 180, 0});
        man->AddComponent<PlayerEntity>();
    }
}

// Gives the track tiles their default material in both slots and writes their multipliers: tile 0
// reads 1.1 and tile 9 reads 2.0.
void LevelManager::ResetJieSuanMat() {
    engine::Transform* track = FindTransform("Fight/jiesuan");
    if (!track) return;
    auto def = engine::Resources::Load<engine::Material>("Material/Jiesuan/Def");
    for (int k = 0; k < track->childCount(); ++k) {
        engine::Transform* tile = track->GetChild(k);
        if (auto* r = tile->gameObject()->GetComponent<engine::MeshRenderer>()) {
            auto m = r->materials();
            if (m.size() < 2) m.resize(2);
            m[0] = m[1] = def;
            r->SetMaterials(std::move(m));
        }
        if (tile->childCount() > 0)
            SetLabel(tile->GetChild(0), fmt::format("{:.1f}", (k + 1) / 10.0 + 1));
    }
}

void LevelManager::LevelStart() {
    // Upgrades bought after the level was built count from the stroke on, even for a box
    // that brings no step; the sword parts follow the stored grades they were built from.
    int rows = GradeRows();
    // The stored grade plus the collected steps, held to the last row: stored 4 with 3 steps gives
    // 7, while stored 29 with 3 steps in a 30-row table gives 30.
    AttackGrade = std::min(LocalData::Instance().AttGrade() + mAttackNum, rows);
    SpeedGrade = std::min(LocalData::Instance().SpeedGrade() + mSpeedNum, rows);
    if (LocalData::Instance().AttGrade() != mBuiltAttGrade ||
        LocalData::Instance().SpeedGrade() != mBuiltSpeedGrade) {
        // The outdated parts are removed first because BuildPlayerSword overwrites their handles,
        // after which they couldn't be reached.
        if (engine::Transform* jb = JbPrefab.Get()) engine::DestroyImmediate(jb->gameObject());
        if (engine::Transform* js = JsPrefab.Get()) engine::DestroyImmediate(js->gameObject());
        BuildPlayerSword();
    }
    CheckDownStart();
    CheckLevelState();
}

// Acts only when the count reaches exactly 0. With one stroke allowed the first call opens the
// gate; later calls go below 0 and do nothing.
void LevelManager::CheckDownStart() {
    if (--DrawLineNum != 0) return;
    if (engine::Transform* gate = Rongqi.Get()) gate->gameObject()->SetActive(false);
    engine::Transform* start = StartPos.Get();
    if (!start) return;
    // The gate is gone by now, and the downward push makes the balls leave at once instead of
    // gathering speed from rest.
    for (int i = 0; i < start->childCount(); ++i)
        if (auto* rb = start->GetChild(i)->gameObject()->GetComponent<engine::Rigidbody>())
            rb->SetVelocity({0, -3, 0});
}

void LevelManager::CheckLevelState() {
    // The tween's value isn't used; it serves as a 10-second timer. Its target is what lets
    // ResetLevelData cancel it.
    engine::Tweens::To(0.0f, 1.0f, 10.0f).SetTarget(this).OnComplete([this] {
        DestroyAllSphere();
        FightTime();
    });
}

// The step counters aren't capped, only the grades are. FightStaging waits for one delivery per
// collected step, so a step that no longer raises the grade still has to be counted. None
// recomputes the grades and records nothing.
void LevelManager::SetPowerData(BoxKind type) {
    if (type == BoxKind::Speed) ++mSpeedNum;
    if (type == BoxKind::Attack) ++mAttackNum;
    int rows = GradeRows();
    AttackGrade = std::min(LocalData::Instance().AttGrade() + mAttackNum, rows);
    SpeedGrade = std::min(LocalData::Instance().SpeedGrade() + mSpeedNum, rows);
    if (type == BoxKind::None) return;
    bool attack = type == BoxKind::Attack;
    Trace::Write("power_step", {{"box", BoxName(type)},
                                {"steps", attack ? mAttackNum : mSpeedNum},
                                {"grade", attack ? AttackGrade : SpeedGrade}});
}

void LevelManager::PlayShpereParticle(engine::Transform* trans) {
    if (!trans) return;
    engine::GameObject* ball = trans->gameObject();
    auto* item = ball->GetComponent<ShpereItem>();
    // A ball already on its way out has burst once; it never bursts or counts again.
    if (!item || ball->IsDestroying()) return;
    // The effect is placed under the ball's parent and not under the ball, which is about to go.
    // It then takes the ball's world position.
    if (engine::GameObject* fx = Spawn("Fx/Water_boom_" + item->matName, trans->parent())) {
        fx->SetActive(true);
        fx->transform()->SetPosition(trans->position());
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    engine::Destroy(ball);
}

void LevelManager::DestroyAllSphere() {
    engine::Transform* start = StartPos.Get();
    if (!start) return;
    // The starting index is taken once, before any effect is added under this same parent, so the
    // growing child count doesn't lengthen the loop.
    for (int i = start->childCount() - 1; i >= 0; --i) PlayShpereParticle(start->GetChild(i));
}

// The end of the timer; the balls have already been told to burst, and the step counts logged here
// are the ones the staging has to deliver.
void LevelManager::FightTime() {
    mBallPhaseOver = true;
    engine::Log::Info("level: ball phase over (attack steps {}, speed steps {})", mAttackNum,
                      mSpeedNum);
    FightStaging::FightTime(*this);
}

// The way back for the boxes: they know only LevelFlow, so each arriving step passes through here
// to the staging.
void LevelManager::RefreshWeapon(BoxKind type) {
    FightStaging::RefreshWeapon(*this, type);
}

}  // namespace game
