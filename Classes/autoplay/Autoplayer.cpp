#include "autoplay/Autoplayer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "autoplay/Gallery.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/DesktopHost.h"
#include "game/Battle.h"
#include "game/DaoDanView.h"
#include "game/GameConfig.h"
#include "game/MonsterView.h"
#include "game/PlayerInfo.h"
#include "ui/DialogManager.h"
#include "view/GameLayer.h"

namespace autoplay {

namespace {
// Resident and peak resident memory of this process, in KiB.
void residentMemory(long& now, long& peak) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) now = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
    }
}

// Milliseconds since this process started.
double millisSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 22 (starttime, clock ticks since boot); fields after the name start at 3.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    double startSeconds = std::atof(field.c_str()) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    up >> uptime;
    return (uptime - startSeconds) * 1000.0;
}

// A screen acts once it has been on top this long (its opening transition is over).
constexpr uint32_t kSettleFrames = 24;
// Gold a continue costs.
constexpr int kContinuePrice = 15;
// The field where strokes are drawn (GL design units), clear of the item bar and the pause button.
constexpr float kFieldX = 360, kFieldY = 700;
// A run that has not ended after this many frames per battle is stuck.
constexpr uint32_t kFramesPerBattleLimit = 60 * 60 * 25;
static_assert((static_cast<uint64_t>(Autoplayer::kMaxBattles) + 1) * kFramesPerBattleLimit <= UINT32_MAX);
// A battle this long (20 minutes) is given up: the hand stops drawing until the monsters end it (a player who
// never misses would otherwise play one battle for ever).
constexpr uint32_t kBattleGiveUpFrames = 60 * 60 * 20;
// Frames with neither a screen nor a battle before it presses Back.
constexpr uint32_t kIdleBackFrames = 300;

int goldNow() {
    return PlayerInfo::getInstance()->curMoney;
}

int itemsNow() {
    int n = 0;
    for (const auto& [kind, count] : PlayerInfo::getInstance()->itemNumMap) n += count;
    return n;
}

const char* itemName(int kind) {
    switch (kind) {
        case 1:
            return "item-black-hole";
        case 2:
            return "item-lightning";
        default:
            return "item-bomb";
    }
}

std::string galleryName(const std::string& screen) {
    if (screen == "HomeView") return "home";
    if (screen == "BuyItemView") return "purchase";
    if (screen == "ShopView") return "shop";
    if (screen == "PauseView") return "pause";
    if (screen == "OverView") return "game-over";
    if (screen == "TutoView") return "tutorial";
    return screen;
}
}  // namespace

Autoplayer::Autoplayer(const Options& options)
    : options_(options), hand_(options.seed * 0x9E3779B97F4A7C15ULL + 1) {
    if (options_.skills.empty()) options_.skills.push_back(Skill{});
    if (!options_.galleryDir.empty()) gallery_ = std::make_unique<Gallery>(options_.galleryDir);
    if (options_.progress && targetBattles() > 1)
        progress_ = std::make_unique<Progress>("battles", targetBattles());
    gold_ = goldNow();
    items_ = itemsNow();
    summary_.goldStart = gold_;
}

Autoplayer::~Autoplayer() = default;

void Autoplayer::finish() {
    long now = 0;
    residentMemory(now, summary_.peakResident);
}

const Skill& Autoplayer::skill() const {
    size_t block = summary_.battles.size() / static_cast<size_t>(std::max(1, options_.battles));
    return options_.skills[std::min(block, options_.skills.size() - 1)];
}

int Autoplayer::targetBattles() const {
    return options_.battles * static_cast<int>(options_.skills.size());
}

bool Autoplayer::once(const std::string& what) {
    return done_once_.emplace(what, 1).second;
}

// ---- Fingers

eng::Vec2 Autoplayer::toFrame(eng::Vec2 gl) const {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return gl;
    eng::Rect port = view->getViewPortRect();
    float designHeight = view->getDesignResolutionSize().height;
    return {gl.x * view->getScaleX() + port.origin.x,
            (designHeight - gl.y) * view->getScaleY() + port.origin.y};
}

