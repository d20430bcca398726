#include "JsonDocuments.h"

#include "BoxTable.h"

#include <string_view>
#include <utility>

namespace cli {

namespace {

// Where a report list breaks its lines: the array or object at `path` (its keys from the list down,
// "#" for any entry of an array) has each of its entries on a line of its own, indented by `indent`,
// and with `closeOnItsLine` its closing bracket too, when it has an entry.
struct LineBreaks {
    std::string_view path;
    int indent;
    bool closeOnItsLine;
};

constexpr LineBreaks kReportListBreaks[] = {
    {"", 0, true},                     // the files
    {"/#/pages", 2, false},            // boxes: the pages
    {"/#/pages/#/boxes", 4, false},    // boxes: a page's five boxes
    {"/#/rules", 2, true},             // check: the rules broken
    {"/#/rules/#/findings", 4, false}, // check: a rule's findings
};

// Writes JSON values in the layout JsonDocuments.h describes, a report list lying at `listAt` of the value
// written. In one line (serve's answers) a line break is left out, and the indentation after it stays.
class Printer {
  public:
    Printer(std::string listAt, bool oneLine) : mListAt(std::move(listAt)), mOneLine(oneLine) {}

    // `value`, which lies at `path`.
    void write(const Json& value, const std::string& path) {
        switch (value.type()) {
        case Json::value_t::object:
        case Json::value_t::array:
            container(value, path);
            break;
        case Json::value_t::number_float:
            mText += numberText(value.get<double>());
            break;
        default:
            // Strings, whole numbers, true, false and null as the library writes them.
            mText += value.dump(-1, ' ', false, Json::error_handler_t::replace);
            break;
        }
    }

    const std::string& text() const { return mText; }

  private:
    const LineBreaks* breaksAt(const std::string& path) const {
        if (path.compare(0, mListAt.size(), mListAt) != 0)
            return nullptr;
        const std::string_view inList = std::string_view(path).substr(mListAt.size());
        for (const LineBreaks& breaks : kReportListBreaks)
            if (breaks.path == inList)
                return &breaks;
        return nullptr;
    }

    void lineBreak(int indent) {
        if (!mOneLine)
            mText += '\n';
        mText.append(static_cast<size_t>(indent), ' ');
    }

    void container(const Json& value, const std::string& path) {
        const bool object = value.is_object();
        const LineBreaks* breaks = breaksAt(path);
        mText += object ? '{' : '[';
        bool first = true;
        for (auto member = value.begin(); member != value.end(); ++member) {
            if (!first)
                mText += breaks ? "," : ", ";
            if (breaks)
                lineBreak(breaks->indent);
            first = false;
            if (object) {
                mText += Json(member.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
                write(member.value(), path + "/" + member.key());
            } else {
                write(member.value(), path + "/#");
            }
        }
        if (breaks && breaks->closeOnItsLine && !first)
            lineBreak(0);
        mText += object ? '}' : ']';
    }

    std::string mListAt;
    bool mOneLine;
    std::string mText;
};

} // namespace

Json boxNumbers(double x0, double y0, double x1, double y1) {
    return Json::array({x0, y0, x1, y1});
}

Json pagesFromOne(const std::vector<int>& pages) {
    Json list = Json::array();
    for (int page : pages)
        list.push_back(page + 1);
    return list;
}

Json textOrNull(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

std::string jsonText(const Json& report) {
    Printer printer("", false);
    printer.write(report, "/#");
    return printer.text();
}

void JsonReportList::open() {
    if (mOn && !mOpen)
        mOut << "[";
    mOpen = true;
}

void JsonReportList::add(const Json& report) {
    if (!mOn)
        return;
    open();
    mOut << (mEntries ? ",\n" : "\n") << jsonText(report);
    mOut.flush();
    mEntries = true;
}

void JsonReportList::close() {
    if (!mOn)
        return;
    open();
    mOut << "\n]\n";
}

bool readJson(const std::string& text, Json& value) {
    Json read = Json::parse(text, nullptr, false);
    if (read.is_discarded())
        return false;
    value = std::move(read);
    return true;
}

std::string serveAnswerLine(const ServeAnswer& answer) {
    Json error;
    for (const std::string& message : answer.errors)
        error = error.is_null() ? message : error.get<std::string>() + "\n" + message;
    const Json line = {{"status", answer.status},
                       {"report", answer.report},
                       {"output", answer.output},
                       {"warnings", answer.warnings},
                       {"error", error}};
    Printer printer("/report", true);
    printer.write(line, "");
    return printer.text() + "\n";
}

} // namespace cli
