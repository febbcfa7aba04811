/*
 * Converts whole seconds and the remainder separately: 1500000 microseconds give 1 + 0.5.
 */
#include "storage/TimeUtils.h"

#include <cstdint>

#include "engine/base/base.h"

double secondNow() {
    const int64_t micros = eng::Clock::get()->nowMicros();
    return double(micros / 1000000) + double(micros % 1000000) / 1000000.0;
}
