/*
 * Alters bundles whose name contains the mark; for others the result stays empty with Encrypted
 * false, and the caller keeps its plain data.
 */
#include "pack/BundleEncryption.h"

#include "platform/packages/BundleScramble.h"

namespace Kiln::Pack {
namespace {

bool IsAudioBundle(const EncryptFileInfo& fileInfo) {
    return fileInfo.BundleName.find(BundleScramble::kNameMark) != std::string_view::npos;
}

}  // namespace

EncryptResult FileStreamEncryption::Encrypt(const EncryptFileInfo& fileInfo) {
    if (!IsAudioBundle(fileInfo)) {
        return {};
    }
    std::string scrambled(fileInfo.Data);
    // XOR with the same key undoes itself, so the size is unchanged and a second pass restores the
    // data.
    for (char& byte : scrambled) {
        byte = static_cast<char>(byte ^ BundleScramble::kKey);
    }
    return {true, std::move(scrambled)};
}

EncryptResult FileOffsetEncryption::Encrypt(const EncryptFileInfo& fileInfo) {
    if (!IsAudioBundle(fileInfo)) {
        return {};
    }
    return {true, std::string(BundleScramble::kOffset, '\0').append(fileInfo.Data)};
}

}  // namespace Kiln::Pack
