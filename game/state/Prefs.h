#pragma once
// The game's view of the key-value store: every read names its default, and a run
// without a store (a bare test loop) reads defaults and drops writes instead of failing.
#include <string>
#include <string_view>

namespace stunts::Prefs {

int getInt(std::string_view key, int def);
float getFloat(std::string_view key, float def);
std::string getString(std::string_view key, std::string_view def);
bool hasKey(std::string_view key);
void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);

// Read, add, write: the statistics and the balances.
void addInt(std::string_view key, int delta);
void addFloat(std::string_view key, float delta);

}  // namespace stunts::Prefs
