/*
 * Converts loosely typed JSON to ints and texts by looking at a value's type before asking the
 * library for it, since a wrong request would throw. Both member readers go through accountInt and
 * add the logging, so a change to the number rules there reaches them too.
 */
#include "services/ZEBAccountJson.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"

namespace oak {

namespace {

int clampReal(double real) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    // Otherwise -3.7 gives -3 and 1e12 gives INT_MAX.
    if (std::isnan(real)) return 0;
    if (real >= double(INT_MAX)) return INT_MAX;
    if (real <= double(INT_MIN)) return INT_MIN;
    return int(real);
}

}  // namespace

bool accountInt(const Json::Value& value, int& out) {
    out = 0;
    switch (value.type()) {
        case Json::nullValue:
            return true;
        case Json::booleanValue:
            out = value.asBool() ? 1 : 0;
            return true;
        case Json::intValue: {
            // Read as 64 bits because asInt throws outside the int range: 3000000000 becomes
            // 2147483647.
            const Json::Int64 n = value.asInt64();
            out = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : int(n);
            return true;
        }
        case Json::uintValue: {
            const Json::UInt64 n = value.asUInt64();
            out = n > Json::UInt64(INT_MAX) ? INT_MAX : int(n);
            return true;
        }
        case Json::realValue:
            out = clampReal(value.asDouble());
            return true;
        default:
            return false;
    }
}

bool accountText(const Json::Value& value, std::string& out) {
    out.clear();
    // asString throws for these two kinds, so they are refused first.
    if (value.isArray() || value.isObject()) return false;
    out = value.asString();
    return true;
}

int readIntMember(const Json::Value& object, const char* key, const char* file) {
    int n = 0;
    // A missing key reads as null, which accountInt accepts as 0, so it is not logged.
    if (!accountInt(object[key], n)) eng::log("ACCOUNT: %s: \"%s\" is not a number", file, key);
    return n;
}

void forEachIntMember(const Json::Value& map, const char* key, const char* file,
                      const std::function<void(const std::string&, int)>& fn) {
    if (map.isNull()) return;
    if (!map.isObject()) {
        eng::log("ACCOUNT: %s: \"%s\" is not an object", file, key);
        return;
    }
    // A bad member does not end the loop: {"a":1,"b":"x","c":2} calls fn for a and c and logs b.
    for (auto it = map.begin(); it != map.end(); ++it) {
        int n = 0;
        const std::string name = it.name();
        if (accountInt(*it, n))
            fn(name, n);
        else
            eng::log("ACCOUNT: %s: \"%s\" member \"%s\" is not a number", file, key, name.c_str());
    }
}

}  // namespace oak
