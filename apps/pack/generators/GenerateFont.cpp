/*
 * Cuts an installed font down to the characters that are asked for and emits the result as an
 * asset. GenerateFont collects the characters in one set from ranges, legacy character sets and
 * the texts in folders, then hands the set to Cut, which runs HarfBuzz's subsetter. The helpers
 * throw std::invalid_argument, which GenerateFont turns into an error at the Font element.
 */
#include "pack/Generators.h"
#include "pack/Job.h"

#include <fmt/format.h>
#include <hb-subset.h>
#include <iconv.h>
#include <utf8cpp/utf8.h>

#include <cstdio>
#include <memory>
#include <set>

namespace Kiln::Pack {
namespace {

constexpr const char* kSystemFonts = "/usr/share/fonts";
constexpr char32_t kLastCharacter = 0x10ffff;

using Characters = std::set<char32_t>;

// The deleter is part of the type, and unique_ptr does not call it for a null pointer.
template <auto Free, class T>
auto Own(T* pointer) {
    return std::unique_ptr<T, decltype(Free)>(pointer, Free);
}

void AddRange(const std::string& range, Characters& characters) {
    unsigned first = 0;
    unsigned last = 0;
    // The numbers are hexadecimal: "20-7e" reads two, while "e9" reads one and stands for just
    // that character. The upper bound tested below also keeps the loop from wrapping.
    const int read = std::sscanf(range.c_str(), "%x-%x", &first, &last);
    last = read == 1 ? first : last;
    if (read < 1 || last < first || last > kLastCharacter) {
        throw std::invalid_argument(fmt::format("\"{}\" is not a range of characters", range));
    }
    for (char32_t character = first; character <= last; ++character) {
        characters.insert(character);
    }
}

/// Adds what the two-byte codes of a legacy character set stand for.
void AddCharset(const std::string& name, Characters& characters) {
    const iconv_t opened = iconv_open("WCHAR_T", name.c_str());
    // iconv_open fails with -1 and not with null, so this test has to come before Own, which would
    // otherwise close an invalid handle.
    if (reinterpret_cast<std::intptr_t>(opened) == -1) {
        throw std::invalid_argument(fmt::format("unknown character set \"{}\"", name));
    }
    const auto converter = Own<iconv_close>(opened);
    for (unsigned code = 0x8140; code < 0xff00; ++code) {
        char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code)};
        char32_t character = 0;
        char* in = bytes;
        char* out = reinterpret_cast<char*>(&character);
        std::size_t inLeft = sizeof bytes;
        std::size_t outLeft = sizeof character;
        // There is room for a single character. A pair of bytes that stands for two characters, or
        // for none, makes iconv return -1 and is passed over.
        if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) == 0) {
            characters.insert(character);
        }
    }
}

void AddUsedIn(const fs::path& folder, Characters& characters) {
    for (const fs::path& file : ListFiles(folder)) {
        const std::string text = ReadFile(file);
        // A file counts only up to its first byte that is not valid UTF-8, which is what permits
        // the unchecked reading below.
        const auto end = utf8::find_invalid(text.begin(), text.end());
        for (auto next = text.begin(); next != end;) {
            characters.insert(utf8::unchecked::next(next));
        }
    }
}

std::string Cut(const fs::path& file, unsigned faceIndex, const Characters& characters, bool isEmoji) {
    const auto blob = Own<hb_blob_destroy>(hb_blob_create_from_file(file.c_str()));
    const auto face = Own<hb_face_destroy>(hb_face_create(blob.get(), faceIndex));
    const auto input = Own<hb_subset_input_destroy>(hb_subset_input_create_or_fail());
    for (const char32_t character : characters) {
        hb_set_add(hb_subset_input_unicode_set(input.get()), character);
    }
    // Regional and vertical variants would double the glyphs, and so would the composed emoji.
    hb_set_t* features = hb_subset_input_set(input.get(), HB_SUBSET_SETS_LAYOUT_FEATURE_TAG);
    hb_set_clear(features);
    for (const char* tag : {"kern", "liga", "ccmp", "mark", "mkmk"}) {
        if (!isEmoji) hb_set_add(features, hb_tag_from_string(tag, -1));
    }
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    const auto subset = Own<hb_face_destroy>(hb_subset_or_fail(face.get(), input.get()));
    // HarfBuzz answers an unreadable file with an empty face and not with null, so the glyph count
    // of the source face is tested too.
    if (!subset || hb_face_get_glyph_count(face.get()) == 0) {
        throw std::invalid_argument(file.string() + " cannot be cut");
    }
    const auto result = Own<hb_blob_destroy>(hb_face_reference_blob(subset.get()));
    unsigned size = 0;
    const char* bytes = hb_blob_get_data(result.get(), &size);
    // The bytes belong to the blob, so they are copied out before it is destroyed.
    return {bytes, size};
}

}  // namespace

void GenerateFont(Job& job) {
    const pugi::xml_document document = job.ReadXml();
    const pugi::xml_node font = document.document_element();
    ExpectElement(font, "Font", "file face ranges charsets usedIn emoji");
    const fs::path file = fs::path(kSystemFonts) / RequiredText(font, "file");
    try {
        if (!fs::exists(file)) {
            throw std::invalid_argument(file.string() + " is not installed");
        }
        Characters characters;
        for (const std::string& range : Split(font.attribute("ranges").value())) {
            AddRange(range, characters);
        }
        for (const std::string& charset : Split(font.attribute("charsets").value())) {
            AddCharset(charset, characters);
        }
        for (const std::string& folder : Split(font.attribute("usedIn").value())) {
            AddUsedIn(job.ContentFolder().parent_path() / folder, characters);
        }
        const unsigned face = font.attribute("face").as_uint();
        const bool isEmoji = font.attribute("emoji").as_bool();
        // This text spells out what Cut is given: the kind, the font's path, size and face, and
        // the characters. The set is sorted and free of duplicates, so the same ranges in another
        // order give the same text.
        std::string inputs = fmt::format("font {} {} {} {} ", isEmoji, file.string(), fs::file_size(file), face);
        utf8::unchecked::utf32to8(characters.begin(), characters.end(), std::back_inserter(inputs));
        job.Emit({job.AddressOf(job.Name()), isEmoji ? "emoji" : "font", ".otf",
                  job.Cached(inputs, [&] { return Cut(file, face, characters, isEmoji); })});
    } catch (const std::invalid_argument& error) {
        throw SourceError(PlaceOf(font), error.what());
    }
}

}  // namespace Kiln::Pack