void Autoplayer::queue(uint32_t frame, eng::ViewInputEvent::Kind kind, eng::Vec2 gl) {
    eng::Vec2 px = toFrame(gl);
    plan_.push_back({frame, eng::ViewInputEvent{kind, 0, px.x, px.y}});
}

void Autoplayer::tap(eng::Vec2 gl) {
    // A finger rests a few frames and lands a point or two off.
    eng::Vec2 at{gl.x + static_cast<float>(hand_.uniform(-4, 4)),
                 gl.y + static_cast<float>(hand_.uniform(-4, 4))};
    int hold = hand_.between(3, 6);
    queue(frame_, eng::ViewInputEvent::TOUCH_BEGIN, at);
    queue(frame_ + static_cast<uint32_t>(hold), eng::ViewInputEvent::TOUCH_END, at);
    ++summary_.taps;
    ++actionsOnTop_;
    wait(hold + hand_.between(10, 20));
}

void Autoplayer::pressBack() {
    queue(frame_, eng::ViewInputEvent::KEY_BACK);
    ++summary_.backPresses;
    ++actionsOnTop_;
    wait(hand_.between(12, 24));
}

void Autoplayer::drawShape(int kind) {
    const Skill& s = skill();
    bool sloppy = hand_.chance(s.sloppyChance);
    FingerRecognizer::Path2D path = hand_.make(kind, sloppy ? s.sloppy : s.care);
    if (path.size() < 2) return;
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const auto& p : path)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    double extent = std::max({x1 - x0, y1 - y0, 1.0});
    double size = hand_.uniform(200, 320);
    double cx = kFieldX + hand_.uniform(-70, 70), cy = kFieldY + hand_.uniform(-90, 90);
    double scale = size / extent;
    int frames = hand_.between(14, 34);
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        eng::Vec2 gl{static_cast<float>(cx + (path[i].x - 0.5 * (x0 + x1)) * scale),
                     static_cast<float>(cy + (path[i].y - 0.5 * (y0 + y1)) * scale)};
        uint32_t at = frame_ + static_cast<uint32_t>(frames * i / (n - 1));
        queue(at, i == 0 ? eng::ViewInputEvent::TOUCH_BEGIN : eng::ViewInputEvent::TOUCH_MOVE, gl);
        if (i + 1 == n) queue(at + 1, eng::ViewInputEvent::TOUCH_END, gl);
    }
    ++summary_.strokes;
    if (sloppy) ++summary_.sloppyStrokes;
    ++summary_.shapes[s.name][kind].first;
    strokes_.push_back({kind, s.name, frame_ + static_cast<uint32_t>(frames) + 1, {}});
    wait(frames + 2);
}

int Autoplayer::drag(eng::Vec2 from, eng::Vec2 to) {
    int frames = hand_.between(16, 28);
    queue(frame_, eng::ViewInputEvent::TOUCH_BEGIN, from);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / frames;
        // Eased, with a slight arc, as a thumb moves.
        float e = t * t * (3 - 2 * t);
        eng::Vec2 p{from.x + (to.x - from.x) * e + 30 * std::sin(3.14159f * t), from.y + (to.y - from.y) * e};
        queue(frame_ + static_cast<uint32_t>(i), eng::ViewInputEvent::TOUCH_MOVE, p);
    }
    queue(frame_ + static_cast<uint32_t>(frames) + 1, eng::ViewInputEvent::TOUCH_END, to);
    wait(frames + hand_.between(20, 40));
    return frames + 1;
}

// ---- Seeing

std::vector<eng::Node*> Autoplayer::missilesInFlight() const {
    auto* layer = dynamic_cast<GameLayer*>(Battle::running());
    eng::Node* missiles = layer ? layer->getMissileBatch() : nullptr;
    return missiles ? missiles->getChildren() : std::vector<eng::Node*>{};
}

