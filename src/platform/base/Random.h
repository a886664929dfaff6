#pragma once

#include <cstdint>
#include <string>

/// All chance. Any thread; one seed gives one sequence.
namespace Kiln::Random {

void Seed(std::uint64_t seed);
std::uint64_t Bits();

/// From `least` up to but not including `limit`; `least` when that range is empty.
int Range(int least, int limit);
float Range(float least, float limit);

/// From 0 up to but not including 1.
double Unit();

/// A random GUID in lower case, as 8-4-4-4-12 hexadecimal digits, or as 32 without the hyphens.
std::string Guid();
std::string GuidDigits();

/// For keys: from OpenSSL, whatever the seed.
std::string SecureBytes(std::size_t count);

}  // namespace Kiln::Random
