/*
 * Turns a key's text into the hash by which `IndexedMap` finds its members. The first call of
 * `HashKeyText` draws a random 128-bit key, which later calls share. Each call starts a new
 * `SipHash` from that key, since `Of` uses up the state, feeds it the text eight bytes at a time
 * and folds the four state words into one. Hashes differ from one process to the next, so they
 * must not be stored or sent.
 */
#include "platform/base/IndexedMap.h"

#include <array>
#include <cstring>
#include <random>

#include <openssl/rand.h>

namespace Kiln {
namespace {

using HashKey = std::array<std::uint64_t, 2>;

/// Drawn once and never changed: an index built under one key is searched under the same key.
HashKey DrawHashKey() {
    HashKey key{};
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), sizeof key) != 1) {
        std::random_device device;
        // The device gives 32 bits a draw, so each word takes two.
        for (std::uint64_t& word : key) word = (std::uint64_t{device()} << 32) ^ device();
    }
    return key;
}

constexpr std::uint64_t RotateLeft(std::uint64_t word, int bits) {
    return (word << bits) | (word >> (64 - bits));
}

/// SipHash-1-3: one compression round for each word and three to finish, enough against chosen collisions.
class SipHash {
public:
    explicit SipHash(const HashKey& key)
        : v0(key[0] ^ 0x736f6d6570736575ULL),
          v1(key[1] ^ 0x646f72616e646f6dULL),
          v2(key[0] ^ 0x6c7967656e657261ULL),
          v3(key[1] ^ 0x7465646279746573ULL) {}

    std::uint64_t Of(std::string_view text) {
        const char* next = text.data();
        for (std::size_t left = text.size(); left >= 8; left -= 8, next += 8) {
            std::uint64_t word = 0;
            // Copied rather than read through a cast pointer, as the text may start at any
            // address.
            std::memcpy(&word, next, sizeof word);
            Absorb(word);
        }
        // The length, modulo 256, fills the top byte, and the zero to seven bytes left over go
        // below it: "abc" gives 0x0300000000636261.
        std::uint64_t last = std::uint64_t{text.size()} << 56;
        const std::size_t tail = text.size() % 8;
        for (std::size_t at = 0; at < tail; ++at) {
            last |= std::uint64_t{static_cast<unsigned char>(next[at])} << (8 * at);
        }
        Absorb(last);
        v2 ^= 0xff;
        for (int round = 0; round < 3; ++round) Round();
        return v0 ^ v1 ^ v2 ^ v3;
    }

private:
    void Absorb(std::uint64_t word) {
        v3 ^= word;
        Round();
        v0 ^= word;
    }

    void Round() {
        v0 += v1;
        v1 = RotateLeft(v1, 13);
        v1 ^= v0;
        v0 = RotateLeft(v0, 32);
        v2 += v3;
        v3 = RotateLeft(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = RotateLeft(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = RotateLeft(v1, 17);
        v1 ^= v2;
        v2 = RotateLeft(v2, 32);
    }

    std::uint64_t v0, v1, v2, v3;
};

}  // namespace

std::size_t HashKeyText(std::string_view text) noexcept {
    static const HashKey key = DrawHashKey();
    return static_cast<std::size_t>(SipHash(key).Of(text));
}

}  // namespace Kiln
