/*
 * Turns marked text into one line of glyphs with advances and possible breaks. Shaper walks the
 * text cluster by cluster, picks a face for each, and gathers neighbours with the same face and
 * span into a run. FlushRun shapes a finished run, while characters without a face get their glyph
 * from AddWithoutFont. Both end in Add, which scales ems by the span's size and reads the breaks
 * found beforehand. The glyphs point to faces that the result itself keeps alive.
 */
#include "platform/engine/text/ShapedText.h"

#include <hb.h>
#include <linebreak.h>
#include <utf8cpp/utf8.h>

#include <algorithm>
#include <mutex>

#include "platform/engine/text/Fonts.h"

namespace Kiln {
namespace {

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kFirstPictograph = 0x1F000;
constexpr char32_t kLastPictograph = 0x1FAFF;
/// The line breaker takes this character for the end of its input, and may abort on it.
constexpr char32_t kBreakersEndMark = 0xFFFF;
constexpr float kBareSpaceAdvance = 0.25f;

bool Within(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

bool IsFlagLetter(char32_t c) {
    return Within(c, 0x1F1E6, 0x1F1FF);
}

hb_unicode_general_category_t Category(char32_t c) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
}

bool IsMark(char32_t c) {
    const auto category = Category(c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Line feeds and tabs are control characters and so count as invisible, which is why
// AddWithoutFont tests for them first.
bool IsInvisible(char32_t c) {
    const auto category = Category(c);
    return category == HB_UNICODE_GENERAL_CATEGORY_CONTROL || category == HB_UNICODE_GENERAL_CATEGORY_FORMAT ||
           Within(c, 0xFE00, kEmojiSelector);
}

bool IsSpace(char32_t c) {
    return c == U'\t' || Category(c) == HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR;
}

/// The length of what a reader takes for one character: a letter with its marks, a flag, a joined emoji.
size_t ClusterLength(std::u32string_view text) {
    if (IsInvisible(text[0]) || IsSpace(text[0])) return 1;
    // Flag letters pair up from the left, so four of them make two clusters.
    size_t length = text.size() > 1 && IsFlagLetter(text[0]) && IsFlagLetter(text[1]) ? 2 : 1;
    for (; length < text.size(); ++length) {
        const char32_t c = text[length];
        const bool skinTone = Within(c, 0x1F3FB, 0x1F3FF);
        const bool flagTag = Within(c, 0xE0020, 0xE007F);
        // Only a symbol can be joined on: man, joiner, woman gives 3, while a letter after a
        // joiner starts a new cluster.
        const bool joined = text[length - 1] == kJoiner && Category(c) == HB_UNICODE_GENERAL_CATEGORY_OTHER_SYMBOL;
        if (!IsMark(c) && c != kJoiner && !skinTone && !flagTag && !joined) break;
    }
    return length;
}

bool IsEmoji(std::u32string_view cluster) {
    // A symbol outside the range, such as U+2764, counts as emoji when the selector follows it.
    return Within(cluster[0], kFirstPictograph, kLastPictograph) || cluster.find(kEmojiSelector) != cluster.npos;
}

/// For each character, whether a line may break after it.
std::vector<char> FindBreaks(std::u32string text) {
    // Emoji break like ideographs. libunibreak 1.1 does not know that, and even aborts on a flag.
    std::ranges::replace_if(text, [](char32_t c) { return Within(c, kFirstPictograph, kLastPictograph); }, U'一');
    // Both replacements are one for one and made in a copy, so the breaks keep the indices of the
    // real text.
    std::ranges::replace(text, kBreakersEndMark, U'\uFFFD');

    static std::once_flag started;
    std::call_once(started, init_linebreak);
    std::vector<char> breaks(text.size());
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), "zh", breaks.data());
    return breaks;
}

class Shaper {
public:
    Shaper(MarkedText marked, const TextStyle& style)
        : text(std::move(marked.characters)), breaks(FindBreaks(text)), letterSpacing(style.letterSpacing) {
        result.spans = std::move(marked.spans);
        result.faces = Fonts::SearchOrder(style.font);
        for (const char32_t c : text) {
            // For the characters a, é and b the offsets are 0, 1 and 3.
            byteOf.push_back(result.plain.size());
            utf8::unchecked::append(c, std::back_inserter(result.plain));
        }
    }

