/*
 * Turns SVG pictures and sheets into encoded pages of pixels. Reading gives each sprite an SVG
 * document of its own, so that drawing needs nothing more from the sheet. Laying out then fixes
 * the pages and positions from the sizes alone, before anything is drawn. Pages are drawn and
 * encoded in parallel behind the job's cache. A sprite outside the atlas takes the same path, as
 * the sole member of its page.
 */
#include "pack/Pictures.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <set>

#include "platform/engine/render/JpegEncoder.h"

namespace Kiln::Pack {
namespace {

constexpr int kMaxSide = 4096;
constexpr int kAtlasSide = 2048;
/// Each sprite's edge is repeated this far outward, so that filtering never reads a neighbour.
constexpr int kPadding = 2;
constexpr int kJpegQuality = 92;

// Cairo stores colours multiplied by alpha; this divides them back, rounding to the nearest. A
// channel of 64 under an alpha of 128 gives (64 * 255 + 64) / 128 = 128. With no alpha the colour
// is lost, and zero avoids the division.
Picture::Pixel Unpremultiplied(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    const auto channel = [&](int shift) {
        return static_cast<std::uint8_t>(alpha == 0 ? 0 : (((argb >> shift) & 0xff) * 255 + alpha / 2) / alpha);
    };
    return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

bool IsSprite(pugi::xml_node node) {
    return std::string_view(node.name()) == "sprite";
}

/// Drawing skips a missing gradient, filter or shape without a word, so they are looked for here.
void CheckLinks(pugi::xml_node root) {
    // All ids are gathered before any link is checked, because a link may come before its
    // definition.
    std::set<std::string> ids;
    ForEachElement(root, [&](pugi::xml_node element) { ids.insert(element.attribute("id").value()); });
    ForEachElement(root, [&](pugi::xml_node element) {
        for (const pugi::xml_attribute attribute : element.attributes()) {
            const std::string_view value = attribute.value();
            std::string id;
            if (value.starts_with("url(#")) {
                // In "url(#glow)" the bracket is at 9, so 9 - 5 = 4 characters from position 5
                // give "glow".
                id = value.substr(5, value.find(')') - 5);
            } else if (std::string_view(attribute.name()).ends_with("href") && value.starts_with('#')) {
                id = value.substr(1);
            }
            if (!id.empty() && !ids.contains(id)) {
                throw SourceError(PlaceOf(element), fmt::format("no definition has the id \"{}\"", id));
            }
        }
    });
}

// Runs for the sheet first and then for the sprite. An option that is absent falls back on the
// value already in `sprite`, which is how a sheet sets defaults for its sprites.
void ReadOptions(pugi::xml_node element, SpriteSource& sprite) {
    if (const auto size = NumbersOf(element, "size", 2); !size.empty()) {
        sprite.width = static_cast<int>(std::lround(size[0]));
        sprite.height = static_cast<int>(std::lround(size[1]));
    }
    std::ranges::copy(NumbersOf(element, "slice", 4), sprite.slice.begin());
    std::ranges::copy(NumbersOf(element, "pivot", 2), sprite.pivot.begin());
    sprite.pixelsPerUnit = NumberOf(element, "pixelsPerUnit", sprite.pixelsPerUnit);
    sprite.inAtlas = element.attribute("atlas").as_bool(sprite.inAtlas);
    sprite.jpeg = std::string_view(element.attribute("format").as_string(sprite.jpeg ? "jpg" : "png")) == "jpg";
}

/// `element` is a <sprite> of the sheet `root`, or the root of a plain picture.
SpriteSource ReadSprite(pugi::xml_node root, pugi::xml_node element, std::string id) {
    SpriteSource sprite{.id = std::move(id), .place = PlaceOf(element), .svg = {}};
    ReadOptions(root, sprite);
    ReadOptions(element, sprite);
    // These two attributes beat "size", and are read from the element alone: the width of a sheet
    // is not passed on to its sprites.
    sprite.width = element.attribute("width").as_int(sprite.width);
    sprite.height = element.attribute("height").as_int(sprite.height);
    if (std::min(sprite.width, sprite.height) < 1 || std::max(sprite.width, sprite.height) > kMaxSide) {
        throw SourceError(sprite.place, fmt::format("a picture needs a size of 1 to {} pixels a side", kMaxSide));
    }
    // The padding counts too, so the longest side that fits the atlas is 2048 - 4 = 2044 pixels.
    const bool fits = std::max(sprite.width, sprite.height) + 2 * kPadding <= kAtlasSide;
    sprite.inAtlas = sprite.inAtlas && fits && !sprite.jpeg && element != root;

    // Presentation attributes, such as a fill, pass from the sheet and the sprite to what is drawn.
    pugi::xml_document document;
    pugi::xml_node svg = document.append_child("svg");
    // Removing the old attribute first makes the last value win. The order below relies on it: the
    // sheet or the sprite may replace the default viewBox, the sprite beats the sheet, and the
    // pixel size set at the end beats both.
    const auto set = [&](const char* name, const std::string& value) {
        svg.remove_attribute(name);
        svg.append_attribute(name).set_value(value.c_str());
    };
    set("viewBox", fmt::format("0 0 {} {}", sprite.width, sprite.height));
    for (const pugi::xml_node holder : {root, element}) {
        for (const pugi::xml_attribute attribute : holder.attributes()) {
            set(attribute.name(), attribute.value());
        }
    }
    svg.remove_attribute("id");
    set("xmlns", "http://www.w3.org/2000/svg");
    set("xmlns:xlink", "http://www.w3.org/1999/xlink");
    set("width", std::to_string(sprite.width));
    set("height", std::to_string(sprite.height));
    // Whatever in the sheet is no sprite, such as a gradient, is copied into each sprite's
    // document. For a plain picture this is already the whole drawing, so its children must not be
    // added again below.
    for (const pugi::xml_node child : root.children()) {
        if (!IsSprite(child)) {
            svg.append_copy(child);
        }
    }
    if (element != root) {
        for (const pugi::xml_node child : element.children()) {
            svg.append_copy(child);
        }
    }
    CheckLinks(svg);
    sprite.svg = ToText(svg);
    return sprite;
}

/// Fills shelves with the tallest sprites first, on pages about as wide as high.
PackedSprites LayOut(const std::vector<SpriteSource>& sprites) {
    PackedSprites packed;
    packed.placements.resize(sprites.size());
    std::vector<std::size_t> order;
    double area = 0;
    int pageWidth = 0;
    for (std::size_t index = 0; index < sprites.size(); ++index) {
        const SpriteSource& sprite = sprites[index];
        if (sprite.inAtlas) {
            order.push_back(index);
            area += (sprite.width + 2 * kPadding) * (sprite.height + 2 * kPadding);
            pageWidth = std::max(pageWidth, sprite.width + 2 * kPadding);
        }
    }
    constexpr double kSlack = 1.15;
    // The widest sprite is the lower bound, so that each fits on a shelf. Four sprites of 60 by 60
    // take 64 by 64 each with padding, an area of 16384; its root of 128 times 1.15 gives a width
    // of 147, and so two shelves of two.
    pageWidth = std::clamp(static_cast<int>(std::sqrt(area) * kSlack), pageWidth, kAtlasSide);
    // A stable sort leaves sprites of equal height in their given order, so the same input gives
    // the same layout.
    std::ranges::stable_sort(order, std::greater(), [&](std::size_t index) { return sprites[index].height; });

    int x = 0;
    int y = 0;
    for (const std::size_t index : order) {
        const int width = sprites[index].width + 2 * kPadding;
        const int height = sprites[index].height + 2 * kPadding;
        // This cannot be true at x = 0, because no sprite is wider than the page, so there is a
        // page to ask for its height. The tallest sprite of a shelf came first, hence that height
        // is where the next shelf starts.
        if (x + width > pageWidth) {
            x = 0;
            y = packed.pages.back().height;
        }
        // A sprite too low for this page opens a new one, where it fits, since only sprites up to
        // the atlas side are in `order`. Earlier pages are not tried again.
        if (packed.pages.empty() || y + height > kAtlasSide) {
            packed.pages.push_back({.extension = ".png"});
            x = y = 0;
        }
        // The position is that of the sprite itself, inside its padding: the first on a page is at
        // 2, 2.
        packed.placements[index] = {packed.pages.size() - 1, x + kPadding, y + kPadding};
        x += width;
        packed.pages.back().width = std::max(packed.pages.back().width, x);
        packed.pages.back().height = std::max(packed.pages.back().height, y + height);
    }

    // These pages follow the atlas pages. They have exactly the sprite's size, and the placement
    // stays at 0, 0 as there is no padding.
    for (std::size_t index = 0; index < sprites.size(); ++index) {
        if (const SpriteSource& sprite = sprites[index]; !sprite.inAtlas) {
            packed.placements[index].page = packed.pages.size();
            packed.pages.push_back({sprite.width, sprite.height, sprite.jpeg ? ".jpg" : ".png"});
        }
    }
    return packed;
}

void DrawOnto(Picture& page, const SpriteSource& sprite, PackedSprites::Placement at) {
    try {
        const Picture picture = DrawSvg(sprite.svg, sprite.width, sprite.height);
        const int padding = sprite.inAtlas ? kPadding : 0;
        // Positions outside the picture are clamped to its nearest edge pixel, so columns -2 and
        // -1 repeat column 0. The page has room for them because the layout counted the padding.
        for (int y = -padding; y < sprite.height + padding; ++y) {
            for (int x = -padding; x < sprite.width + padding; ++x) {
                page.At(at.x + x, at.y + y) =
                    picture.At(std::clamp(x, 0, sprite.width - 1), std::clamp(y, 0, sprite.height - 1));
            }
        }
    } catch (const std::runtime_error& error) {
        // Drawing knows nothing of source files, so the sprite's place is added here.
        throw SourceError(sprite.place, error.what());
    }
}

}  // namespace

Picture DrawSvg(std::string_view svg, int width, int height) {
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), g_object_unref);
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> canvas(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    // Drawing is tried only if loading worked, so at most one of the two calls has set `error`.
    // Its message is copied before clearing frees it.
    if (!handle || !rsvg_handle_render_document(handle.get(), canvas.get(), &viewport, &error)) {
        const std::string message = error ? error->message : "the picture cannot be drawn";
        g_clear_error(&error);
        throw std::runtime_error(message);
    }
    cairo_surface_flush(surface.get());
    // Rows of four-byte pixels have no gaps between them.
    const auto* drawn = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
    Picture picture(width, height);
    // Cairo's pixels are whole 32-bit numbers with alpha in the top byte, which is why they are
    // read as numbers and not byte by byte.
    std::transform(drawn, drawn + picture.pixels.size(), picture.pixels.begin(), Unpremultiplied);
    return picture;
}

std::string EncodePng(const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    // This is an upper bound for the buffer; writing then sets `size` to the bytes used, and the
    // rest is cut off.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), 0, nullptr)) {
        throw std::runtime_error(image.message);
    }
    return bytes.substr(0, size);
}

