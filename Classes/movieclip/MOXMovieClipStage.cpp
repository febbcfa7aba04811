// Loading, instances, per-frame update and observers of the stage; drawing and the atlas live
// in MOXMovieClipStageGL.cpp.
#include "movieclip/MOXMovieClipStage.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

// Reads an animation stream into tables of events, clips and embedded files, then plays instances
// of those clips once per frame while the stage is entered in the scene. Creating an instance
// appends it to instances_ with the stage holding its first reference. Removal only ends the
// instance; update later erases the dead entry and drops that reference, so the list never shrinks
// under a caller walking it. Changes are passed on through two flags: zOrderDirty_ asks for a
// sort, geometryDirty_ records that the vertex data is out of date.
MOXMovieClipStage::MOXMovieClipStage() = default;

MOXMovieClipStage::~MOXMovieClipStage() {
    // Instances first: their last notifications may still look at events, files and observers.
    std::vector<MOXMovieClipInstance*> instances;
    // The member list is emptied first, so a listener that looks up or removes instances during
    // teardown finds none. Every instance is ended before the first is released, so the pointers
    // stay valid throughout the notifications.
    instances.swap(instances_);
    for (MOXMovieClipInstance* inst : instances) inst->removeSelf();
    for (MOXMovieClipInstance* inst : instances) inst->release();
    destroyContents();
    releaseTexture();
    releaseGL();
    // Observers go last because ending the instances can still notify them; each release balances
    // the retain made at registration.
    for (MOXMovieClipInstanceLifeOb* ob : observers_) ob->lifeObObject()->release();
    observers_.clear();
}

// Serves both the destructor and a load that fails midway, so a cut-short file leaves no partial
// tables. Embedded files are handed back to the cache rather than deleted. version_, frameRate_
// and key_ keep what was read.
void MOXMovieClipStage::destroyContents() {
    for (auto& [name, clip] : clips_) delete clip;
    clips_.clear();
    for (MOXMovieEvent* ev : events_) delete ev;
    events_.clear();
    for (auto& [name, file] : files_) MOXMemFileCache::releaseMemFile(file);
    files_.clear();
}

// --- reading ------------------------------------------------------------------------------

