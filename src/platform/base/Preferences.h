#pragma once

#include <string>

/// A small key-value store in the persistent folder. Main thread only. Changes reach the disk with `Save`, on going
/// to the background and at shutdown. A damaged file gives one error line and an empty store.
namespace Kiln::Preferences {

bool HasKey(const std::string& key);
std::string GetString(const std::string& key, const std::string& fallback = {});
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
void SetString(const std::string& key, const std::string& value);
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void DeleteKey(const std::string& key);
void DeleteAll();

/// False, with an error line, when the file could not be written.
bool Save();

}  // namespace Kiln::Preferences
