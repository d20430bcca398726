// The JSON of kalvet-host against the schemas its manual page gives under JSON: each command runs with
// --json on fixtures chosen so that every member a schema names turns up at least once, and each member
// written is one the schema names, of the type it gives. The schemas are read from the manual page
// itself, so that the page and the program cannot drift apart.
#include "tests/support/KalvetHost.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>

using kalvet_test::fixture;
using nlohmann::json;

namespace {

// One value of a schema: what it may be, one of its alternatives (`"own"|"inherited"`, `PATH or null`).
struct Schema;
using SchemaPtr = std::shared_ptr<Schema>;
struct Alternative {
    enum class Kind { object, array, literal, placeholder } kind;
    std::vector<std::pair<std::string, SchemaPtr>> members; // an object's, in order
    SchemaPtr anyMember;                                    // an object's members named by a WORD key
    SchemaPtr items;                                        // an array's
    std::string text;                                       // a literal's value, a placeholder's name
};
struct Schema {
    std::vector<Alternative> alternatives;
};

// Reads the notation of the manual page's schemas: JSON with placeholders in capitals or lower case
// (PATH, N, x0), alternatives joined by "|" or "or", "..." for more of the same.
class SchemaReader {
  public:
    explicit SchemaReader(const std::string& text) {
        for (size_t at = 0; at < text.size();) {
            const char c = text[at];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++at;
            } else if (text.compare(at, 3, "...") == 0) {
                mTokens.push_back("...");
                at += 3;
            } else if (c == '"') {
                const size_t end = text.find('"', at + 1);
                mTokens.push_back(text.substr(at, end + 1 - at));
                at = end + 1;
            } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                size_t end = at;
                while (end < text.size() &&
                       (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                    ++end;
                mTokens.push_back(text.substr(at, end - at));
                at = end;
            } else {
                mTokens.push_back(std::string(1, c));
                ++at;
            }
        }
    }

    // The block: its value, then the placeholders it defines ("BOX: {...}").
    SchemaPtr block(std::map<std::string, SchemaPtr>& definitions) {
        SchemaPtr top = value();
        while (mAt < mTokens.size()) {
            const std::string name = take();
            expect(":");
            definitions[name] = value();
        }
        return top;
    }

  private:
    std::string take() {
        if (mAt >= mTokens.size())
            throw std::runtime_error("the schema ends early");
        return mTokens[mAt++];
    }
    bool takeIf(const std::string& token) {
        if (mAt < mTokens.size() && mTokens[mAt] == token) {
            ++mAt;
            return true;
        }
        return false;
    }
    void expect(const std::string& token) {
        const std::string got = take();
        if (got != token)
            throw std::runtime_error("the schema has " + got + " where " + token + " belongs");
    }

    SchemaPtr value() {
        auto schema = std::make_shared<Schema>();
        do
            schema->alternatives.push_back(primary());
        while (takeIf("|") || takeIf("or"));
        return schema;
    }

    Alternative primary() {
        Alternative alternative;
        const std::string token = take();
        if (token == "{") {
            alternative.kind = Alternative::Kind::object;
            while (!takeIf("}")) {
                if (!takeIf("...")) {
                    const std::string key = take();
                    expect(":");
                    if (key.front() == '"')
                        alternative.members.emplace_back(key.substr(1, key.size() - 2), value());
                    else
                        alternative.anyMember = value();
                }
                takeIf(",");
            }
        } else if (token == "[") {
            alternative.kind = Alternative::Kind::array;
            alternative.items = std::make_shared<Schema>();
            while (!takeIf("]")) {
                if (!takeIf("...")) {
                    const SchemaPtr item = value();
                    alternative.items->alternatives.insert(alternative.items->alternatives.end(),
                                                           item->alternatives.begin(),
                                                           item->alternatives.end());
                }
                takeIf(",");
            }
        } else if (token.front() == '"') {
            alternative.kind = Alternative::Kind::literal;
            alternative.text = token.substr(1, token.size() - 2);
        } else {
            alternative.kind = Alternative::Kind::placeholder;
            alternative.text = token;
        }
        return alternative;
    }