bool MOXMovieClipStage::loadAnimation(MOXStreamData* stream, const std::string& key,
                                      MOXTextureRecord* texture) {
    key_ = key;
    auto cutShort = [&]() {
        eng::log("MOVIECLIP: %s: file is cut short at byte %d", key.c_str(), stream->getPosition());
        destroyContents();
        return false;
    };

    const int first = stream->readUInt16();
    // Files of version 0 have no version word: their first word is the frame rate, 24. So a
    // leading 24 gives version 0 at 24 frames per second, while 2 followed by 30 gives version 2
    // at 30.
    if (first == 24) {
        version_ = 0;
        frameRate_ = 24;
    } else {
        version_ = first;
        frameRate_ = stream->readUInt16();
    }
    if (stream->hasOverrun()) return cutShort();
    if (frameRate_ <= 0) {
        eng::log("MOVIECLIP: %s: frame rate is 0", key.c_str());
        return false;
    }

    const int eventCount = stream->readUInt16();
    for (int i = 0; i < eventCount && !stream->hasOverrun(); ++i) {
        const std::string name = stream->readString();
        const int len = stream->readUInt16();
        // Checked before the pointer is taken, so the event data lies wholly inside the stream.
        if (len > stream->getRemaining()) return cutShort();
        const char* data = reinterpret_cast<const char*>(stream->peek());
        stream->seek(len, 1);
        // Before version 2 the file stores no size, and -1 stands for that.
        int width = -1, height = -1;
        if (version_ >= 2) {
            width = stream->readInt16();
            height = stream->readInt16();
        }
        events_.push_back(new MOXMovieEvent(name, data, len, width, height));
    }
    if (stream->hasOverrun()) return cutShort();

    const int clipCount = stream->readUInt16();
    if (stream->hasOverrun()) return cutShort();
    for (int i = 0; i < clipCount; ++i) {
        // The clip reads itself from the stream and gets a stage whose event table is already
        // complete, so events must be loaded before clips.
        auto* clip = new MOXMovieClip(stream, this);
        if (clip->isTruncated() || stream->hasOverrun()) {
            delete clip;
            return cutShort();
        }
        // An inconsistent clip costs only itself; reading goes on from where its constructor left
        // the stream.
        if (!clip->isValid()) {
            delete clip;
            continue;
        }
        // For a repeated name the later clip wins: the earlier one is deleted and its slot reused.
        // For a new name the slot starts null and the delete does nothing.
        MOXMovieClip*& slot = clips_[clip->getName()];
        delete slot;
        slot = clip;
    }

    if (version_ >= 2) {
        const int fileCount = stream->readUInt16();
        if (stream->hasOverrun()) return cutShort();
        for (int i = 0; i < fileCount && !stream->hasOverrun(); ++i) {
            const std::string name = stream->readString();
            const int len = stream->readInt();
            // The length is a signed 32-bit value, so a negative one must be refused before the
            // cast to unsigned.
            if (stream->hasOverrun() || len < 0 || len > stream->getRemaining()) return cutShort();
            MOXMemFile* file =
                MOXMemFileCache::takeMemFile(stream->peek(), static_cast<unsigned>(len), key + "@" + name);
            stream->seek(len, 1);
            // Unlike clips, the first file of a name wins; the take of a duplicate is handed back
            // at once.
            if (!files_.emplace(name, file).second) MOXMemFileCache::releaseMemFile(file);
        }
        if (stream->hasOverrun()) return cutShort();
    }

    if (texture) {
        *texture = MOXTextureRecord();
        // A version 2 file may simply end after its embedded files; that means no texture record,
        // not a cut-short file.
        const bool hasRecord = version_ >= 2 && stream->getRemaining() > 0 && stream->readUInt16() != 0;
        if (stream->hasOverrun()) return cutShort();
        if (hasRecord) {
            texture->name = stream->readString();
            const int len = stream->readInt();
            if (stream->hasOverrun() || len < 0 || len > stream->getRemaining()) return cutShort();
            texture->present = true;
            // No copy is made, so the stream's memory must outlive any use of the record.
            texture->bytes = stream->peek();
            texture->length = len;
            stream->seek(len, 1);
        }
    }
    return true;
}

MOXMovieEvent* MOXMovieClipStage::getEvent(int index) const {
    if (index < 0 || index >= static_cast<int>(events_.size())) return nullptr;
    return events_[index];
}

