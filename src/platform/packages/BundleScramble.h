#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// What the content build and the decryption services must agree on. Scrambling only keeps audio from being opened by
/// accident: none of this is a secret.
namespace Kiln::BundleScramble {

/// Bundles whose names contain this are stored scrambled.
inline constexpr std::string_view kNameMark = "_gameres_audio";
/// The stream form: every byte is XORed with this.
inline constexpr std::uint8_t kKey = 0x5b;
/// The offset form: this many zero bytes come before the plain bundle.
inline constexpr std::size_t kOffset = 32;

}  // namespace Kiln::BundleScramble
