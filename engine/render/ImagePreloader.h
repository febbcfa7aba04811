#pragma once
// Decodes image files on worker threads ahead of their use, so that the game-loop thread later only
// uploads them (the texture cache's preloadImage). The decode is the one of every picture
// (ImageDecoder.h: PNG and JPEG through libpng and libjpeg, within Image's limits), which keeps no
// state shared between decodes. For a file that does not decode, take() hands back no pixels and
// the caller decodes it the usual way, which logs why it fails. RGBA pixels come premultiplied as
// Image::premultiplyAlpha does.
//
// The workers run at nice 10, below the game-loop thread.
//
// Threads: add, take, has and cancel are called from one thread (the game loop). The job list is
// shared with the workers under mutex_; a worker writes a job's pixels before it marks the job
// done under that mutex, and no one else touches them until then. Jobs not yet begun when take()
// asks for them are decoded by the caller itself, so take() never waits for a queue, only for a
// decode already running.

#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class ImagePreloader {
public:
    struct Pixels {
        std::vector<unsigned char> data;  // rows from the top; RGBA premultiplied, or RGB
        int width = 0;                    // 0: not decoded here
        int height = 0;
        bool hasAlpha = false;
    };

    // With `workers` threads (at least 1), started on the first add().
    explicit ImagePreloader(int workers = defaultWorkers());
    // Drops the jobs not begun and waits for those running.
    ~ImagePreloader();
    ImagePreloader(const ImagePreloader&) = delete;
    ImagePreloader& operator=(const ImagePreloader&) = delete;

    // Queues the file (a full path) unless it is queued already.
    void add(const std::string& fullPath);
    bool has(const std::string& fullPath) const;
    // The decode of a queued file, which leaves the queue: waits for it while a worker is on it,
    // decodes it here if no worker has begun it. False when the file was not queued; true with
    // width 0 when it does not decode.
    bool take(const std::string& fullPath, Pixels& out);
    // Drops every job not taken, waiting for those running.
    void cancel();

    // The decode itself, callable from any thread.
    static Pixels decodeFile(const std::string& fullPath);
    // Half the cores, 1 to 4: the game-loop thread keeps the rest.
    static int defaultWorkers();

private:
    struct Job {
        std::string path;
        enum class State { WAITING, RUNNING, DONE } state = State::WAITING;
        Pixels pixels;
    };

    void work();
    void stopWorkers();

    const int workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // a job was added or finished, or stopping_ was set
    std::list<Job> jobs_;              // in the order added; list nodes stay put while a worker fills one
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace eng
