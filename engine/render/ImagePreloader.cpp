#include "engine/render/ImagePreloader.h"

#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// libjpeg's header wants FILE and size_t declared before it.
#include <jpeglib.h>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ImageHeader.h"

namespace eng {

namespace {

constexpr int kWorkerNice = 10;

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void readFromMemory(png_structp png, png_bytep to, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "cut short");
    std::memcpy(to, source->data + source->at, count);
    source->at += count;
}

// Errors end the decode without a word (the caller's usual decode reports them); warnings are dropped.
[[noreturn]] void failQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// The rows of a PNG whose header says 8-bit RGB (3 channels) or RGBA (4) of width x height, read
// with the transformations SDL_image applies to such a file (interlace handling only). False when
// libpng fails or the file is not of that kind after all (a transparent colour included, for which
// SDL_image sets a colour key). Only pointers set before setjmp are used after a longjmp.
bool readPlainPng(const unsigned char* data, size_t size, int width, int height, int channels,
                  png_bytep* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    int wanted = channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    if (w != static_cast<png_uint_32>(width) || h != static_cast<png_uint_32>(height) || depth != 8 ||
        colour != wanted || png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// libjpeg's errors end the decode without a word, as for PNG. So do its warnings (a file cut short,
// damaged data), after which it would go on: such a file is left to the usual decode.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
[[noreturn]] void jpegFailQuietly(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
void jpegMessage(j_common_ptr info, int level) {
    if (level < 0) jpegFailQuietly(info);
}

// The RGB rows of a 3-component (YCbCr or RGB) JPEG of width x height, decoded with libjpeg's
// defaults as SDL_image does. False when libjpeg fails or the file is not of that kind.
bool readPlainJpeg(const unsigned char* data, size_t size, int width, int height, unsigned char* pixels) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailQuietly;
    errors.manager.emit_message = jpegMessage;
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 3 ||
        (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width != static_cast<JDIMENSION>(width) ||
        info.output_height != static_cast<JDIMENSION>(height) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

ImagePreloader::ImagePreloader(int workers) : workerCount_(std::max(1, workers)) {}

ImagePreloader::~ImagePreloader() {
    stopWorkers();
}

int ImagePreloader::defaultWorkers() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 2), 1, 4);
}

ImagePreloader::Pixels ImagePreloader::decodeFile(const std::string& fullPath) {
    Pixels out;
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    ImageHeader header;
    if (bytes.size() < 29 || !readImageHeader(bytes.data(), bytes.size(), header)) return out;
    const Image::Limits limits = Image::getLimits();
    if (header.width <= 0 || header.height <= 0 || header.width > limits.maxSide ||
        header.height > limits.maxSide || header.width * header.height > limits.maxPixels)
        return out;
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    if (std::strcmp(header.format, "JPEG") == 0) {
        // The usual decode takes a JPEG only under a JPEG name or one that names no format.
        const Image::Format named = Image::formatForName(fullPath);
        if (named != Image::Format::JPG && named != Image::Format::UNKNOWN) return out;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
        if (!readPlainJpeg(bytes.data(), bytes.size(), width, height, pixels.data())) return out;
        out.data = std::move(pixels);
        out.width = width;
        out.height = height;
        return out;
    }
    if (std::strcmp(header.format, "PNG") != 0) return out;
    // The IHDR fields after the size: bit depth, colour type.
    const unsigned char depth = bytes[24], colour = bytes[25];
    if (depth != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA)) return out;
    const int channels = colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
    const size_t stride = static_cast<size_t>(width) * channels;
    std::vector<unsigned char> pixels(stride * height);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = pixels.data() + stride * y;
    if (!readPlainPng(bytes.data(), bytes.size(), width, height, channels, rows.data())) return out;
    if (channels == 4) Image::premultiplyPixels(pixels.data(), pixels.size());
    out.data = std::move(pixels);
    out.width = width;
    out.height = height;
    out.hasAlpha = channels == 4;
    return out;
}

void ImagePreloader::add(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Job& job : jobs_)
        if (job.path == fullPath) return;
    jobs_.emplace_back();
    jobs_.back().path = fullPath;
    if (workers_.empty())
        for (int i = 0; i < workerCount_; ++i) workers_.emplace_back(&ImagePreloader::work, this);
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
        changed_.notify_all();
    }
}

}  // namespace eng
