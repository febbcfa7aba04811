#pragma once
// The asset names the game asks for, shared by the asset suites.

#include <json/json.h>

#include <cstdio>
#include <string>
#include <vector>

namespace gfassets {

// Sprite sheets, in the order the main layer loads them.
inline const std::vector<std::string> kSheets = {
    "ui/monster1.plist",   "ui/monster2.plist", "ui/monster2_1.plist", "ui/monster3.plist",
    "ui/monster3_1.plist", "ui/npc.plist",      "ui/shape.plist",      "ui/tx.plist"};

// Every frame range an animation or icon uses: the name format and its first and last number.
struct FrameRange {
    const char* format;
    int first, last;
};
inline const std::vector<FrameRange> kFrameRanges = {
    {"001%04d.png", 1, 15}, {"002%04d.png", 1, 20}, {"003%04d.png", 1, 9},   {"004%04d.png", 1, 35},
    {"005%04d.png", 1, 35}, {"npc%04d.png", 1, 15}, {"%d.png", 2, 23},       {"tx1%04d.png", 1, 10},
    {"tx2%04d.png", 1, 3},  {"tx3%04d.png", 1, 33}, {"tx400%02d.png", 1, 8}, {"tx5%04d.png", 1, 2},
    {"tx6%04d.png", 1, 14}, {"tx7%04d.png", 1, 13},
};

// Pictures loaded by file name.
inline const std::vector<std::string> kPictures = {
    "ui/bg1.jpg", "ui/gamebg1.png", "ui/gamebg2.png", "ui/tuto.jpg", "ui/common/piaoBg.png", "ui/ui007.png",
    "ui/ui008.png", "ui/ui009.png", "ui/ui010.png", "ui/ui014.png", "ui/ui015.png", "ui/ui016.png",
    "ui/ui017.png", "ui/ad/ADuniversal01.png", "ui/ad/ADuniversal02.png", "ui/ad/ADuniversal03.png",
    "fire.png",
    // the UI kit of the screens
    "ui/logo.png", "ui/btn_play.png", "ui/btn_shop.png", "ui/btn_achievements.png", "ui/btn_tutorial.png",
    "ui/btn_moregames.png", "ui/btn_leaderboard.png", "ui/btn_pause.png", "ui/btn_resume.png",
    "ui/btn_home.png", "ui/btn_retry.png", "ui/btn_continue.png", "ui/btn_submit.png", "ui/btn_freegold.png",
    "ui/btn_start.png", "ui/panel_pause.png", "ui/panel_over.png", "ui/panel_shop.png",
    "ui/panel_buyitem.png", "ui/coin.png", "ui/heart.png", "ui/item_slot.png", "ui/count_badge.png"};

inline const std::vector<std::string> kSounds = {
    "sounds/BGM01.mp3",   "sounds/TAP.wav",      "sounds/buyitem.mp3",      "sounds/HURT.wav",
    "sounds/SHOOT.wav",   "sounds/EFF_HOLE.mp3", "sounds/EFF_LIGHTING.mp3", "sounds/EFF_EXPLODE.mp3",
    "sounds/EXPLODE.mp3", "sounds/GAMEOVER.mp3"};

// frame name of a range entry (names stay below 100 bytes)
inline std::string frameName(const FrameRange& r, int i) {
    char name[100];
    std::snprintf(name, sizeof name, r.format, i);
    return name;
}

// Checks the completeness rule of the configuration with gtest expectations.
void expectComplete(const Json::Value& doc);
// Parses JSON text; a parse error is a test failure.
Json::Value parseJson(const std::string& text);

}  // namespace gfassets