void Autoplayer::endBattle() {
    if (!battle_) return;
    if (battleOver_) {
        current_.frames = frame_ - battleStart_;
        current_.levelScore[level_] = lastScore_;
        summary_.battles.push_back(current_);
        long now = 0, peak = 0;
        residentMemory(now, peak);
        summary_.residentAfterBattle.push_back(now);
        if (progress_) progress_->update(static_cast<int>(summary_.battles.size()));
    }
    battle_ = nullptr;
    battleOver_ = false;
    monsters_.clear();
    lastTarget_ = nullptr;
    strokes_.clear();
}

void Autoplayer::observeBattle(const Sight& sight) {
    Battle* running = Battle::running();
    eng::Layer* layer = running && sight.battle ? running->getLayer() : nullptr;
    if (layer != battle_) {
        endBattle();
        if (layer) {
            battle_ = layer;
            current_ = BattleRecord{};
            current_.skill = skill().name;
            battleStart_ = frame_;
            lastNewMonster_ = frame_;
            lastScore_ = 0;
            level_ = GameConfig::getInstance()->getLevel(0);
            continuesThisBattle_ = 0;
            pauseAt_ = options_.balance ? 0 : frame_ + static_cast<uint32_t>(hand_.between(300, 900));
        }
    }
    if (!battle_) return;

    int score = lastScore_;
    int escapedNow = 0;
    if (auto* g = dynamic_cast<GameLayer*>(running)) {
        score = g->getScore();
        if (frame_ == battleStart_) lastLives_ = g->getLives();
        if (g->getLives() < lastLives_) escapedNow = lastLives_ - g->getLives();
        lastLives_ = g->getLives();
    }
    if (score != lastScore_) {
        int level = GameConfig::getInstance()->getLevel(score);
        if (level != level_) {
            current_.levelScore[level_] = lastScore_;
            level_ = level;
        }
        lastScore_ = score;
        current_.score = score;
    }
    ++current_.levelFrames[level_];

    // Monsters that left the field: escaped off the bottom or killed.
    bool newMonster = false;
    std::map<eng::Node*, Tracked> now;
    for (const Monster& m : sight.monsters) {
        auto it = monsters_.find(m.node);
        // A far jump is a new monster that took a freed one's place.
        if (it == monsters_.end() || std::hypot(it->second.at.x - m.at.x, it->second.at.y - m.at.y) > 150) {
            newMonster = true;
            now[m.node] = {m.at, frame_, m.node};
        } else {
            now[m.node] = {m.at, it->second.seen, m.node};
        }
    }
    int gone = 0, goneLow = 0;
    for (const auto& [node, t] : monsters_) {
        if (now.count(node)) continue;
        ++gone;
        if (t.at.y < 90) ++goneLow;
    }
    current_.escaped += escapedNow;
    current_.levelEscapes[level_] += escapedNow;
    current_.killed += std::max(0, gone - std::min(gone, goneLow));
    monsters_.swap(now);
    if (newMonster && frame_ - lastNewMonster_ > 30) ++current_.levelWaves[level_];
    if (newMonster) lastNewMonster_ = frame_;

    // Strokes whose missiles should be out by now.
    const std::vector<eng::Node*> missiles = missilesInFlight();
    for (auto it = strokes_.begin(); it != strokes_.end();) {
        // The missiles just before the finger lifts; a stroke taken as intended fires at least one
        // that was not among them (counting them would miss the new ones while others land).
        if (frame_ == it->releaseFrame) it->missilesBefore.assign(missiles.begin(), missiles.end());
        if (frame_ >= it->releaseFrame + 1) {
            std::vector<eng::Node*> before;
            for (const auto& m : it->missilesBefore) before.push_back(m.get());
            std::sort(before.begin(), before.end());
            const bool fired = missiles.size() > before.size() ||
                               std::any_of(missiles.begin(), missiles.end(), [&](eng::Node* m) {
                                   return !std::binary_search(before.begin(), before.end(), m);
                               });
            if (fired) {
                ++summary_.strokesRecognised;
                ++summary_.shapes[it->skill][it->kind].second;
            }
            it = strokes_.erase(it);
        } else {
            ++it;
        }
    }
    if (gallery_) {
        if (frame_ - battleStart_ == 90) gallery_->shot("battle-early");
        if (sight.monsters.size() >= 6) gallery_->shot("battle-crowded");
    }
}