    std::vector<std::string> mTokens;
    size_t mAt = 0;
};

// The schemas of the manual page's JSON section, by command ("crop", ..., "serve"), and the
// placeholders their blocks define.
struct ManualSchemas {
    std::map<std::string, SchemaPtr> commands;
    std::map<std::string, std::map<std::string, SchemaPtr>> definitions;
};

ManualSchemas manualSchemas() {
    std::string page = kalvet_test::readBytes(KALVET_MANUAL_PAGE);
    page = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    const size_t section = page.find("\n.SH JSON\n");
    const size_t end = page.find("\n.SH ", section + 1);
    const std::string text = page.substr(section, end - section);
    ManualSchemas schemas;
    // Each block follows the line that names its command: "crop:", "serve answers each job ...".
    const std::regex block(R"(\n([a-z]+)[^\n]*\n\.nf\n([\s\S]*?)\n\.fi)");
    for (std::sregex_iterator it(text.begin(), text.end(), block), last; it != last; ++it) {
        const std::string command = (*it)[1];
        SchemaReader reader((*it)[2]);
        schemas.commands[command] = reader.block(schemas.definitions[command]);
    }
    return schemas;
}

// The JSON types of the placeholders the blocks leave to the text around them.
bool placeholderHolds(const std::string& name, const json& value) {
    static const std::set<std::string> strings = {"PATH", "TEXT", "WHY", "NAME", "U", "SETTINGS"};
    static const std::set<std::string> integers = {"N", "CODE", "DEGREES", "PAGE", "FIRST", "LAST"};
    static const std::set<std::string> numbers = {"W",      "H",     "T",   "x0", "y0", "x1", "y1", "left",
                                                  "bottom", "right", "top", "l",  "b",  "r",  "t"};
    if (strings.count(name))
        return value.is_string();
    if (integers.count(name))
        return value.is_number_integer();
    if (numbers.count(name))
        return value.is_number();
    if (name == "BOOL")
        return value.is_boolean();
    if (name == "null")
        return value.is_null();
    if (name == "JSON")
        return true;
    // A box entry of set and undo, as the text under their blocks says: its numbers, a word for an
    // entry without them ("inherited", "malformed"), or null for none.
    if (name == "BOX" || name == "ENTRY") {
        if (value.is_array()) {
            for (const json& number : value)
                if (!number.is_number())
                    return false;
            return value.size() == 4;
        }
        return value.is_string() || value.is_null();
    }
    throw std::runtime_error("the manual page names a placeholder the test does not know: " + name);
}

// Checks JSON values against one command's schema and keeps the members it saw.
class SchemaCheck {
  public:
    SchemaCheck(const ManualSchemas& schemas, const std::string& command)
        : mDefinitions(schemas.definitions.at(command)) {
        collect(schemas.commands.at(command), command);
    }

    // `value` at `path`: a failure for each member the schema does not name and each value of
    // another type than the schema gives.
    void check(const json& value, const SchemaPtr& schema, const std::string& path) {
        for (const Alternative& alternative : schema->alternatives)
            if (holds(alternative, value, path))
                return;
        ADD_FAILURE() << path << " is " << value.dump() << ", not of a type the manual page gives";
    }

    // The members the schema names that no value had.
    std::vector<std::string> unseen() const {
        std::vector<std::string> missing;
        for (const std::string& path : mNamed)
            if (!mSeen.count(path))
                missing.push_back(path);
        return missing;
    }

  private:
    SchemaPtr resolved(const Alternative& alternative) const {
        if (alternative.kind != Alternative::Kind::placeholder)
            return nullptr;
        const auto found = mDefinitions.find(alternative.text);
        return found == mDefinitions.end() ? nullptr : found->second;
    }

    // Every member path the schema names, placeholders it defines followed.
    void collect(const SchemaPtr& schema, const std::string& path) {
        for (const Alternative& alternative : schema->alternatives) {
            if (const SchemaPtr definition = resolved(alternative))
                collect(definition, alternative.text);
            for (const auto& [key, member] : alternative.members) {
                mNamed.insert(path + "/" + key);
                collect(member, path + "/" + key);
            }
            if (alternative.anyMember)
                collect(alternative.anyMember, path + "/*");
            if (alternative.items)
                collect(alternative.items, path + "[]");
        }
    }

