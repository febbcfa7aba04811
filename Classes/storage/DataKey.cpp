/*
 * Returns the key text from DataKeyValue.h; a length other than 27 stops the build.
 */
#include "storage/DataKey.h"

#include "DataKeyValue.h"

namespace oak {

static_assert(sizeof(GLYPHFALL_DATA_KEY_VALUE) == kDataKeyLength + 1, "the data key has 27 characters");

const char* dataKey() {
    return GLYPHFALL_DATA_KEY_VALUE;
}

}  // namespace oak
