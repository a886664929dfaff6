/*
 * Turns a Sounds document into encoded sound assets. Each Sound element becomes a Score with one
 * Voice for each child, and the synthesised and encoded result is cached under the score's
 * description. Sounds are built in parallel, then emitted one after another in document order.
 */
#include "pack/Generators.h"
#include "pack/Job.h"
#include "pack/Synthesiser.h"

namespace Kiln::Pack {
namespace {

constexpr double kLongestWavSeconds = 2;

Voice ReadVoice(pugi::xml_node element, double tempo) {
    ExpectElement(element, "Voice", "wave gain attack release repeat");
    Voice voice;
    voice.wave = element.attribute("wave").as_string(voice.wave.c_str());
    voice.gain = NumberOf(element, "gain", voice.gain);
    // Attack and release keep the values that Voice starts with unless the attribute is there, so
    // the fallback 0 is never used.
    if (element.attribute("attack")) {
        voice.attack = NumberOf(element, "attack", 0);
    }
    if (element.attribute("release")) {
        voice.release = NumberOf(element, "release", 0);
    }
    try {
        // The round is compared with an unrounded number: a repeat of 2.5 plays three rounds, and
        // 0 leaves the voice without notes.
        for (int round = 0; round < NumberOf(element, "repeat", 1); ++round) {
            for (const pugi::xml_node text : element.children()) {
                voice.Append(text.value(), tempo);
            }
        }
    } catch (const std::invalid_argument& error) {
        throw SourceError(PlaceOf(element), error.what());
    }
    return voice;
}

Asset BuildSound(const Job& job, pugi::xml_node element) {
    ExpectElement(element, "Sound", "id tempo echo loop format");
    Score score{.echo = NumberOf(element, "echo", 0), .loop = element.attribute("loop").as_bool()};
    for (const pugi::xml_node voice : element.children()) {
        score.voices.push_back(ReadVoice(voice, NumberOf(element, "tempo", 60)));
    }
    // The default depends on the length, so all voices must be in the score by now. Exactly 2
    // seconds still gives wav, 2.1 gives ogg.
    const std::string format =
        element.attribute("format").as_string(score.Length() > kLongestWavSeconds ? "ogg" : "wav");
    try {
        // The cache key begins with the format, because one score has different bytes as ogg and
        // as wav.
        return {.address = job.AddressOf(RequiredText(element, "id")),
                .kind = "sound",
                .extension = "." + format,
                .bytes = job.Cached(format + score.Describe(), [&] { return EncodeSound(Synthesise(score), format); }),
                .place = PlaceOf(element)};
    } catch (const std::invalid_argument& error) {
        throw SourceError(PlaceOf(element), error.what());
    }
}

}  // namespace

void GenerateSounds(Job& job) {
    const pugi::xml_document document = job.ReadXml();
    const pugi::xml_node root = document.document_element();
    ExpectElement(root, "Sounds", "");
    const std::vector<pugi::xml_node> elements(root.begin(), root.end());
    std::vector<Asset> sounds(elements.size());
    // Each call writes only the slot of its own index, so the order in which calls finish does not
    // matter.
    ForEachInParallel(elements.size(), [&](std::size_t index) { sounds[index] = BuildSound(job, elements[index]); });
    for (Asset& sound : sounds) {
        job.Emit(std::move(sound));
    }
}

}  // namespace Kiln::Pack