MOXMovieClip* MOXMovieClipStage::getMovieClipByName(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

MOXMemFile* MOXMovieClipStage::getMemFile(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? nullptr : it->second;
}

// --- instances ----------------------------------------------------------------------------

MOXMovieClipInstance* MOXMovieClipStage::createMovieClipInstanceByName(const std::string& name) {
    MOXMovieClip* clip = getMovieClipByName(name);
    if (!clip) return nullptr;
    auto* inst = new MOXMovieClipInstance(clip);
    // Listed before the observers are told, so a callback can already find or remove the new
    // instance through the stage.
    instances_.push_back(inst);
    geometryDirty_ = true;
    zOrderDirty_ = true;
    notifyCreateMovieClipInstance(inst);
    return inst;
}

MOXMovieClipInstance* MOXMovieClipStage::getMovieClipInstanceByTag(const std::string& tag) const {
    for (MOXMovieClipInstance* inst : instances_) {
        if (inst->getTag() == tag) return inst;
    }
    return nullptr;
}

void MOXMovieClipStage::removeMovieClipInstance(MOXMovieClipInstance* instance) {
    // Only the address is compared, so a null pointer or another stage's instance is ignored
    // without being touched.
    if (std::find(instances_.begin(), instances_.end(), instance) != instances_.end()) instance->removeSelf();
}

void MOXMovieClipStage::removeMovieClipInstanceByTag(const std::string& tag) {
    // Ending an instance runs listeners that may create others and reallocate instances_, hence
    // the copy. Instances created meanwhile are not in it and stay.
    const std::vector<MOXMovieClipInstance*> list = instances_;
    for (MOXMovieClipInstance* inst : list) {
        if (inst->getTag() == tag) inst->removeSelf();
    }
}

void MOXMovieClipStage::removeMovieClipInstanceByName(const std::string& clipName) {
    const std::vector<MOXMovieClipInstance*> list = instances_;
    for (MOXMovieClipInstance* inst : list) {
        if (inst->getName() == clipName) inst->removeSelf();
    }
}

// --- observers ----------------------------------------------------------------------------

void MOXMovieClipStage::addMovieClipInstanceLifeOb(MOXMovieClipInstanceLifeOb* observer) {
    // Registering twice keeps a single retain, matching the single release on removal.
    if (!observer || observers_.count(observer)) return;
    observer->lifeObObject()->retain();
    observers_.insert(observer);
}

void MOXMovieClipStage::removeMovieClipInstanceLifeOb(MOXMovieClipInstanceLifeOb* observer) {
    if (!observers_.erase(observer)) return;
    observer->lifeObObject()->release();
}

void MOXMovieClipStage::notifyCreateMovieClipInstance(MOXMovieClipInstance* instance) {
    // Walks a copy, so an observer added during a callback is first told of the next event.
    const std::set<MOXMovieClipInstanceLifeOb*> obs = observers_;
    for (MOXMovieClipInstanceLifeOb* ob : obs) ob->onCreateMovieClipInstance(instance);
}

void MOXMovieClipStage::notifyDestroyMovieClipInstance(MOXMovieClipInstance* instance) {
    const std::set<MOXMovieClipInstanceLifeOb*> obs = observers_;
    for (MOXMovieClipInstanceLifeOb* ob : obs) ob->onDestroyMovieClipInstance(instance);
}

// --- per frame ----------------------------------------------------------------------------

void MOXMovieClipStage::update(float) {
    if (instances_.empty()) return;
    // One time for the whole pass, so all instances step against the same moment.
    const double now = eng::Clock::get()->nowSeconds();
    auto byZ = [](const MOXMovieClipInstance* a, const MOXMovieClipInstance* b) {
        return a->getZorder() < b->getZorder();
    };
    // Sorts before the walk so listeners run in z order; equal z keeps list order because the sort
    // is stable. The flag stays set for the second sort below.
    if (zOrderDirty_) std::stable_sort(instances_.begin(), instances_.end(), byZ);
    // By index: listeners may append instances while the list is walked.
    for (size_t i = 0; i < instances_.size();) {
        MOXMovieClipInstance* inst = instances_[i];
        if (!inst->isDead() && inst->isEnable()) inst->update(now);
        // Also catches instances ended since the last update, including disabled ones, which are
        // not stepped. The index stays put after an erase: with A, B, C and B dead at 1, C moves
        // to 1 and is visited next.
        if (inst->isDead()) {
            instances_.erase(instances_.begin() + static_cast<long>(i));
            inst->release();
            geometryDirty_ = true;
            continue;
        }
        if (inst->takeDirty()) geometryDirty_ = true;
        ++i;
    }
    // Picks up z changes and instances added by listeners during the walk, and only now clears the
    // flag.
    if (zOrderDirty_) {
        std::stable_sort(instances_.begin(), instances_.end(), byZ);
        zOrderDirty_ = false;
        geometryDirty_ = true;
    }
}

void MOXMovieClipStage::onEnter() {
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, 1, [this](float dt) { update(dt); });
    eng::Node::onEnter();
}

void MOXMovieClipStage::onExit() {
    // The scheduled callback captures this stage, so it must not stay registered after exit. While
    // the stage is off the scene, ended instances wait in the list.
    eng::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    eng::Node::onExit();
}

void MOXMovieClipStage::cleanup() {
    // Instances are not child nodes, so the base cleanup would not reach them.
    for (MOXMovieClipInstance* inst : instances_) inst->cleanup();
    eng::Node::cleanup();
}
