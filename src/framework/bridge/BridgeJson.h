#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/base/Json.h"

/// Reading the host's texts. Keys match exactly, and a null member counts as missing. Failures throw `JsonError`.
namespace KavriFramework::BridgeJson {

Kiln::Json ParseObject(std::string_view text);

/// Null when missing, or when `object` is none.
const Kiln::Json* Find(const Kiln::Json& object, const char* key);
const Kiln::Json& Require(const Kiln::Json& object, const char* key);

/// A text without its quotes; anything else as JSON.
std::string ToText(const Kiln::Json& value);

/// Empty when missing.
std::string MemberText(const Kiln::Json& object, const char* key);

/// Hosts send "data" as an object or as a text that holds one.
Kiln::Json ToObject(const Kiln::Json& value);

/// Whether an id names a request that waits for its reply.
using IsAwaited = Kiln::FunctionRef<bool(std::string_view id)>;

/// The texts given to "callbackId" in a reply that cannot be parsed whole, for a reply that must still answer the
/// request it names: a search of the text, not a parse, so a member of a nested object counts too, and `isAwaited`
/// decides, as each is found, which is real. Only plain texts of up to `kLongestCallbackId` bytes in UTF-8 are taken,
/// and of them those that `isAwaited` takes, each once, in the order in which they first appear. Nothing is kept of
/// the others, so the search holds no more than the ids that it gives, however many the text holds. Linear in the
/// text, whatever it holds: each member is read from a bounded stretch after its key.
inline constexpr std::size_t kLongestCallbackId = 64;
std::vector<std::string> FindCallbackIds(std::string_view text, IsAwaited isAwaited);
/// The same in UTF-16 text where it lies, for a binding whose texts come so: an id is converted only to be asked
/// about, and without allocating when it is plain ASCII, as ids are.
std::vector<std::string> FindCallbackIds(std::u16string_view text, IsAwaited isAwaited);

}  // namespace KavriFramework::BridgeJson
