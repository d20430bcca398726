// What differs between an object as the input holds it and as a save wrote it, said in words a reader
// can act on: the path down to the difference, and the cause where MuPDF is known not to keep a name.
#include "host/pdf/RawObject.h"

#include "host/core/Translation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host::pdf {

namespace {

// `bytes` for a message: a byte that is not a visible ASCII character as #XX, as a name writes it.
std::string printable(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f) {
            shown.push_back(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "#%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

// A name for a message: as written, cut to a readable length, with its length when cut.
std::string shownName(const RawValue& name) {
    const std::string& written = name.written.empty() ? name.text : name.written;
    if (written.size() <= 40)
        return "/" + printable(written);
    return "/" + printable(written.substr(0, 32)) + "... (" +
           formatted(translated("{1} bytes"), {std::to_string(name.text.size())}) + ")";
}

std::string shownValue(const RawValue& value) {
    switch (value.kind) {
    case RawValue::Kind::null:
        return "null";
    case RawValue::Kind::boolean:
    case RawValue::Kind::number:
    case RawValue::Kind::word:
        return printable(value.text);
    case RawValue::Kind::name:
        return shownName(value);
    case RawValue::Kind::string:
        return translated("a string");
    case RawValue::Kind::array:
        return translated("an array");
    case RawValue::Kind::dictionary:
        return translated("a dictionary");
    case RawValue::Kind::reference:
        return std::to_string(value.objectNumber) + " " + std::to_string(value.generation) + " R";
    }
    return {};
}

// Why a name may not come back as the input holds it, when MuPDF is known not to keep it.
std::string nameCause(const RawValue& name) {
    if (name.text.size() > kLongestMuPdfName)
        return formatted(translated("the name {1} is longer than the {2} bytes MuPDF keeps of a name"),
                         {shownName(name), std::to_string(kLongestMuPdfName)});
    if (name.strayHash)
        return formatted(translated("the name {1} holds a # that starts no escape, which MuPDF writes as "
                                    "another name"),
                         {shownName(name)});
    return {};
}

// The causes found in `value` (the input's), for a difference under it.
std::string causeWithin(const RawValue& value) {
    if (value.kind == RawValue::Kind::name)
        return nameCause(value);
    for (const RawValue& item : value.items)
        if (std::string cause = causeWithin(item); !cause.empty())
            return cause;
    for (const auto& [key, item] : value.entries) {
        if (std::string cause = nameCause(key); !cause.empty())
            return cause;
        if (std::string cause = causeWithin(item); !cause.empty())
            return cause;
    }
    return {};
}

bool sameNumber(double a, double b) {
    if (a == b)
        return true;
    // MuPDF holds a real number in single precision and writes the shortest decimal that reads back
    // as that value.
    return static_cast<float>(a) == static_cast<float>(b) ||
           std::fabs(a - b) <= std::fabs(a) * 1.2e-7 + 1e-30;
}

bool isPageDictionary(const RawValue& value) {
    for (const auto& [key, item] : value.entries)
        if (key.text == "Type" && item.kind == RawValue::Kind::name && item.text == "Page")
            return true;
    return false;
}

// A key or item on the way from an object down to where it differs.
struct Step {
    const RawValue* key; // a dictionary's key, or null for an array's item
    size_t index;
};

class Comparison {
  public:
    Comparison(const std::vector<std::string>& changed, const std::vector<std::string>& onPages,
               bool compareStrings)
        : mChanged(changed), mOnPages(onPages), mCompareStrings(compareStrings) {}

    // What differs between `before` and `after`, the object itself when `top`; empty when nothing does.
    std::string compare(const RawValue& before, const RawValue& after, bool top) {
        if (before.kind != after.kind) {
            if (std::string cause = causeWithin(before); !cause.empty())
                return at(cause);
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownValue(before), shownValue(after)}));
        }
        switch (before.kind) {
        case RawValue::Kind::null:
            return {};
        case RawValue::Kind::boolean:
        case RawValue::Kind::word:
            if (before.text == after.text)
                return {};
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownValue(before), shownValue(after)}));
        case RawValue::Kind::number:
            if (sameNumber(before.number, after.number))
                return {};
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownValue(before), shownValue(after)}));
        case RawValue::Kind::name:
            if (sameName(before, after))
                return {};
            if (std::string cause = nameCause(before); !cause.empty())
                return at(cause);
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownName(before), shownName(after)}));
        case RawValue::Kind::string:
            if (!mCompareStrings || before.text == after.text)
                return {};
            return at(translated("a string is written with other bytes"));
        case RawValue::Kind::reference:
            if (before.objectNumber == after.objectNumber && before.generation == after.generation)
                return {};
            return at(formatted(translated("{1} in the input is written as {2}"),
                                {shownValue(before), shownValue(after)}));
        case RawValue::Kind::array:
            for (size_t k = 0; k < before.items.size() && k < after.items.size(); ++k) {
                mPath.push_back(Step{nullptr, k});
                std::string found = compare(before.items[k], after.items[k], false);
                mPath.pop_back();
                if (!found.empty())
                    return found;
            }
            if (before.items.size() != after.items.size())
                return at(
                    formatted(translated("an array of {1} items is written with {2}"),
                              {std::to_string(before.items.size()), std::to_string(after.items.size())}));
            return {};
        case RawValue::Kind::dictionary:
            return compareDictionaries(before, after, top);
        }
        return {};
    }

  private:
    // The path down to here, as "/Resources/Font[0]".
    std::string path() const {
        std::string shown;
        for (const Step& step : mPath)
            shown += step.key ? shownName(*step.key) : "[" + std::to_string(step.index) + "]";
        return shown;
    }

    // `what`, said of the place the comparison is at.
    std::string at(const std::string& what) const {
        const std::string where = path();
        return where.empty() ? what : where + ": " + what;
    }

    static bool sameName(const RawValue& before, const RawValue& after) {
        // A # that starts no escape has no one meaning: only the same bytes are the same name.
        if (before.strayHash || after.strayHash)
            return before.written == after.written;
        return before.text == after.text;
    }

    // The key as compared: a name with a stray # by its bytes, any other by what it decodes to.
    static std::string keyOf(const RawValue& key) { return key.strayHash ? "#" + key.written : key.text; }

    using Entry = std::pair<RawValue, RawValue>;
    using Keyed = std::vector<std::pair<std::string, const Entry*>>;

    // The entries of `dictionary` by key; of two with one key, the last counts.
    static Keyed keyed(const RawValue& dictionary) {
        Keyed entries;
        entries.reserve(dictionary.entries.size());
        for (const Entry& entry : dictionary.entries)
            entries.emplace_back(keyOf(entry.first), &entry);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Keyed last;
        last.reserve(entries.size());
        for (size_t k = 0; k < entries.size(); ++k)
            if (k + 1 == entries.size() || entries[k + 1].first != entries[k].first)
                last.push_back(entries[k]);
        return last;
    }

    static const Entry* find(const Keyed& entries, const std::string& key) {
        const auto found =
            std::lower_bound(entries.begin(), entries.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
        return found != entries.end() && found->first == key ? found->second : nullptr;
    }

    std::string compareDictionaries(const RawValue& before, const RawValue& after, bool top) {
        const std::vector<std::string>* skipped = top                        ? &mChanged
                                                  : isPageDictionary(before) ? &mOnPages
                                                                             : nullptr;
        // A null entry is none.
        const Keyed written = keyed(after);
        const Keyed held = keyed(before);
        for (const auto& [key, entry] : held) {
            if (isChanged(skipped, entry->first))
                continue;
            const Entry* found = find(written, key);
            if (!found) {
                if (entry->second.kind == RawValue::Kind::null)
                    continue;
                if (std::string cause = nameCause(entry->first); !cause.empty())
                    return at(cause);
                return formatted(translated("{1} is not written"), {path() + shownName(entry->first)});
            }
            mPath.push_back(Step{&entry->first, 0});
            std::string difference = compare(entry->second, found->second, false);
            mPath.pop_back();
            if (!difference.empty())
                return difference;
        }
        for (const auto& [key, entry] : written) {
            if (isChanged(skipped, entry->first) || find(held, key) ||
                entry->second.kind == RawValue::Kind::null)
                continue;
            return formatted(translated("{1} is written where the input has none"),
                             {path() + shownName(entry->first)});
        }
        return {};
    }

    static bool isChanged(const std::vector<std::string>* skipped, const RawValue& key) {
        if (!skipped || key.strayHash)
            return false;
        return std::find(skipped->begin(), skipped->end(), key.text) != skipped->end();
    }

    const std::vector<std::string>& mChanged;
    const std::vector<std::string>& mOnPages;
    bool mCompareStrings;
    std::vector<Step> mPath;
};

} // namespace

std::string rawDifference(const RawValue& before, const RawValue& after,
                          const std::vector<std::string>& changed, const std::vector<std::string>& onPages,
                          bool compareStrings) {
    Comparison comparison(changed, onPages, compareStrings);
    return comparison.compare(before, after, true);
}

} // namespace host::pdf