void Autoplayer::observe(const Sight& sight) {
    for (const Screen& s : sight.screens) summary_.screens.insert(s.name);
    if (sight.battle) summary_.screens.insert("GameLayer");
    observeBattle(sight);

    int gold = goldNow();
    if (gold > gold_) summary_.goldEarned += gold - gold_;
    if (gold < gold_) summary_.goldSpent += gold_ - gold;
    gold_ = gold;
    summary_.goldEnd = gold;
    int items = itemsNow();
    if (items < items_) summary_.itemsUsed += items_ - items;
    if (items > items_) summary_.itemsBought += items - items_;
    items_ = items;

    const Screen* top = sight.top();
    if (top && top->name == "HomeView" && summary_.firstHomeMillis < 0) {
        summary_.firstHomeMillis = millisSinceProcessStart();
        summary_.firstHomeFrame = frame_;
    }
    eng::Node* topNode = top ? top->node : nullptr;
    if (topNode != topNode_) {
        topNode_ = topNode;
        topSince_ = frame_;
        actionsOnTop_ = 0;
        boughtOnTop_ = false;
    }
    if (gallery_) {
        if (top && frame_ - topSince_ == kSettleFrames) gallery_->shot(galleryName(top->name));
        if (sight.frozen) {
            const DialogManager::Question& q = DialogManager::getInstance()->lastQuestion();
            gallery_->shotAsked("quit-confirmation", q.title, q.message, q.buttons);
        } else if (quitAsked_) {
            // A run that draws nothing draws the frames from the quit question on, so that its
            // picture shows the screen the question is asked over.
            eng::DesktopHost::getInstance()->drawNextFrame();
        }
    }
}

// ---- Deciding

void Autoplayer::afterFrame(uint32_t frames) {
    auto now = std::chrono::steady_clock::now();
    if (lastFrameTime_.time_since_epoch().count() != 0) {
        double micros = std::chrono::duration<double, std::micro>(now - lastFrameTime_).count();
        summary_.frameMicrosTotal += micros;
        summary_.frameMicrosWorst = std::max(summary_.frameMicrosWorst, micros);
    }
    lastFrameTime_ = now;
    frame_ = frames;
    summary_.frames = frames;

    Sight sight = look();
    observe(sight);
    if (gallery_) gallery_->takePending();

    // The input planned for the next frame.
    eng::DesktopHost* host = eng::DesktopHost::getInstance();
    while (!plan_.empty() && plan_.front().frame <= frame_) {
        if (finger_)
            finger_(plan_.front().event);
        else
            host->feed(plan_.front().event);
        plan_.pop_front();
    }
    std::stable_sort(plan_.begin(), plan_.end(),
                     [](const Planned& a, const Planned& b) { return a.frame < b.frame; });

    if (done_) return;
    if (quitAsked_ && frame_ - quitAskedAt_ > 180) {
        // The quit confirmation did not end the run: end it here.
        done_ = true;
        host->requestQuit();
        return;
    }
    if (frame_ > static_cast<uint64_t>(targetBattles() + 1) * kFramesPerBattleLimit) {
        eng::log("AUTOPLAY: no progress after %u frames; stopping", frame_);
        done_ = true;
        host->requestQuit();
        return;
    }
    if (!plan_.empty() || frame_ < waitUntil_) return;
    decide(sight);
}

