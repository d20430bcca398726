/*
 * Reads a PDF back through the qpdf command and answers questions about its page boxes. `qpdfJson`
 * runs qpdf with JSON output limited to one key; `qpdfObjects` and `qpdfPageKeys` take the object
 * table and the page list from that output. The box functions work on that object table, following
 * references by looking up their "obj:" keys. `readerBoxes` chains them: it finds the inherited
 * MediaBox and CropBox, normalises both, clamps the crop into the media and falls back to the
 * media when the crop has no area.
 */
#include "QpdfReader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kalvet_test {

namespace {

// qpdf's JSON form of `path`, limited to `key`; qpdf's warnings (exit status 3) are no failure.
nlohmann::json qpdfJson(const std::string& path, const char* key) {
    CommandResult read =
        run({"qpdf", "--json=2", std::string("--json-key=") + key, path}, Streams::standardOutput);
    if (read.exitCode != 0 && read.exitCode != 3)
        throw std::runtime_error("qpdf cannot read " + path);
    // `parse` throws on output that is not JSON, and `at` throws when the key is missing.
    return nlohmann::json::parse(read.output).at(key);
}

} // namespace

nlohmann::json qpdfObjects(const std::string& path) {
    // qpdf's "qpdf" key holds an array; the element at index 1 is the map of objects keyed "obj:N
    // G R", which the functions below look up.
    return qpdfJson(path, "qpdf").at(1);
}

std::vector<std::string> qpdfPageKeys(const std::string& path) {
    std::vector<std::string> keys;
    nlohmann::json pages = qpdfJson(path, "pages");
    for (const auto& page : pages)
        keys.push_back("obj:" + page.at("object").get<std::string>());
    return keys;
}

CommandResult qpdfCheck(const std::string& path) {
    return run({"qpdf", "--check", path});
}

bool qpdfAccepts(const std::string& path, std::string* report) {
    CommandResult check = qpdfCheck(path);
    if (report != nullptr)
        *report = check.output;
    return check.exitCode == 0 || check.exitCode == 3;
}

namespace {

// A string ending in " R" is taken as a reference and replaced by the referenced object's value. A
// dangling reference, or any other value, comes back unchanged, so callers see a string and reject
// it as not an array or not a number. The returned reference points into `objects` or `value`, so
// it must not outlive them.
const nlohmann::json& resolved(const nlohmann::json& objects, const nlohmann::json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The size check rules out a bare " R". For example, "7 0 R" is looked up as "obj:7 0 R".
        if (text.size() > 2 && text.compare(text.size() - 2, 2, " R") == 0) {
            auto found = objects.find("obj:" + text);
            if (found != objects.end())
                return found->at("value");
        }
    }
    return value;
}

} // namespace

std::vector<double> storedBox(const nlohmann::json& objects, const std::string& pageKey,
                              const char* boxName) {
    // `at` throws when `pageKey` is not in the table or its entry has no "value".
    const nlohmann::json& page = objects.at(pageKey).at("value");
    // Dictionary keys are stored with their leading slash, as in "/MediaBox".
    auto entry = page.find(std::string("/") + boxName);
    if (entry == page.end())
        return {};
    const nlohmann::json& box = resolved(objects, *entry);
    if (!box.is_array() || box.size() != 4)
        return {};
    std::vector<double> numbers;
    for (const auto& item : box) {
        // Each element may itself be a reference. For example, in [0 0 "5 0 R" 792], object 5
        // supplies the third number.
        const nlohmann::json& number = resolved(objects, item);
        if (!number.is_number())
            return {};
        numbers.push_back(number.get<double>());
    }
    return numbers;
}

std::vector<double> normalisedBox(const std::vector<double>& box) {
    // Needs at least four numbers. For example, [612 792 0 0] becomes [0 0 612 792].
    return {std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
            std::max(box[1], box[3])};
}

std::vector<double> clamped(const std::vector<double>& box, const std::vector<double>& bounds) {
    // `within` pins v to the range [low, high]. For example, a crop of [-10 0 700 800] inside a
    // media box of [0 0 612 792] becomes [0 0 612 792].
    auto within = [](double v, double low, double high) { return std::min(std::max(v, low), high); };
    return {within(box[0], bounds[0], bounds[2]), within(box[1], bounds[1], bounds[3]),
            within(box[2], bounds[0], bounds[2]), within(box[3], bounds[1], bounds[3])};
}

bool hasArea(const std::vector<double>& box) {
    // A crop lying wholly outside the media clamps to a line. For example, [700 0 800 100] inside
    // [0 0 612 792] becomes [612 0 612 100], which has no width and so no area.
    return box[0] != box[2] && box[1] != box[3];
}

bool sameBox(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != 4 || b.size() != 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-4)
            return false;
    return true;
}

namespace {

// The page's entry `name` as qpdf shows it: its own or, up /Parent, the nearest node's; empty when
// there is none.
std::vector<double> inheritedBox(const nlohmann::json& objects, std::string key, const char* name) {
    // The limit of 64 levels ends the walk even if the /Parent links form a cycle.
    for (int depth = 0; depth < 64; ++depth) {
        std::vector<double> box = storedBox(objects, key, name);
        if (!box.empty())
            return box;
        // `at` throws if `key` names no object. The first key is the caller's page; later keys
        // come from checked /Parent references.
        const nlohmann::json& node = objects.at(key).at("value");
        auto parent = node.find("/Parent");
        if (parent == node.end() || !parent->is_string() ||
            !objects.contains("obj:" + parent->get<std::string>()))
            return {};
        key = "obj:" + parent->get<std::string>();
    }
    return {};
}

} // namespace

ReaderBoxes readerBoxes(const nlohmann::json& objects, const std::string& key) {
    ReaderBoxes shown;
    shown.media = inheritedBox(objects, key, "MediaBox");
    // Without a MediaBox anywhere up the tree, the page is taken to be 612 by 792 points.
    shown.media = shown.media.empty() ? std::vector<double>{0, 0, 612, 792} : normalisedBox(shown.media);
    const std::vector<double> crop = inheritedBox(objects, key, "CropBox");
    // The crop is normalised before clamping, because `clamped` expects left < right and bottom <
    // top.
    shown.crop = crop.empty() ? shown.media : clamped(normalisedBox(crop), shown.media);
    if (!hasArea(shown.crop))
        shown.crop = shown.media;
    return shown;
}

} // namespace kalvet_test
