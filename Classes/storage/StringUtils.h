#pragma once
// Text helpers shared by the whole game.
//
//   quorvane_split     split on a delimiter, keeping empty pieces
//   string_replace     replace every occurrence of a pattern, in place
//   converIntToString  an int as a text that lives until the end of the frame

#include <string>
#include <vector>

// Splits `text` on `delimiter` (one or more characters). Empty pieces are kept ("a;;b" -> a, "", b;
// ";a" -> "", a), an empty text gives one empty piece and a trailing delimiter adds none ("a;b;" ->
// a, b). An empty delimiter gives the whole text as one piece.
std::vector<std::string> quorvane_split(const std::string& text, const std::string& delimiter);

// Replaces every occurrence of `pattern` in `text`, left to right; the search resumes after each
// inserted replacement, so a replacement containing the pattern is not replaced again. An empty
// pattern leaves the text unchanged.
void string_replace(std::string& text, const std::string& pattern, const std::string& replacement);

// The number formatted with "%d" into an autoreleased engine string. The pointer stays valid until the
// autorelease pool is drained at the end of the current frame: copy it to keep it longer.
const char* converIntToString(int value);