void Autoplayer::decide(const Sight& sight) {
    if (sight.frozen) {
        // A platform dialog is up; it answers itself on the desktop.
        wait(20);
        return;
    }
    if (const Screen* top = sight.top()) {
        idleFrames_ = 0;
        if (frame_ - topSince_ < kSettleFrames) return;
        onScreen(*top, sight);
        return;
    }
    if (sight.battle) {
        idleFrames_ = 0;
        inBattle(sight);
        return;
    }
    // Nothing to play: Back once (it may bring up the quit confirmation), then give up.
    ++idleFrames_;
    if (idleFrames_ == kIdleBackFrames) {
        pressBack();
    } else if (idleFrames_ > 3 * kIdleBackFrames) {
        eng::log("AUTOPLAY: nothing to play for %u frames; stopping", idleFrames_);
        done_ = true;
        eng::DesktopHost::getInstance()->requestQuit();
    }
}

void Autoplayer::onScreen(const Screen& screen, const Sight& sight) {
    const std::string& name = screen.name;
    const bool finished = static_cast<int>(summary_.battles.size()) >= targetBattles();
    auto press = [&](int tag) {
        if (const Button* b = screen.button(tag)) {
            tap(b->at);
            return true;
        }
        return false;
    };
    // A screen that does not go away after many presses is left with Back.
    if (actionsOnTop_ > 12) {
        pressBack();
        return;
    }
    if (name == "OverView" && actionsOnTop_ == 0) battleOver_ = true;
    // Back once on every screen the first time it shows (on the home screen Back asks to quit:
    // that comes at the end).
    // The shop is left with Back after its purchase.
    if (!options_.balance && name != "HomeView" && name != "ShopView" && once("back-" + name)) {
        pressBack();
        return;
    }

    if (name == "HomeView") {
        if (finished) {
            if (!quitAsked_) {
                // Back on the home screen asks to quit; the desktop's dialog answers Quit.
                quitAsked_ = true;
                quitAskedAt_ = frame_;
                pressBack();
            }
            return;
        }
        if (!options_.balance) {
            // The extras, once a run: music and sound off and on again, the tutorial, the offer
            // wall, the shop.
            if (once("music") && press(7)) return;
            if (once("music-back") && press(7)) return;
            if (once("sound") && press(8)) return;
            if (once("sound-back") && press(8)) return;
            if (once("tutorial") && press(4)) return;
            if (once("offer-wall") && press(5)) {
                ++summary_.offerWalls;
                return;
            }
            if (once("shop") && press(2)) return;
        }
        press(1);
        return;
    }
    if (name == "BuyItemView") {
        // One item bought per visit while the gold keeps a continue in reserve.
        eng::Vec2 at;
        int kind = hand_.between(1, 3);
        if (!options_.balance && !boughtOnTop_ && goldNow() >= kContinuePrice + 20 && hand_.chance(0.6) &&
            screen.tagPath({kind, 6}, at)) {
            boughtOnTop_ = true;
            tap(at);
            return;
        }
        press(1);
        return;
    }
    if (name == "ShopView") {
        eng::Vec2 at;
        if (actionsOnTop_ == 0 && screen.tagPath({1}, at)) {
            tap(at);
            ++summary_.packsBought;
            wait(40);
            return;
        }
        if (once("back-ShopView") || !press(1)) pressBack();
        return;
    }
    if (name == "PauseView") {
        if (!options_.balance && actionsOnTop_ == 0 && once("pause-sound")) {
            press(1);
            return;
        }
        if (!options_.balance && actionsOnTop_ == 1 && once("pause-sound-back")) {
            press(1);
            return;
        }
        press(4);
        return;
    }
    if (name == "OverView") {
        if (!options_.balance && continuesThisBattle_ == 0 && goldNow() >= kContinuePrice &&
            (summary_.continues == 0 || hand_.chance(0.3))) {
            ++continuesThisBattle_;
            ++summary_.continues;
            ++current_.continues;
            battleOver_ = false;
            press(5);
            return;
        }
        if (!options_.balance && once("submit-score") && press(3)) return;
        battleOver_ = true;
        int remaining = targetBattles() - static_cast<int>(summary_.battles.size()) - 1;
        if (remaining <= 0 || (!options_.balance && hand_.chance(0.4)))
            press(2);
        else
            press(1);
        return;
    }
    if (name == "TutoView") {
        if (hand_.chance(0.5) && press(0)) return;
        pressBack();
        return;
    }
    (void)sight;
    // Anything else (the cross-promotion advert, a screen this player does not know): Back.
    pressBack();
}

