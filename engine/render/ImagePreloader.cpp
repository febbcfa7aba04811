/*
 * Decodes queued image files on background threads and hands the results over through take().
 * add() appends a WAITING job, work() marks it RUNNING, decodes it with the mutex released and
 * marks it DONE, and take() removes it, decoding on the spot if no worker has begun. One condition
 * variable serves both idle workers and a waiting take(). Workers never erase jobs, so a reference
 * to a list node stays good while the lock is released.
 */
#include "engine/render/ImagePreloader.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"

namespace eng {

namespace {

// Linux keeps nice values per thread, so setpriority() with a thread id lowers that worker alone.
constexpr int kWorkerNice = 10;

}  // namespace

ImagePreloader::ImagePreloader(int workers) : workerCount_(std::max(1, workers)) {}

ImagePreloader::~ImagePreloader() {
    stopWorkers();
}

int ImagePreloader::defaultWorkers() {
    // hardware_concurrency() may return 0, which clamps to 1; 6 cores give 3 workers and 16 give
    // 4.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 2), 1, 4);
}

ImagePreloader::Pixels ImagePreloader::decodeFile(const std::string& fullPath) {
    Pixels out;
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    const Image::Limits limits = Image::getLimits();
    DecodedPicture picture;
    std::string why;
    if (decodePicture(bytes.data(), bytes.size(), limits.maxSide, limits.maxPixels, picture, why) !=
        DecodeStatus::OK)
        return out;
    if (picture.hasAlpha) Image::premultiplyPixels(picture.pixels.data(), picture.pixels.size());
    out.data = std::move(picture.pixels);
    out.width = picture.width;
    out.height = picture.height;
    out.hasAlpha = picture.hasAlpha;
    return out;
}

void ImagePreloader::add(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Job& job : jobs_)
        if (job.path == fullPath) return;
    jobs_.emplace_back();
    jobs_.back().path = fullPath;
    // Also true after cancel(), which joins and clears the threads, so the next add() starts them
    // again.
    if (workers_.empty())
        for (int i = 0; i < workerCount_; ++i) workers_.emplace_back(&ImagePreloader::work, this);
    // take() runs on this same thread, so only workers can be waiting here and waking one is
    // enough.
    changed_.notify_one();
}

bool ImagePreloader::has(const std::string& fullPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.path == fullPath; });
}

bool ImagePreloader::take(const std::string& fullPath, Pixels& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.path == fullPath; });
    if (job == jobs_.end()) return false;
    if (job->state == Job::State::WAITING) {
        // Erased before unlocking, so that no worker can pick the job up and decode it a second
        // time.
        jobs_.erase(job);
        lock.unlock();
        out = decodeFile(fullPath);
        return true;
    }
    changed_.wait(lock, [&] { return job->state == Job::State::DONE; });
    out = std::move(job->pixels);
    jobs_.erase(job);
    return true;
}

void ImagePreloader::cancel() {
    stopWorkers();
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
}

void ImagePreloader::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    // Joined without the mutex, which a running worker needs to store its pixels and to see
    // stopping_.
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
}

void ImagePreloader::work() {
    // Below the game-loop thread, which must not lose its core to a decode it does not need yet.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        auto waiting = [&] {
            return std::find_if(jobs_.begin(), jobs_.end(),
                                [](const Job& j) { return j.state == Job::State::WAITING; });
        };
        changed_.wait(lock, [&] { return stopping_ || waiting() != jobs_.end(); });
        if (stopping_) return;
        // Running jobs stay in the list until this worker marks them done: the node is not erased.
        Job& job = *waiting();
        job.state = Job::State::RUNNING;
        std::string path = job.path;
        lock.unlock();
        Pixels pixels = decodeFile(path);
        lock.lock();
        job.pixels = std::move(pixels);
        job.state = Job::State::DONE;
        // All, because notify_one() could wake an idle worker instead of the take() waiting for
        // this job.
        changed_.notify_all();
    }
}

}  // namespace eng
