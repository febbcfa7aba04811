#pragma once
// How the account file's JSON values become fields. The file is outside input (a player can edit
// it), so nothing here throws: a value of the wrong kind is refused and the caller keeps its default.
//
//   accountInt        a value as a 32-bit integer
//   accountText       a value as a text
//   readIntMember     one integer key of an object, logged when it is not a number
//   forEachIntMember  every member of an object that holds a number

#include <functional>
#include <string>

#include <json/value.h>

namespace oak {

// Null gives 0, booleans 0 or 1, reals are truncated towards zero, and numbers beyond the 32-bit
// range are clamped to it. False (out = 0) for texts, arrays and objects.
bool accountInt(const Json::Value& value, int& out);

// Texts as they are; numbers and booleans as the JSON library writes them; null gives "". False
// (out empty) for arrays and objects.
bool accountText(const Json::Value& value, std::string& out);

// The integer of `key` in `object` (0 when missing). A value that is not a number is logged as
// "ACCOUNT: <file>: "<key>" is not a number" and gives 0. `object` must be an object.
int readIntMember(const Json::Value& object, const char* key, const char* file);

// Calls fn(name, number) for each member of `map` (the value of `key`) in key order when it is an
// object; members that are not numbers are logged and skipped. Null holds no members; a value of
// another kind is logged and holds none either.
void forEachIntMember(const Json::Value& map, const char* key, const char* file,
                      const std::function<void(const std::string&, int)>& fn);

}  // namespace oak