    bool holds(const Alternative& alternative, const json& value, const std::string& path) {
        // A placeholder the block defines is one schema wherever it stands: its members are counted as
        // its own ("BOX/malformed").
        if (const SchemaPtr definition = resolved(alternative)) {
            check(value, definition, alternative.text);
            return true;
        }
        switch (alternative.kind) {
        case Alternative::Kind::literal:
            return value.is_string() && value.get<std::string>() == alternative.text;
        case Alternative::Kind::placeholder:
            return placeholderHolds(alternative.text, value);
        case Alternative::Kind::array:
            if (!value.is_array())
                return false;
            for (const json& item : value)
                check(item, alternative.items, path + "[]");
            return true;
        case Alternative::Kind::object:
            if (!value.is_object())
                return false;
            for (const auto& [key, member] : value.items()) {
                SchemaPtr schema = alternative.anyMember;
                std::string at = path + "/*";
                for (const auto& [name, named] : alternative.members)
                    if (name == key) {
                        schema = named;
                        at = path + "/" + key;
                    }
                if (!schema) {
                    ADD_FAILURE() << path << " has the member \"" << key
                                  << "\", which the manual page does not name";
                    continue;
                }
                mSeen.insert(at);
                check(member, schema, at);
            }
            return true;
        }
        return false;
    }

    const std::map<std::string, SchemaPtr>& mDefinitions;
    std::set<std::string> mNamed, mSeen;
};

// The runs whose JSON together has every member of the command's schema.
struct JsonRun {
    std::string command;
    std::vector<std::string> arguments;
};

TEST(JsonSchema, EachCommandsJsonHasTheMembersAndTypesOfTheManualPagesSchema) {
    const ManualSchemas schemas = manualSchemas();
    ASSERT_EQ(schemas.commands.size(), 6u) << "crop, set, undo, boxes, check and serve";
    kalvet_test::TempFolder folder;
    // A file kalvet-host cropped, whose update undo can take away.
    const std::string cropped = folder.join("cropped.pdf");
    ASSERT_EQ(kalvet_test::kalvetHost({"crop", "trim", fixture("own-trimbox.pdf"), "-o", cropped}).exitCode,
              kalvet_test::exit_codes::kOk);
    const std::string broken = fixture("bad-kid.pdf"), noPage = fixture("catalog-without-pages.pdf");
    const std::vector<JsonRun> runs = {
        {"crop",
         {"crop", "trim", "--json", "--dry-run", fixture("own-trimbox.pdf"), fixture("beyond-mediabox.pdf"),
          broken}},
        {"set", {"set", "--json", "--dry-run", "trim=media", "bleed=trim+3mm", fixture("mixed.pdf"), broken}},
        {"set", {"set", "--json", "--dry-run", "trim=crop", fixture("reader-trim.pdf")}},
        {"undo", {"undo", "--json", "--dry-run", cropped, fixture("not-a-pdf.pdf")}},
        {"boxes",
         {"boxes", "--json", fixture("box-rules.pdf"), fixture("malformed-cropbox.pdf"),
          fixture("beyond-mediabox.pdf"), broken, noPage}},
        {"check", {"check", "--json", "--bleed=3mm", fixture("box-rules.pdf"), broken, noPage}},
        {"check", {"check", "--json", fixture("no-pages.pdf")}},
    };
    std::map<std::string, std::unique_ptr<SchemaCheck>> checks;
    for (const JsonRun& run : runs) {
        SCOPED_TRACE(kalvet_test::commandLine(run.arguments));
        auto& check = checks[run.command];
        if (!check)
            check = std::make_unique<SchemaCheck>(schemas, run.command);
        const kalvet_test::CommandResult result =
            kalvet_test::kalvetHost(run.arguments, kalvet_test::Streams::standardOutput);
        const json files = json::parse(result.output, nullptr, false);
        ASSERT_TRUE(files.is_array()) << result.output;
        for (const json& file : files)
            check->check(file, schemas.commands.at(run.command), run.command);
    }
    // serve's answers, one a line, for a job with a report, one without and a line that is no job.
    const std::string jobs = folder.join("jobs");
    kalvet_test::writeBytes(jobs, "[\"boxes\", " + json(fixture("own-trimbox.pdf")).dump() +
                                      "]\n[\"info\"]\n[\"crop\"\n[\"boxes\", " + json(broken).dump() + "]\n");
    const kalvet_test::CommandResult served =
        kalvet_test::run({"sh", "-c", kalvet_test::kalvetHostShellCommand({"serve"}) + " < " + jobs},
                         kalvet_test::Streams::standardOutput);
    checks["serve"] = std::make_unique<SchemaCheck>(schemas, "serve");
    std::istringstream answers(served.output);
    int lines = 0;
    for (std::string line; std::getline(answers, line); ++lines)
        checks["serve"]->check(json::parse(line), schemas.commands.at("serve"), "serve");
    EXPECT_EQ(lines, 4) << served.output;
    for (const auto& [command, check] : checks)
        EXPECT_EQ(check->unseen(), std::vector<std::string>()) << command << ": members no run wrote";
}

} // namespace
