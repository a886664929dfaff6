#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/model/gltf/GltfFile.h"

namespace Kiln::Gltf {

/// What a part of a description holds. Each value counts once, in the part where it lies.
struct Tally {
    std::size_t numbers = 0;
    std::size_t literals = 0;  ///< true, false and null.
    std::size_t texts = 0;
    std::size_t textBytes = 0;   ///< Of the texts and of the members' names.
    std::size_t containers = 0;  ///< Objects and lists.
    std::size_t members = 0;
    std::size_t items = 0;     ///< Of a list of the description, or sparse accessors.
    std::size_t widening = 0;  ///< Bytes that the numbers gain in the text written for the parser.
    std::size_t records = 0;   ///< Bytes of the parser's records, and of their entries, of the values.
};

/// What a description holds, counted in one pass over its text before any tree is built of it.
struct Census {
    Tally outside;  ///< What lies in none of the parts below.
    /// In `extras` and `extensions`, except a scene's extras, whose animator is read.
    Tally extras;
    /// In the `sparse` members of accessors.
    Tally sparse;
    /// In the items of the description's own lists, such as "accessors", by the list's name.
    std::map<std::string, Tally, std::less<>> lists;
};

/// Counts the description. Refuses text that is no JSON object, that nests deeper than 64 levels, or that has a list
/// or object of more than 65,536 items, as these would be costly before the census could be asked.
Census TakeCensus(std::string_view description);

/// Charges the description's trees to `budget`, from what each of its values and items costs them, before they are
/// built. When they do not fit, the complaint names the part that costs the most.
void ChargeDescription(const Census& census, MemoryBudget& budget);

}  // namespace Kiln::Gltf