    ShapedText Shape() && {
        size_t span = 0;
        for (size_t at = 0; at < text.size();) {
            while (span + 1 < result.spans.size() && result.spans[span + 1].start <= at) ++span;
            const std::u32string_view rest = std::u32string_view(text).substr(at);
            const std::u32string_view cluster = rest.substr(0, ClusterLength(rest));
            const FontFace* face = IsInvisible(cluster[0]) ? nullptr : FaceFor(cluster);
            // A cluster without a face always flushes, which keeps the glyphs in text order. The
            // new run has to be set before AddWithoutFont, because Add takes the span from it.
            if (face != run.face || span != run.span || !face) {
                FlushRun();
                run = {face, span, at, 0};
            }
            if (face) run.length += cluster.size();
            if (!face) AddWithoutFont(at);
            at += cluster.size();
        }
        FlushRun();
        return std::move(result);
    }

private:
    /// Neighbouring characters with one face and one look.
    struct Run {
        const FontFace* face = nullptr;
        size_t span = 0;
        size_t start = 0;
        size_t length = 0;
    };

    const FontFace* FaceFor(std::u32string_view cluster) const {
        const bool emoji = IsEmoji(cluster);
        const FontFace* secondBest = nullptr;
        for (const auto& face : result.faces) {
            // Digits and Latin letters are not taken from a colour font unless the cluster is an
            // emoji. Only the first character is looked up; marks that the face lacks are dropped
            // in FlushRun.
            if (!face->Has(cluster[0]) || (face->IsColoured() && !emoji && cluster[0] < 0x100)) continue;
            // A face of the wanted kind wins even when it comes later; the first of the other kind
            // is the reserve.
            if (face->IsColoured() == emoji) return face.get();
            if (!secondBest) secondBest = face.get();
        }
        return secondBest;
    }

    void FlushRun() {
        if (run.length == 0) return;
        for (const FaceGlyph& shaped : run.face->Shape(text, run.start, run.length)) {
            const bool markWithoutGlyph = shaped.id == 0;
            if (markWithoutGlyph) continue;
            const GlyphKind kind = IsSpace(text[shaped.character]) ? GlyphKind::Space : GlyphKind::Ink;
            ShapedGlyph& glyph = Add(kind, shaped.character, shaped.advance);
            glyph.face = run.face;
            glyph.id = shaped.id;
            glyph.offset = shaped.offset * result.spans[run.span].size;
        }
    }

    // Runs once for a cluster, so an unknown letter with its marks draws one box.
    void AddWithoutFont(size_t at) {
        if (text[at] == U'\n') {
            Add(GlyphKind::LineFeed, at, 0);
        } else if (IsSpace(text[at])) {
            Add(GlyphKind::Space, at, kBareSpaceAdvance);
        } else if (!IsInvisible(text[at])) {
            Add(GlyphKind::Missing, at, kMissingGlyphAdvance);
        }
    }

    ShapedGlyph& Add(GlyphKind kind, size_t character, float ems) {
        ShapedGlyph glyph{.kind = kind, .byte = byteOf[character], .span = run.span};
        // Zero advances, such as those of line feeds, get no letter spacing. Half an em at size 20
        // with a spacing of 2 gives 12.
        glyph.advance = ems * result.spans[run.span].size + (ems > 0 ? letterSpacing : 0);
        // Glyphs shaped from the same character share its byte, and only the first of them starts
        // the cluster.
        glyph.startsCluster = result.glyphs.empty() || result.glyphs.back().byte != glyph.byte;
        // An entry in breaks tells of the place after its character, so the previous one is asked.
        // Forced breaks are left out, since a line feed has its own glyph.
        glyph.mayBreakBefore = glyph.startsCluster && character > 0 && breaks[character - 1] == LINEBREAK_ALLOWBREAK;
        return result.glyphs.emplace_back(glyph);
    }

    // Declared before breaks, which the constructor computes from it.
    std::u32string text;
    std::vector<char> breaks;
    std::vector<size_t> byteOf;
    float letterSpacing;
    Run run;
    ShapedText result;
};

}  // namespace

ShapedText ShapeText(std::string_view utf8, const TextStyle& style) {
    return Shaper(ParseMarkup(utf8, style), style).Shape();
}

}  // namespace Kiln
