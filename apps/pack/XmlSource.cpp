/*
 * Expands an XML source with macros into one plain tree, and reads attributes of such a tree.
 * ExpandXml parses the file and walks its nodes recursively: directives change the current scope
 * of names or choose what is expanded, and other elements are copied with their attributes filled
 * in. Parsed files stay in memory during the whole walk, because definitions and places point into
 * them. Copied elements carry their place in an attribute, from which the reading functions
 * further down take the position for their errors.
 */
#include "pack/XmlSource.h"

#include "pack/Expression.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace Kiln::Pack {
namespace {

constexpr int kMaxDepth = 200;
constexpr double kMaxRepeats = 100000;

struct ParsedFile {
    fs::path path;
    std::string name;
    std::vector<std::ptrdiff_t> lineEnds;
    pugi::xml_document document;

    std::string Place(std::ptrdiff_t offset) const {
        const auto line = std::lower_bound(lineEnds.begin(), lineEnds.end(), offset) - lineEnds.begin() + 1;
        return fmt::format("{}:{}", name, line);
    }
};

/// An unexpanded node and the file that it stands in.
struct Written {
    pugi::xml_node node;
    // Points into the Expander's map, whose entries stay where they are when others are added.
    const ParsedFile* file;

    std::string Place() const { return file->Place(node.offset_debug()); }
};

// One scope of values and macros. Lookup goes outward and the innermost match wins, while writing
// touches this scope only. The outer scope is held by pointer and must outlive this one.
struct Names {
    const Names* outer = nullptr;
    std::map<std::string, std::string> values{};
    std::map<std::string, Written> tags{};

    const std::string* Value(const std::string& name) const {
        const auto found = values.find(name);
        return found != values.end() ? &found->second : outer ? outer->Value(name) : nullptr;
    }

    const Written* Tag(const std::string& name) const {
        const auto found = tags.find(name);
        return found != tags.end() ? &found->second : outer ? outer->Tag(name) : nullptr;
    }

    std::string Fill(std::string_view text) const {
        return Interpolate(text, [this](const std::string& name) { return Value(name); });
    }
};

bool IsElement(pugi::xml_node node) {
    return node.type() == pugi::node_element;
}

void SetAttribute(pugi::xml_node element, const char* name, const std::string& value) {
    pugi::xml_attribute existing = element.attribute(name);
    (existing ? existing : element.append_attribute(name)).set_value(value.c_str());
}

class Expander {
public:
    explicit Expander(fs::path contentFolder) : contentFolder(std::move(contentFolder)) {}

    // Parses a file once and then answers from the map, however often it is included. Callers
    // normalise the path first, since "a/../b.xml" and "b.xml" would otherwise be two keys for one
    // file.
    const ParsedFile& Load(const fs::path& path) {
        if (const auto known = files.find(path); known != files.end()) {
            return known->second;
        }
        if (!fs::is_regular_file(path)) {
            throw std::invalid_argument("there is no file " + path.lexically_relative(contentFolder).string());
        }
        ParsedFile& file = files[path];
        file.path = path;
        file.name = path.lexically_relative(contentFolder).generic_string();
        const std::string text = ReadFile(path);
        // The line ends are recorded before parsing, because a parse error needs them to turn its
        // offset into a line.
        for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1)) {
            file.lineEnds.push_back(static_cast<std::ptrdiff_t>(end));
        }
        // A fragment may have several top-level elements, as a file of definitions does. The
        // default flags drop comments and blank-only text.
        const auto result = file.document.load_buffer(text.data(), text.size(),
                                                      pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
        if (!result) {
            throw SourceError(file.Place(result.offset), result.description());
        }
        return file;
    }

