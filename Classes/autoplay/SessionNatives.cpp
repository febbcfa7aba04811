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
#include "autoplay/Progress.h"
#include "engine/base/AtomicFile.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/JniHelper.h"
#include "game/GameConfig.h"
#include "i18n/I18nManager.h"
#include "view/GameLayer.h"

using eng::DesktopHost;
using eng::JniHelper;

namespace {

struct Session {
    std::unique_ptr<autoplay::Autoplayer> player;
    std::optional<autoplay::Autoplayer::Options> playerOptions;
    std::string balanceReport;
    // A balance worker's summary file (its battles for the run that draws the report).
    std::string workerSummary;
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

// The texts of a replay are those of the recording's language (English for a recording that names
// none, made before recordings noted it): "" when the run is in it, else why it cannot be.
std::string useRecordedLanguage(const eng::TapeHeader& h, const std::string& tape) {
    const std::string recorded = h.setting("language");
    const int language = recorded.empty() ? kLanguageEnglish : languageForCode(recorded);
    if (language < 0 || (!recorded.empty() && recorded != languageCode(language)))
        return "the recording " + tape + " names a language this build does not know ('" + recorded + "')";
    const int chosen = chosenLanguage();
    if (chosen >= 0 && chosen != language)
        return "the recording " + tape +
               (recorded.empty() ? " notes no language (it was made before recordings did) and replays in en"
                                 : " was made in the language " + recorded) +
               ", not in " + languageCode(chosen) + "; replay it without --language or with --language " +
               languageCode(language);
    if (!setDefaultLanguage(language))
        return "the recording " + tape + " cannot be replayed in its language " + languageCode(language) +
               ": the texts are loaded already";
    return "";
}

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_com_quorvane_desktop_PlaySession_nativeStart(
    JNIEnv* env, jclass, jstring record, jstring replay, jlong seed, jint hashEvery, jboolean autoplay,
    jint battles, jstring skills, jstring gallery, jstring balance, jboolean simulate, jstring worker) {
    delete session;
    session = new Session();
    Session& s = *session;

    eng::SessionOptions options;
    options.recordPath = JniHelper::jstring2string(env, record);
    options.replayPath = JniHelper::jstring2string(env, replay);
    options.seed = static_cast<uint64_t>(seed);
    options.hashEvery = hashEvery;
    options.windowInput = !autoplay;
    options.simulate = simulate;
    std::string skillText = JniHelper::jstring2string(env, skills);
    s.balanceReport = JniHelper::jstring2string(env, balance);
    s.workerSummary = JniHelper::jstring2string(env, worker);
    options.settings = {"autoplay=" + std::string(autoplay ? "1" : "0"),
                        "battles=" + std::to_string(battles),
                        "skills=" + skillText,
                        "balance=" + std::string(s.balanceReport.empty() ? "0" : "1"),
                        "save=" + saveState(),
                        "language=" + std::string(languageCode(DefaultLanguage))};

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
    bool balanceRun = !s.balanceReport.empty() || !s.workerSummary.empty();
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
        if (std::string why = useRecordedLanguage(h, options.replayPath); !why.empty()) {
            host->finishSession(nullptr);
            return text(env, why);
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
        o.progress = s.workerSummary.empty();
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
        if (!s->workerSummary.empty()) {
            const int levels = std::max(1, GameConfig::getInstance()->getMaxLevel());
            std::string why;
            if (!eng::writeFileAtomically(
                    s->workerSummary,
                    "levels " + std::to_string(levels) + "\n" + s->player->summary().serialize(), &why)) {
                std::fprintf(stderr, "glyphfall-play: cannot write %s: %s\n", s->workerSummary.c_str(),
                             why.c_str());
                if (code == 0) code = 5;
            }
        }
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

// The balance report of a run whose battles were played by workers: their summary files in order
// of battle, merged; prints the merged summary. The exit code (0, or 5 when something is not
// written).
JNIEXPORT jint JNICALL Java_com_quorvane_desktop_PlaySession_nativeMergeBalance(JNIEnv* env, jclass,
                                                                                jstring png,
                                                                                jobjectArray files,
                                                                                jstring skills) {
    const std::string report = JniHelper::jstring2string(env, png);
    std::vector<std::string> skillNames;
    std::vector<autoplay::Skill> list;
    if (autoplay::skillList(JniHelper::jstring2string(env, skills), list, nullptr))
        for (const autoplay::Skill& k : list) skillNames.push_back(k.name);
    autoplay::RunSummary merged;
    int levels = 1;
    const jsize n = env->GetArrayLength(files);
    for (jsize i = 0; i < n; ++i) {
        auto* name = static_cast<jstring>(env->GetObjectArrayElement(files, i));
        const std::string path = JniHelper::jstring2string(env, name);
        env->DeleteLocalRef(name);
        std::ifstream in(path, std::ios::binary);
        std::string first, text;
        std::getline(in, first);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        autoplay::RunSummary one;
        std::string why;
        if (first.rfind("levels ", 0) != 0 || !one.parse(text, &why)) {
            std::fprintf(stderr, "glyphfall-play: the battle summary %s cannot be read %s\n", path.c_str(),
                         why.c_str());
            std::fflush(stderr);
            return 5;
        }
        levels = std::max(levels, std::atoi(first.c_str() + 7));
        merged.merge(one);
    }
    std::printf("%s", merged.text().c_str());
    int code = 0;
    std::string why;
    if (autoplay::writeBalanceReport(report, autoplay::balanceRows(merged.battles, skillNames, levels),
                                     &why)) {
        std::printf("AUTOPLAY: balance report %s\n", report.c_str());
    } else {
        std::fprintf(stderr, "glyphfall-play: %s\n", why.c_str());
        code = 5;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return code;
}

// Battles done of all on standard error (autoplay::Progress); `total` 0 ends the line.
JNIEXPORT void JNICALL Java_com_quorvane_desktop_PlaySession_nativeProgress(JNIEnv*, jclass, jint done,
                                                                            jint total) {
    static std::unique_ptr<autoplay::Progress> progress;
    if (!progress && total > 0) progress = std::make_unique<autoplay::Progress>("battles", total);
    if (progress) progress->update(done);
    if (total <= 0 || done >= total) progress.reset();
}

JNIEXPORT jlong JNICALL Java_com_quorvane_desktop_PlaySession_nativeNowMillis(JNIEnv*, jclass) {
    return static_cast<jlong>(eng::Clock::get()->nowMicros() / 1000);
}

}  // extern "C"