void Autoplayer::inBattle(const Sight& sight) {
    const Skill& s = skill();
    if (frame_ - battleStart_ > kBattleGiveUpFrames) {
        if (once("give-up-" + std::to_string(summary_.battles.size()))) ++summary_.battlesGivenUp;
        wait(30);
        return;
    }
    // Once a battle: the pause button, then the pause screen decides.
    if (pauseAt_ && frame_ >= pauseAt_) {
        pauseAt_ = 0;
        for (const Button& b : sight.battleButtons) {
            tap(b.at);
            ++summary_.pauses;
            return;
        }
    }
    // Once a run: Back in the battle.
    if (!options_.balance && frame_ - battleStart_ > 200 && once("back-battle")) {
        pressBack();
        return;
    }
    // Once a run: the application goes to the background and comes back.
    if (!options_.balance && frame_ - battleStart_ > 400 && once("background")) {
        queue(frame_, eng::ViewInputEvent::BACKGROUND);
        queue(frame_ + 30, eng::ViewInputEvent::FOREGROUND);
        wait(45);
        return;
    }
    // An item onto a crowd: the point with the most monsters within 200 units.
    if (!sight.itemSlots.empty() && sight.monsters.size() >= 3 && hand_.chance(s.itemChance * 0.3)) {
        const Monster* best = nullptr;
        int bestCount = 0;
        for (const Monster& m : sight.monsters) {
            int count = 0;
            for (const Monster& o : sight.monsters)
                if (std::hypot(o.at.x - m.at.x, o.at.y - m.at.y) < 200) ++count;
            if (count > bestCount) bestCount = count, best = &m;
        }
        const Button& slot = sight.itemSlots[static_cast<size_t>(
            hand_.between(0, static_cast<int>(sight.itemSlots.size()) - 1))];
        auto& owned = PlayerInfo::getInstance()->itemNumMap;
        auto it = owned.find(slot.tag);
        if (best && bestCount >= 3 && it != owned.end() && it->second > 0) {
            int frames = drag(slot.at, best->at);
            // The effect a moment after the drop.
            if (gallery_) gallery_->shotLater(itemName(slot.tag), frames + 12);
            return;
        }
    }
    // The monster closest to the bottom that still shows an icon no missile is flying at: a
    // player does not draw again a shape whose missile is on its way (by the time the stroke
    // ends it has landed, the icon is gone and the stroke fires nothing).
    std::set<std::pair<eng::Node*, int>> covered;
    for (eng::Node* node : missilesInFlight())
        if (auto* missile = dynamic_cast<DaoDanView*>(node); missile && missile->getTarget())
            covered.emplace(static_cast<eng::Node*>(missile->getTarget()), missile->getKind());
    const Monster* target = nullptr;
    int shape = 0;
    for (const Monster& m : sight.monsters) {
        if (target && m.at.y >= target->at.y) continue;
        for (int kind : m.shapes) {
            if (covered.count({m.node, kind})) continue;
            target = &m;
            shape = kind;
            break;
        }
    }
    if (!target) {
        wait(5);
        return;
    }
    // A new target needs a moment to be seen; a late hand waits longer.
    if (target->node != lastTarget_.get()) {
        lastTarget_ = target->node;
        int delay = hand_.between(s.reactMin, s.reactMax);
        if (hand_.chance(s.lateChance)) delay += s.lateFrames;
        wait(delay);
        return;
    }
    drawShape(shape);
}

}  // namespace autoplay
