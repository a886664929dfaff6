#pragma once

#include <string>
#include <string_view>

/// The encoded, hashed and enciphered forms that are stored in files or sent to peers. Any thread.
/// Bytes travel as strings too. Empty input gives an empty result.
namespace KavriFramework::EncryptTool {

inline constexpr int AES_KEY_LENGTH = 16;

/// Every invalid sequence becomes U+FFFD.
std::string GetUtf8String(std::string_view byteArray);

/// The URL-safe form uses "-" and "_", and has no padding.
std::string GetBase64Encode(std::string_view str, bool isUrlSafe = false);

/// Both take either alphabet, padded or not, skip white space, and throw std::invalid_argument on anything else.
std::string GetBase64Decode(std::string_view str);
/// The bytes as they are, where the other repairs invalid UTF-8.
std::string GetBase64DecodeByteArray(std::string_view str);

/// The save manifest's short digest: every non-ASCII UTF-16 unit is hashed as "?", and the digest's bytes are written
/// without leading zeros.
std::string GetMd5(std::string_view str);

/// The ordinary digest: 32 lower-case digits.
std::string GetMd5Encrypt(std::string_view str);

/// Base64 of AES-ECB with PKCS#7 padding, under a key of 16, 24 or 32 bytes. On failure: an error line and "".
std::string GetAesEncrypt(std::string_view toEncrypt, std::string_view key, bool isAddKeyInEncryptFirst = true);
/// Deciphers a text whose first `keyCount` bytes are its own key. On failure: an error line and "".
std::string GetAesDecryptBySelf(std::string_view toDecrypt, int keyCount);

/// The self-keyed form of save and cache files. The key travels with the text, so this deters casual editing and keeps
/// no secret.
std::string GetAesEncryptAuto(std::string_view toEncrypt);
std::string GetAesDecryptAuto(std::string_view toDecrypt);

/// RC4 as upper-case hexadecimal. An empty key leaves the text as it is; text that is not such hexadecimal deciphers
/// to "".
std::string GetRC4Encrypt(std::string_view str, std::string_view key);
std::string GetRC4Decrypt(std::string_view str, std::string_view key);
/// Bytes to bytes, in either direction. Empty when `pass` is empty.
std::string GetRC4EncryptBytes(std::string_view data, std::string_view pass);

}  // namespace KavriFramework::EncryptTool
