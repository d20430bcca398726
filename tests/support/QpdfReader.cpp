#include "QpdfReader.h"

#include <stdexcept>

namespace kalvet_test {

namespace {

// qpdf's JSON form of `path`, limited to `key`; qpdf's warnings (exit status 3) are no failure.
nlohmann::json qpdfJson(const std::string& path, const char* key) {
    CommandResult read =
        run({"qpdf", "--json=2", std::string("--json-key=") + key, path}, Streams::standardOutput);
    if (read.exitCode != 0 && read.exitCode != 3)
        throw std::runtime_error("qpdf cannot read " + path);
    return nlohmann::json::parse(read.output).at(key);
}

} // namespace

nlohmann::json qpdfObjects(const std::string& path) {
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

const nlohmann::json& resolved(const nlohmann::json& objects, const nlohmann::json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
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
    const nlohmann::json& page = objects.at(pageKey).at("value");
    auto entry = page.find(std::string("/") + boxName);
    if (entry == page.end())
        return {};
    const nlohmann::json& box = resolved(objects, *entry);
    if (!box.is_array() || box.size() != 4)
        return {};
    std::vector<double> numbers;
    for (const auto& item : box) {
        const nlohmann::json& number = resolved(objects, item);
        if (!number.is_number())
            return {};
        numbers.push_back(number.get<double>());
    }
    return numbers;
}

} // namespace kalvet_test