std::string EncodeJpeg(const Picture& picture) {
    // A row is handed over as a pointer to its first pixel, which works because the pixels lie in
    // one unbroken array.
    const JpegPixels pixels{.width = picture.width, .height = picture.height, .channels = 4, .row = [&](int y) {
                                return picture.At(0, y).data();
                            }};
    return Kiln::EncodeJpeg(pixels, {.quality = kJpegQuality});
}

std::vector<SpriteSource> ReadSprites(const pugi::xml_document& svg, const std::string& name) {
    const pugi::xml_node root = svg.document_element();
    if (std::string_view(root.name()) != "svg") {
        throw SourceError(PlaceOf(root), "<svg> is expected here");
    }
    std::vector<SpriteSource> sprites;
    // Only direct children of the root count as sprites. With none of them the root itself is
    // read, and ReadSprite then keeps it out of the atlas.
    for (const pugi::xml_node element : root.children("sprite")) {
        sprites.push_back(ReadSprite(root, element, RequiredText(element, "id")));
    }
    if (sprites.empty()) {
        sprites.push_back(ReadSprite(root, root, name));
    }
    return sprites;
}

PackedSprites PackSprites(const Job& job, const std::vector<SpriteSource>& sprites) {
    PackedSprites packed = LayOut(sprites);
    // A worker writes only to the bytes of its own page and reads the shared placements and
    // sprites, so no lock is needed here.
    ForEachInParallel(packed.pages.size(), [&](std::size_t pageIndex) {
        PackedSprites::Page& page = packed.pages[pageIndex];
        std::vector<std::size_t> members;
        // The page's number is left out of the inputs, so a page whose number shifts can still be
        // found in the cache. A sprite that changes in place affects only its own page.
        std::string inputs = fmt::format("page {} {} {}", page.width, page.height, page.extension);
        for (std::size_t index = 0; index < sprites.size(); ++index) {
            if (const auto& at = packed.placements[index]; at.page == pageIndex) {
                members.push_back(index);
                inputs += fmt::format(" {} {} {}", at.x, at.y, sprites[index].svg);
            }
        }
        page.bytes = job.Cached(inputs, [&] {
            Picture picture(page.width, page.height);
            for (const std::size_t index : members) {
                DrawOnto(picture, sprites[index], packed.placements[index]);
            }
            return page.extension == ".jpg" ? EncodeJpeg(picture) : EncodePng(picture);
        });
    });
    return packed;
}

}  // namespace Kiln::Pack