    // Appends the expanded children to `out`. `names` is changed in place, so a Let or Define
    // holds for the siblings after it; a caller that wants this to end with the element passes an
    // inner scope.
    void ExpandChildren(Written parent, Names& names, pugi::xml_node out) {
        // A file that includes itself, or a macro whose body uses its own tag, would recurse
        // without end. The handler one level up adds the place to this error.
        if (++depth > kMaxDepth) {
            throw std::invalid_argument("nested too deeply: does something include itself?");
        }
        for (const pugi::xml_node node : parent.node.children()) {
            const Written child{node, parent.file};
            try {
                Expand(child, names, out);
            } catch (const std::invalid_argument& error) {
                throw SourceError(child.Place(), error.what());
            }
        }
        --depth;
    }

private:
    void Expand(Written source, Names& names, pugi::xml_node out) {
        const pugi::xml_node node = source.node;
        const std::string tag = node.name();
        if (!IsElement(node)) {
            out.append_child(pugi::node_pcdata).set_value(names.Fill(node.value()).c_str());
        } else if (tag == "Let" || tag == "Param") {
            // Let replaces a value of this scope, while Param only supplies one that the scope
            // lacks, so a value given at an Include beats the default. A name in an outer scope
            // does not count as given. A later attribute can use an earlier one.
            for (const pugi::xml_attribute attribute : node.attributes()) {
                if (tag == "Let" || !names.values.contains(attribute.name())) {
                    names.values[attribute.name()] = names.Fill(attribute.value());
                }
            }
        } else if (tag == "Define") {
            // Stored unexpanded: the body is expanded anew at each use, with the names known
            // there. A second definition in the same scope replaces the first.
            names.tags.insert_or_assign(Required(source, names, "tag"), source);
        } else if (tag == "Import") {
            // The importer's own scope is passed on, so values and definitions land there, while
            // the elements made are thrown away.
            pugi::xml_document discarded;
            ExpandChildren(Referenced(source, names), names, discarded);
        } else if (tag == "Include") {
            Include(source, names, out);
        } else if (tag == "Repeat") {
            Repeat(source, names, out);
        } else if (tag == "If") {
            if (Holds(source, names)) {
                // There is no inner scope here, so a Let inside the If stays in force after it.
                ExpandChildren(source, names, out);
            }
        } else if (const Written* definition = names.Tag(tag)) {
            UseDefinition(source, *definition, names, out);
        } else {
            Copy(source, names, out);
        }
    }

    void Copy(Written source, const Names& names, pugi::xml_node out) {
        pugi::xml_node element = out.append_child(source.node.name());
        for (const pugi::xml_attribute attribute : source.node.attributes()) {
            if (element.attribute(attribute.name())) {
                throw std::invalid_argument(fmt::format("\"{}\" is given twice", attribute.name()));
            }
            SetAttribute(element, attribute.name(), names.Fill(attribute.value()));
        }
        // This is where the element was written: for one from a macro's body, a line of the
        // definition and not of the use.
        SetAttribute(element, kPlaceAttribute, source.Place());
        Names inner{&names};
        ExpandChildren(source, inner, element);
    }

    static std::string Required(Written source, const Names& names, const char* attribute) {
        if (!source.node.attribute(attribute)) {
            throw std::invalid_argument(fmt::format("<{}> needs \"{}\"", source.node.name(), attribute));
        }
        return names.Fill(source.node.attribute(attribute).value());
    }

    // With "is", the two filled texts must be equal, so "1" does not match "1.0". Without it, an
    // empty text, "0" and "false" fail, but "0.0" holds.
    static bool Holds(Written source, const Names& names) {
        const std::string test = Required(source, names, "test");
        if (const pugi::xml_attribute expected = source.node.attribute("is")) {
            return test == names.Fill(expected.value());
        }
        return !test.empty() && test != "0" && test != "false";
    }

    // A leading slash means the content folder, and is cut off because joining an absolute path
    // would discard that folder. Other paths start beside the file in which the element is
    // written, so an include inside a macro resolves beside the definition.
    Written Referenced(Written source, const Names& names) {
        const std::string src = Required(source, names, "src");
        const fs::path path =
            src.starts_with('/') ? contentFolder / src.substr(1) : source.file->path.parent_path() / src;
        const ParsedFile& file = Load(path.lexically_normal());
        return {file.document, &file};
    }

