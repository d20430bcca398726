#include "QpdfReader.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace kalvet_test {

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string runCommand(const std::string& command, int& status) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

nlohmann::json qpdfObjects(const std::string& path) {
    int status = 0;
    std::string text =
        runCommand("qpdf --json=2 --json-key=qpdf " + shellQuoted(path) + " 2>/dev/null", status);
    if (status != 0 && status != 3)
        throw std::runtime_error("qpdf cannot read " + path);
    nlohmann::json document = nlohmann::json::parse(text);
    return document.at("qpdf").at(1);
}

std::vector<std::string> qpdfPageKeys(const std::string& path) {
    int status = 0;
    std::string text =
        runCommand("qpdf --json=2 --json-key=pages " + shellQuoted(path) + " 2>/dev/null", status);
    if (status != 0 && status != 3)
        throw std::runtime_error("qpdf cannot read " + path);
    std::vector<std::string> keys;
    nlohmann::json document = nlohmann::json::parse(text);
    for (const auto& page : document.at("pages"))
        keys.push_back("obj:" + page.at("object").get<std::string>());
    return keys;
}

bool qpdfAccepts(const std::string& path, std::string* report) {
    int status = 0;
    std::string text = runCommand("qpdf --check " + shellQuoted(path) + " 2>&1", status);
    if (report != nullptr)
        *report = text;
    return status == 0 || status == 3;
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

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace kalvet_test
