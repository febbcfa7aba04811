// Preloaded into the launcher by bench/startup.py: prints the monotonic time at which the first
// frame's pixels are back from the GL (glReadPixels, which the headless screenshot calls right
// after the frame, returns), before the screenshot is encoded.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

typedef void (*ReadPixels)(int, int, int, int, unsigned, unsigned, void*);

void glReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
    static ReadPixels real;
    // The game library is opened locally by the JVM, so its GL library is not in the global scope.
    if (!real) real = (ReadPixels)dlsym(dlopen("libGLESv2.so.2", RTLD_LAZY | RTLD_NOLOAD), "glReadPixels");
    real(x, y, width, height, format, type, pixels);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(stderr, "PROBE: pixels read back at %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
}
