/*
 * Sends failed checks to one process-wide handler, held in an atomic so that it can be swapped
 * while other threads report.
 */
#include "engine/base/Assert.h"

#include <atomic>
#include <cstdlib>

#include "engine/base/Log.h"

namespace eng {

namespace {

void defaultHandler(const char* expression, const char* message, const char* file, const char* function,
                    int line) {
    logAssertion(file, function, line);
    log("assertion failed: %s%s%s", expression, message && *message ? ": " : "", message ? message : "");
    std::abort();
}

std::atomic<AssertHandler> currentHandler{&defaultHandler};

}  // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
    // Null is mapped to the default here, so assertFailed can call whatever it loads without a
    // null test.
    AssertHandler previous = currentHandler.exchange(handler ? handler : &defaultHandler);
    // The default is reported as null, which restores it when passed back in.
    return previous == &defaultHandler ? nullptr : previous;
}

void assertFailed(const char* expression, const char* message, const char* file, const char* function,
                  int line) {
    currentHandler.load()(expression, message, file, function, line);
}

}  // namespace eng
