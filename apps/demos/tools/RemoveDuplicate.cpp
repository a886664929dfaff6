/*
 * Walks the code points of textAsset1 once and leaves the reduced text in goalText and in the log.
 */
#include "demos/tools/RemoveDuplicate.h"

#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/base/Strings.h"

namespace KilnDemos {

void RemoveDuplicate::GenerateNewWord() {
    if (!textAsset1) return Log::Error("RemoveDuplicate has no text file assigned.");
    std::unordered_set<char32_t> seen;
    std::u32string kept;
    for (const char32_t character : Utf::ToCodePoints(textAsset1->Text())) {
        // insert() reports true only for a first occurrence, so "abca" gives "abc".
        if (seen.insert(character).second) kept += character;
    }
    goalText = Utf::FromCodePoints(kept);
    Log::Info(goalText);
}

}  // namespace KilnDemos
