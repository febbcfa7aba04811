// The natives of com.quorvane.desktop.PlaySession: starts and finishes a session of the desktop
// host (record, replay) with or without the autoplayer, and prints its summary, gallery and
// balance report at the end.
#include <jni.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "autoplay/Autoplayer.h"
#include "autoplay/BalanceReport.h"
#include "autoplay/Gallery.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/JniHelper.h"
#include "game/GameConfig.h"
#include "view/GameLayer.h"

using eng::DesktopHost;
using eng::JniHelper;

namespace {

struct Session {
    std::unique_ptr<autoplay::Autoplayer> player;
    std::optional<autoplay::Autoplayer::Options> playerOptions;
    std::string balanceReport;
    std::vector<std::string> skillNames;
    bool replaying = false;

    void startPlayer() {
        if (!player && playerOptions) player = std::make_unique<autoplay::Autoplayer>(*playerOptions);
    }
};
Session* session = nullptr;

// The account file as the session found it: a replay must start from the same one.
std::string saveState() {
    std::string path = eng::FileUtils::getInstance()->getWritablePath() + "zebplayerinfo.data";
    std::error_code ec;
    // A folder of that name would make the stream throw.
    if (!std::filesystem::is_regular_file(path, ec)) return "none";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "none";
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::InputTape::hex64(eng::InputTape::fnv64(bytes.data(), bytes.size()));
}

jstring text(JNIEnv* env, const std::string& s) {
    return env->NewStringUTF(s.c_str());
}

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_com_quorvane_desktop_PlaySession_nativeStart(
    JNIEnv* env, jclass, jstring record, jstring replay, jlong seed, jint hashEvery, jboolean autoplay,
    jint battles, jstring skills, jstring gallery, jstring balance) {
    delete session;
    session = new Session();
    Session& s = *session;

    eng::SessionOptions options;
    options.recordPath = JniHelper::jstring2string(env, record);
    options.replayPath = JniHelper::jstring2string(env, replay);
    options.seed = static_cast<uint64_t>(seed);
    options.hashEvery = hashEvery;
    options.windowInput = !autoplay;
    std::string skillText = JniHelper::jstring2string(env, skills);
    s.balanceReport = JniHelper::jstring2string(env, balance);
    options.settings = {"autoplay=" + std::string(autoplay ? "1" : "0"), "battles=" + std::to_string(battles),
                        "skills=" + skillText, "balance=" + std::string(s.balanceReport.empty() ? "0" : "1"),
                        "save=" + saveState()};

    // The game reads its configuration from the save folder first (it is not searched yet here).
    const std::string savedConfig = eng::FileUtils::getInstance()->getWritablePath() + options.configDocument;
    std::error_code ec;
    if (std::filesystem::is_regular_file(savedConfig, ec)) options.configDocument = savedConfig;

    std::string error;
    DesktopHost* host = DesktopHost::getInstance();
    if (!host->startSession(options, &error)) return text(env, error);

    s.replaying = host->isReplaying();
    bool play = autoplay;
    int battleCount = battles;
    bool balanceRun = !s.balanceReport.empty();
    if (s.replaying) {
        // The recording says how it was played; the player runs again to see what it saw (the
        // host drops its input) and so ends with the same summary.
        const eng::TapeHeader& h = *host->replayHeader();
        if (h.setting("save") != saveState()) {
            std::string why;
            host->finishSession(&why);
            return text(env, "the recording " + options.replayPath +
                                 " started from another save (its account file differs); replay it on a copy "
                                 "of the save folder it was recorded in");
        }
        play = h.setting("autoplay") == "1";
        battleCount = std::max(1, std::atoi(h.setting("battles").c_str()));
        skillText = h.setting("skills");
        balanceRun = h.setting("balance") == "1";
    }

    GameLayer::setSeedBase(static_cast<uint32_t>(host->sessionSeed()));
    if (play) {
        autoplay::Autoplayer::Options o;
        o.seed = host->sessionSeed();
        o.battles = battleCount;
        o.balance = balanceRun;
        o.galleryDir = JniHelper::jstring2string(env, gallery);
        std::string bad;
        if (!autoplay::skillList(skillText.empty() ? "skilled" : skillText, o.skills, &bad)) {
            host->finishSession(nullptr);
            return text(env, "--skill: unknown level '" + bad + "'");
        }
        for (const autoplay::Skill& k : o.skills) s.skillNames.push_back(k.name);
        // The player reads the account as it starts, so it is made once the game has started (after
        // the first frame), with the save folder on the search path, as in a plain start.
        s.playerOptions = o;
        host->setFrameObserver([&s](uint32_t frames) {
            s.startPlayer();
            s.player->afterFrame(frames);
        });
    }
    return text(env, "");
}

JNIEXPORT jint JNICALL Java_com_quorvane_desktop_PlaySession_nativeFinish(JNIEnv*, jclass) {
    if (!session) return 0;
    std::unique_ptr<Session> s(session);
    session = nullptr;
    int code = 0;
    DesktopHost* host = DesktopHost::getInstance();
    const bool replaying = s->replaying;
    std::string error;
    if (!host->finishSession(&error)) {
        std::fprintf(stderr, "glyphfall-play: %s\n", error.c_str());
        code = replaying ? 4 : 5;
    }
    s->startPlayer();
    if (s->player) {
        s->player->finish();
        std::printf("%s", s->player->summary().text().c_str());
        if (autoplay::Gallery* g = s->player->gallery()) {
            if (g->writeContactSheet())
                std::printf("AUTOPLAY: gallery of %zu shots and contact-sheet.png\n", g->names().size());
        }
        if (!s->balanceReport.empty() && !replaying) {
            int levels = std::max(1, GameConfig::getInstance()->getMaxLevel());
            auto rows = autoplay::balanceRows(s->player->summary().battles, s->skillNames, levels);
            std::string why;
            if (autoplay::writeBalanceReport(s->balanceReport, rows, &why)) {
                std::printf("AUTOPLAY: balance report %s\n", s->balanceReport.c_str());
            } else {
                std::fprintf(stderr, "glyphfall-play: %s\n", why.c_str());
                if (code == 0) code = 5;
            }
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return code;
}

JNIEXPORT jlong JNICALL Java_com_quorvane_desktop_PlaySession_nativeNowMillis(JNIEnv*, jclass) {
    return static_cast<jlong>(eng::Clock::get()->nowMicros() / 1000);
}

}  // extern "C"
