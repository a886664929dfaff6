#pragma once

#include "lobby/Namespaces.h"
#include "platform/packages/Bundle.h"
#include "platform/packages/BundleScramble.h"

namespace AssetsLobbyCoreApp {

/// Reads a stream-scrambled bundle as its plain bytes.
class BundleStream final : public FileStream {
public:
    static constexpr std::uint8_t KEY = BundleScramble::kKey;

    using FileStream::FileStream;

    std::size_t Read(std::span<char> buffer) override;
};

/// Opens bundles whose every byte is scrambled.
class FileStreamDecryption final : public DecryptionServices {
public:
    static constexpr std::size_t GetManagedReadBufferSize() { return 1024; }

    std::shared_ptr<Bundle> LoadBundle(const DecryptFileInfo& fileInfo) const override;
};

/// Opens bundles that are stored behind a run of zero bytes.
class FileOffsetDecryption final : public DecryptionServices {
public:
    static constexpr std::size_t GetFileOffset() { return BundleScramble::kOffset; }

    std::shared_ptr<Bundle> LoadBundle(const DecryptFileInfo& fileInfo) const override;
};

}  // namespace AssetsLobbyCoreApp
