#pragma once

#include <string>
#include <string_view>

namespace Kiln::Pack {

struct EncryptFileInfo {
    std::string_view BundleName;
    /// The plain bundle.
    std::string_view Data;
};

struct EncryptResult {
    bool Encrypted = false;
    std::string EncryptedData{};
};

/// XORs every byte of an audio bundle with the key byte. The packages are built with this one.
struct FileStreamEncryption {
    static EncryptResult Encrypt(const EncryptFileInfo& fileInfo);
};

/// Puts a fixed number of zero bytes before an audio bundle.
struct FileOffsetEncryption {
    static EncryptResult Encrypt(const EncryptFileInfo& fileInfo);
};

}  // namespace Kiln::Pack
