#pragma once
// The key-value store as the front end uses it: reads fall back to their default and
// writes are dropped (with a log line) when no store is open, as in bare unit tests.
#include <string>
#include <string_view>

namespace MenuStore {

int getInt(std::string_view key, int def);
float getFloat(std::string_view key, float def);
std::string getString(std::string_view key, std::string_view def);
bool hasKey(std::string_view key);
void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);

}  // namespace MenuStore
