/*
 * Draws numbers from one shared 64-bit Mersenne Twister behind a mutex, and secure bytes from
 * OpenSSL. The engine begins with a secure random seed until Seed replaces it. Ranges, units and
 * GUIDs are derived from Bits, so a fixed seed repeats them if the calls come in the same order.
 */
#include "platform/base/Random.h"

#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/rand.h>

#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

std::uint64_t FreshSeed() {
    std::uint64_t seed = 0;
    std::memcpy(&seed, Random::SecureBytes(sizeof seed).data(), sizeof seed);
    return seed;
}

struct Generator {
    std::mutex mutex;
    std::mt19937_64 engine{FreshSeed()};
};
PerModule<Generator> generator;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    const std::scoped_lock lock(generator->mutex);
    generator->engine.seed(seed);
}

std::uint64_t Random::Bits() {
    const std::scoped_lock lock(generator->mutex);
    return generator->engine();
}

int Random::Range(int least, int limit) {
    if (limit <= least) return least;
    // Widened first, since the distance may not fit an int: from -2147483648 to 2147483647 it is
    // 4294967295.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(limit) - least);
    return static_cast<int>(least + static_cast<std::int64_t>(Bits() % span));
}

float Random::Range(float least, float limit) {
    // The shift keeps 24 bits, as many as a float holds exactly, so the factor stays below 1.
    return limit <= least ? least : least + (limit - least) * static_cast<float>(Bits() >> 40) * 0x1p-24F;
}

double Random::Unit() {
    return static_cast<double>(Bits() >> 11) * 0x1p-53;
}

std::string Random::GuidDigits() {
    const std::uint64_t withVersion = (Bits() & ~0xF000ULL) | 0x4000ULL;
    // The top two bits become 10, so the seventeenth digit is 8, 9, a or b.
    const std::uint64_t withVariant = (Bits() >> 2) | (1ULL << 63);
    return fmt::format("{:016x}{:016x}", withVersion, withVariant);
}

std::string Random::Guid() {
    std::string guid = GuidDigits();
    // The places count the hyphens inserted before them.
    for (const std::size_t place : {8, 13, 18, 23}) guid.insert(place, 1, '-');
    return guid;
}

std::string Random::SecureBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("no secure random source");
    }
    return bytes;
}

}  // namespace Kiln