    void Repeat(Written source, const Names& names, pugi::xml_node out) {
        std::vector<std::string> items;
        const std::vector<std::string> columns = Split(source.node.attribute("as").as_string("i"));
        if (source.node.attribute("each")) {
            const std::string each = Required(source, names, "each");
            const bool hasCommas = each.find(',') != std::string::npos;
            // A single column without commas takes each word as an item. Otherwise commas separate
            // the items, which may then hold several words: as="name size" with each="a 1, b 2"
            // runs twice, first with a and 1, then with b and 2.
            items = hasCommas || columns.size() > 1 ? Split(each, ",") : Split(each);
        } else {
            const double count = std::min(ParseNumber(Required(source, names, "count")), kMaxRepeats);
            // A fraction counts as one more round: 2.5 gives 0, 1 and 2. Zero or less gives none.
            for (int index = 0; index < count; ++index) {
                items.push_back(std::to_string(index));
            }
        }
        for (std::size_t index = 0; index < items.size(); ++index) {
            Names inner{&names};
            BindColumns(columns, items[index], inner);
            if (const pugi::xml_attribute name = source.node.attribute("index")) {
                inner.values[name.value()] = std::to_string(index);
            }
            ExpandChildren(source, inner, out);
        }
    }

    /// The last column takes all remaining words.
    static void BindColumns(const std::vector<std::string>& columns, const std::string& item, Names& names) {
        const std::vector<std::string> words = Split(item);
        if (columns.empty() || words.size() < columns.size()) {
            throw std::invalid_argument(fmt::format("\"{}\" does not fill \"{}\"", item, fmt::join(columns, " ")));
        }
        auto word = words.begin();
        for (auto column = columns.begin(); column + 1 != columns.end(); ++column) {
            names.values[*column] = *word++;
        }
        // For the columns "x y", the item "a b c" gives x = "a" and y = "b c".
        names.values[columns.back()] = fmt::format("{}", fmt::join(word, words.end(), " "));
    }

    void Include(Written use, const Names& names, pugi::xml_node out) {
        const Written body = Referenced(use, names);
        Names inner{&names};
        for (const pugi::xml_node declaration : body.node.children("Param")) {
            for (const pugi::xml_attribute parameter : declaration.attributes()) {
                if (const pugi::xml_attribute given = use.node.attribute(parameter.name())) {
                    inner.values[parameter.name()] = names.Fill(given.value());
                }
            }
        }
        Stamp(use, body, inner, "src", out);
    }

    void UseDefinition(Written use, Written definition, const Names& names, pugi::xml_node out) {
        Names inner{&names};
        for (const pugi::xml_attribute parameter : definition.node.attributes()) {
            if (std::string_view(parameter.name()) != "tag") {
                const pugi::xml_attribute given = use.node.attribute(parameter.name());
                // A given value sees the names at the use. A default also sees the parameters
                // before it, so their order on the Define matters.
                inner.values[parameter.name()] = given ? names.Fill(given.value()) : inner.Fill(parameter.value());
            }
        }
        Stamp(use, definition, inner, "", out);
    }

    /// Expands `body` in place of `use`, whose parameters are the values of `inner`.
    void Stamp(Written use, Written body, Names& inner, std::string_view ownAttribute, pugi::xml_node out) {
        const Names& outer = *inner.outer;
        // Copied before the body is expanded, because a Let at its top level writes to `inner`
        // too. Such a name would otherwise pass for a parameter, and the use's attribute would not
        // reach the first element.
        const auto parameters = inner.values;
        pugi::xml_document made;
        ExpandChildren(body, inner, made);
        const pugi::xml_node first = made.document_element();
        for (const pugi::xml_attribute attribute : use.node.attributes()) {
            if (attribute.name() != ownAttribute && !parameters.contains(attribute.name())) {
                SetAttribute(first, attribute.name(), outer.Fill(attribute.value()));
            }
        }

        // Looked up before the children of the use go in. A Slot among those children thus stays,
        // for an enclosing macro to fill.
        const pugi::xml_node slot = made.find_node([](auto node) { return std::string_view(node.name()) == "Slot"; });
        pugi::xml_document children;
        // The children belong to the use: they see the names there and not the macro's parameters.
        Names childNames{&outer};
        ExpandChildren(use, childNames, children);
        pugi::xml_node holder = slot ? slot.parent() : first;
        for (const pugi::xml_node child : children.children()) {
            slot ? holder.insert_copy_before(child, slot) : holder.append_copy(child);
        }
        holder.remove_child(slot);

        for (const pugi::xml_node node : made.children()) {
            out.append_copy(node);
        }
    }

