#include "lobby/patch/BundleStream.h"

namespace AssetsLobbyCoreApp {

std::size_t BundleStream::Read(std::span<char> buffer) {
    const std::size_t count = FileStream::Read(buffer);
    for (char& byte : buffer.first(count)) byte = static_cast<char>(byte ^ KEY);
    return count;
}

std::shared_ptr<Bundle> FileStreamDecryption::LoadBundle(const DecryptFileInfo& fileInfo) const {
    BundleStream stream(fileInfo);
    return Bundle::LoadFromStream(stream, fileInfo.ContentCrc, GetManagedReadBufferSize());
}

std::shared_ptr<Bundle> FileOffsetDecryption::LoadBundle(const DecryptFileInfo& fileInfo) const {
    return Bundle::LoadFromFile(fileInfo, GetFileOffset());
}

}  // namespace AssetsLobbyCoreApp