    fs::path contentFolder;
    std::map<fs::path, ParsedFile> files;
    int depth = 0;
};

}  // namespace

pugi::xml_document ExpandXml(const fs::path& contentFolder, const fs::path& file) {
    Expander expander(contentFolder);
    const ParsedFile& parsed = expander.Load(file.lexically_normal());
    pugi::xml_document expanded;
    Names names;
    expander.ExpandChildren({parsed.document, &parsed}, names, expanded);
    if (std::count_if(expanded.begin(), expanded.end(), IsElement) != 1) {
        throw SourceError(parsed.name, "exactly one root element is expected");
    }
    return expanded;
}

std::string PlaceOf(pugi::xml_node element) {
    return (IsElement(element) ? element : element.parent()).attribute(kPlaceAttribute).value();
}

// A document stands for its first element. The copy keeps the caller's tree unchanged when places
// are dropped.
std::string ToText(pugi::xml_node node, Places places) {
    pugi::xml_document copy;
    const pugi::xml_node root =
        copy.append_copy(node.type() == pugi::node_document ? node.find_child(IsElement) : node);
    if (places == Places::Drop) {
        ForEachElement(root, [](pugi::xml_node element) { element.remove_attribute(kPlaceAttribute); });
    }
    std::ostringstream text;
    root.print(text, "", pugi::format_raw);
    return std::move(text).str();
}

void ForEachElement(pugi::xml_node element, const std::function<void(pugi::xml_node)>& visit) {
    if (IsElement(element)) {
        visit(element);
    }
    for (const pugi::xml_node child : element.children()) {
        ForEachElement(child, visit);
    }
}

std::string RequiredText(pugi::xml_node element, const char* attribute) {
    std::string text = element.attribute(attribute).value();
    if (text.empty()) {
        throw SourceError(PlaceOf(element), fmt::format("<{}> needs \"{}\"", element.name(), attribute));
    }
    return text;
}

double NumberOf(pugi::xml_node element, const char* attribute, double fallback) {
    const std::vector<double> numbers = NumbersOf(element, attribute, 1);
    return numbers.empty() ? fallback : numbers[0];
}

std::vector<double> NumbersOf(pugi::xml_node element, const char* attribute, std::size_t count) {
    std::vector<double> numbers;
    if (!element.attribute(attribute)) {
        return numbers;
    }
    try {
        for (const std::string& word : Split(element.attribute(attribute).value())) {
            numbers.push_back(ParseNumber(word));
        }
        if (numbers.size() != 1 && numbers.size() != count) {
            throw std::invalid_argument(fmt::format("{} numbers are expected", count));
        }
    } catch (const std::invalid_argument& error) {
        throw SourceError(PlaceOf(element), fmt::format("{}: {}", attribute, error.what()));
    }
    // With a count of 3, "2" becomes 2 2 2. The first number is copied, because resize may move
    // the storage it sits in.
    numbers.resize(count, double{numbers[0]});
    return numbers;
}

void ExpectElement(pugi::xml_node element, std::string_view tag, std::string_view known) {
    if (element.name() != tag) {
        throw SourceError(PlaceOf(element), fmt::format("<{}> is expected here", tag));
    }
    std::vector<std::string> names = Split(known);
    // Expansion puts this attribute on the elements it copies, so it has to be allowed for any
    // tag.
    names.emplace_back(kPlaceAttribute);
    for (const pugi::xml_attribute attribute : element.attributes()) {
        if (std::find(names.begin(), names.end(), attribute.name()) == names.end()) {
            throw SourceError(PlaceOf(element), fmt::format("<{}> has no attribute \"{}\"", tag, attribute.name()));
        }
    }
}

}  // namespace Kiln::Pack
