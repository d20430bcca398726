/*
 * Keeps the single table of command-line options. Each OptionRow gives an option's name, the
 * placeholder for its value, the values it allows, the commands that take it as a bit set and its
 * help text. It also holds a lambda that stores the value into Options and returns false,
 * sometimes with a message, when the value is refused. findOption, takesOption, valueForm and
 * takesBoxName all read this table, so a new option needs only a new row and the fields it sets.
 */
#include "OptionTable.h"

#include "host/core/Translation.h"
#include "host/parse/OptionValues.h"
#include "host/parse/PageRange.h"

#include <fstream>
#include <iterator>

namespace cli {

using host::formatted;
using host::translated;

namespace {

// Each list of allowed values ends in nullptr, where valueForm's loop stops.
const char* const kViaValues[] = {"menu", "button", nullptr};
const char* const kLayoutValues[] = {"single", "continuous", "facing", nullptr};
const char* const kUnitValues[] = {"pt", "in", "mm", "cm", nullptr};
// An option whose values are these takes box names as people type them (TrimBox, trimbox).
const char* const kBoxValues[] = {"media", "crop", "bleed", "trim", "art", nullptr};

// Each command is one bit; a row's commands are these bits or-ed together, and takesOption tests
// them.
constexpr CommandSet kCrop = commandBit(CommandId::crop);
constexpr CommandSet kBoxes = commandBit(CommandId::boxes);
constexpr CommandSet kRender = commandBit(CommandId::render);
constexpr CommandSet kCheck = commandBit(CommandId::check);
constexpr CommandSet kUndo = commandBit(CommandId::undo);
constexpr CommandSet kSet = commandBit(CommandId::set);
// The commands that open a PDF file, and so may need its password.
constexpr CommandSet kOpenFiles = kCrop | kBoxes | kCheck | kRender | kUndo | kSet |
                                  commandBit(CommandId::menus) | commandBit(CommandId::choose);

// Reads a password file: each line either "PASSWORD", the password of every file, or
// "FILE<TAB>PASSWORD", the password of that file as the command line names it. The passwords are
// never shown.
bool readPasswordFile(const std::string& path, Options& options, std::string& error) {
    // A line without a tab sets the password for every file, and a later such line replaces an
    // earlier one. A line with a tab maps the name before the first tab to everything after it, so
    // a password may hold tabs but a file name may not. A repeated name keeps its last password.
    std::ifstream file(path);
    if (!file) {
        error = formatted(translated("--password-file: cannot read {1}"), {path});
        return false;
    }
    for (std::string line; std::getline(file, line);) {
        // Lines from a file with CRLF endings lose the carriage return, which would otherwise end
        // the password.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            options.password = line;
        else
            options.passwords[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return true;
}

// Builds a row's lambda that copies the value into `field`, which must be written through `o`, the
// lambda's Options parameter, as in KALVET_SET(o.output). It never refuses a value.
#define KALVET_SET(field)                                                                                    \
    [](Options& o, const std::string& v, std::string&) {                                                     \
        field = v;                                                                                           \
        return true;                                                                                         \
    }
// Works like KALVET_SET for options without a value: the field is set to true and the value is
// ignored.
#define KALVET_SWITCH(field)                                                                                 \
    [](Options& o, const std::string&, std::string&) {                                                       \
        field = true;                                                                                        \
        return true;                                                                                         \
    }

// findOption returns the first row with a given name, so a second row with the same name would
// never be found.
const OptionRow kOptions[] = {
    {"-o", "OUT", nullptr, kCrop | kSet | kUndo | kRender,
     N_("the output file; for crop, set and undo, a folder for several inputs (or one); - is standard "
        "output"),
     KALVET_SET(o.output)},
    {"--in-place", nullptr, nullptr, kCrop | kSet | kUndo,
     N_("save over the input (never done without this option)"), KALVET_SWITCH(o.inPlace)},
    {"--dry-run", nullptr, nullptr, kCrop | kSet | kUndo, N_("say what would change and write nothing"),
     KALVET_SWITCH(o.dryRun)},
    {"--box-tables", nullptr, nullptr, kCrop, N_("print every page's boxes before and after"),
     KALVET_SWITCH(o.boxTables)},
    {"--sizes", nullptr, nullptr, kCrop,
     N_("print the sizes of the cropped pages before and after, a line for each run of like pages "
        "(--dry-run prints them always)"),
     KALVET_SWITCH(o.sizes)},
    {"--via", "WAY", kViaValues, kCrop,
     N_("choose the command in the Kalvet submenu (default) or the button's pop-up"),
     [](Options& o, const std::string& v, std::string&) {
         // Anything but "menu" becomes Via::button.
         o.via = v == "menu" ? Via::menu : Via::button;
         return true;
     }},
    {"--full", nullptr, nullptr, kCrop | kSet, N_("save as a full rewrite instead of an incremental update"),
     KALVET_SWITCH(o.full)},
    {"--break-signatures", nullptr, nullptr, kCrop | kSet,
     N_("change and save even where signatures or a certification stop verifying"),
     KALVET_SWITCH(o.breakSignatures)},
    {"--layout", "LAYOUT", kLayoutValues, kRender, N_("the page layout of the view"),
     [](Options& o, const std::string& v, std::string&) {
         // Only "continuous" and "facing" are named; any other value, "single" among them, gives a
         // single-page layout.
         o.render.layout = v == "continuous" ? host::PageLayout::continuous
                           : v == "facing"   ? host::PageLayout::facing
                                             : host::PageLayout::singlePage;
         return true;
     }},
    {"--zoom", "Z", nullptr, kRender, N_("pixels per point (0.05 to 16)"),
     [](Options& o, const std::string& v, std::string&) {
         return parseDecimalNumber(v, 0.05, 16, o.render.zoom);
     }},
    {"--page", "N", nullptr, kRender, N_("the page shown first"),
     [](Options& o, const std::string& v, std::string&) {
         long page = 0;
         // The page is bounded by 1 and 1000000000 before the cast, so it fits an int.
         if (!parseWholeNumber(v, 1, 1000000000, page))
             return false;
         o.render.page = static_cast<int>(page);
         return true;
     }},
    {"--pages", "RANGE", nullptr, kBoxes | kCheck | kSet | kRender,
     N_("only those pages, as qpdf reads them: 1-3,7,z (z and r1 are the last page; :odd or :even may end "
        "the list); render shows consecutive pages whole, in a continuous view sized to fit them"),
     [](Options& o, const std::string& v, std::string& e) {
         // The text is stored before it is checked, so a malformed range stays in Options while
         // the error from pageRangeIsWellFormed is returned.
         o.pages = v;
         return pageRangeIsWellFormed(v, e);
     }},
    {"--boxes", nullptr, nullptr, kRender,
     N_("outline every page's MediaBox (grey), CropBox (black), BleedBox (blue), TrimBox (green) and ArtBox "
        "(orange), at least two pixels wide, with a legend naming the boxes the pages shown have and their "
        "sizes in the --units; the plug-in's red TrimBox outline is drawn as before when its setting is on"),
     [](Options& o, const std::string&, std::string&) {
         o.render.boxes = true;
         return true;
     }},
    {"--box", "BOX", kBoxValues, kRender,
     N_("show each page cut to that box instead of its CropBox, as Ghostscript's -dUseTrimBox does (a page "
        "without the box shows its CropBox)"),
     [](Options& o, const std::string& v, std::string&) {
         // The value is stored as the name pageBoxName gives for the box, so "TrimBox" and
         // "trimbox" end up as the same text.
         host::PageBox box = host::PageBox::media;
         if (!pageBoxNamed(v, box))
             return false;
         o.render.box = host::pageBoxName(box);
         return true;
     }},
    {"--bleed", "LENGTH", nullptr, kCheck,
     N_("the least bleed between the TrimBox and the BleedBox: 3mm, 0.125in, 9 (in --units, points without "
        "it), or four for the edges as the page is seen, left, bottom, right, top: 3,3,3,5mm"),
     [](Options& o, const std::string& v, std::string&) {
         // Only the text is kept, because a bare number is read in --units, which may come later
         // on the command line. bleedAsked tells a given value from none.
         o.check.bleedAsked = true;
         o.check.bleedText = v;
         return true;
     }},
    {"--tolerance", "LENGTH", nullptr, kCheck,
     N_("how far sizes and bleeds may fall short and still count as equal (default 1pt; a bare number is "
        "in --units)"),
     KALVET_SET(o.check.toleranceText)},
    {"--force", nullptr, nullptr, kSet,
     N_("set the boxes even where the result breaks their nesting (a TrimBox outside the BleedBox, say)"),
     KALVET_SWITCH(o.force)},
    {"--strict", nullptr, nullptr, kCheck, N_("a warning fails the file too (exit 9)"),
     KALVET_SWITCH(o.check.strict)},
    {"--size", "WxH", nullptr, kRender, N_("the window; the first screenful is drawn"),
     [](Options& o, const std::string& v, std::string&) {
         // sized records that --size was given, apart from whatever width and height hold by
         // default.
         if (!parseWindowSize(v, o.render.width, o.render.height))
             return false;
         o.render.sized = true;
         return true;
     }},
    {"--timeout", "SECONDS", nullptr, kRender,
     N_("give up when the view is not drawn within this time (exit 8, nothing written)"),
     [](Options& o, const std::string& v, std::string&) {
         // The limit runs from a millisecond up to a week, in seconds.
         return parseDecimalNumber(v, 0.001, 7 * 24 * 3600, o.render.timeout);
     }},
    {"--max-memory", "MB", nullptr, kRender,
     N_("give up when drawing would take more memory than this: the view's pixels and MuPDF's own (exit 8, "
        "nothing written)"),
     [](Options& o, const std::string& v, std::string&) {
         // The value is a whole number of megabytes, bounded by 1 and 1073741824.
         return parseWholeNumber(v, 1, 1L << 30, o.render.maxMemoryMb);
     }},
    {"--overlay", nullptr, nullptr, kRender,
     N_("show the plug-in's TrimBox outline for this run, whatever its saved setting: the plug-in runs with "
        "its default settings in a settings folder of the run's own, and the user's stay as they are"),
     KALVET_SWITCH(o.render.overlay)},
    {"--units", "UNITS", kUnitValues, kCrop | kBoxes | kCheck | kSet | kRender,
     N_("the units of sizes in box tables and reports, of the corners of the boxes boxes reports, and of "
        "numbers given without a unit (render: the host's page units, for the labels, and the sizes in the "
        "--boxes legend)"),
     KALVET_SET(o.units)},
    {"--json", nullptr, nullptr, kBoxes | kCheck | kCrop | kSet | kUndo,
     N_("the report as JSON on standard output, one object per file (schema in the manual page, "
        "kalvet-host(1))"),
     KALVET_SWITCH(o.json)},
    {"--all-pages", nullptr, nullptr, kBoxes,
     N_("a set of rows for every page, where the table otherwise shows a run of like pages once"),
     KALVET_SWITCH(o.allPages)},
    {"--quiet", nullptr, nullptr, kEveryCommand,
     N_("print nothing but errors: no summary, warning or progress"), KALVET_SWITCH(o.quiet)},
    {"--password", "PW", nullptr, kOpenFiles,
     N_("an encrypted file's user or owner password (the owner's lifts limits); it shows in the list of "
        "processes, which --password-file avoids"),
     KALVET_SET(o.password)},
    {"--password-file", "FILE", nullptr, kOpenFiles,
     N_("read the passwords from FILE: a line PASSWORD for every file, and lines FILE.pdf<TAB>PASSWORD for "
        "particular ones"),
     [](Options& o, const std::string& v, std::string& e) { return readPasswordFile(v, o, e); }},
    {"--plugin", "PATH", nullptr, kEveryCommand,
     N_("the plug-in (default: $KALVET_PLUGIN, else the one installed beside kalvet-host, else the one its "
        "build made)"),
     KALVET_SET(o.plugin)},
    {"--language", "CODE", nullptr, kEveryCommand,
     N_("the host's language, as the editor names it: ENU, DEU, FRA, ITA, ESP, NLD, SVE, DAN, SUO, NOR, PTB, "
        "JPN, KOR, CHS or CHT, in any case; de and en name DEU and ENU (default: DEU for a German locale, "
        "else "
        "ENU)"),
     [](Options& o, const std::string& v, std::string& e) {
         // An empty code means editorLanguage did not know the value. languageGiven marks that the
         // user chose the language rather than leaving the default.
         const std::string code = editorLanguage(v);
         if (!code.empty()) {
             o.settings.language = code;
             o.languageGiven = true;
             return true;
         }
         e = formatted(translated("--language wants a language of the editor such as ENU or DEU, not {1}"),
                       {v});
         return false;
     }},
    {"--host-version", "M.m", nullptr, kEveryCommand, N_("host version (default 15.0)"),
     [](Options& o, const std::string& v, std::string& e) {
         // The version goes into the settings as separate major and minor numbers; anything but
         // MAJOR.MINOR is refused with the text quoted.
         if (!parseVersion(v, o.settings.versionMajor, o.settings.versionMinor)) {
             e = formatted(translated("--host-version wants MAJOR.MINOR, not {1}"), {v});
             return false;
         }
         return true;
     }},
    {"--table", "NAME=M.m", nullptr, kEveryCommand,
     N_("offer the host table NAME at version M.m (repeatable)"),
     [](Options& o, const std::string& v, std::string& e) {
         // Each --table adds or replaces the entry for its NAME, so repeating a name keeps the
         // last version given.
         std::string table;
         ASInt16 major = 0, minor = 0;
         if (!parseTableVersion(v, table, major, minor)) {
             e = formatted(translated("--table wants NAME=MAJOR.MINOR, not {1}"), {v});
             return false;
         }
         o.settings.tableVersions[table] = ASCalcVersion(major, minor);
         return true;
     }},
    {"--trace", nullptr, nullptr, kEveryCommand, N_("print the host calls the plug-in made"),
     KALVET_SWITCH(o.trace)},
    {"--help", nullptr, nullptr, kEveryCommand, N_("print this help and end (also -h, and the command help)"),
     KALVET_SWITCH(o.help)},
    {"--version", nullptr, nullptr, kEveryCommand, N_("print the plug-in's and the host's versions and end"),
     KALVET_SWITCH(o.version)},
};

#undef KALVET_SET
#undef KALVET_SWITCH

} // namespace

// Returns a copy of the whole table, in the order its rows are written.
OptionRows optionRows() {
    return {std::begin(kOptions), std::end(kOptions)};
}

// Searches the table in order for an exact match on the full name.
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& option : kOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

bool takesBoxName(const OptionRow& option) {
    return option.allowed == kBoxValues;
}

// Joins the allowed values with "|" when there are any, and otherwise gives the placeholder:
// "menu|button" for --via, "Z" for --zoom.
std::string valueForm(const OptionRow& option) {
    if (option.allowed == nullptr)
        return option.value;
    std::string text;
    for (size_t i = 0; option.allowed[i] != nullptr; ++i)
        text += (i == 0 ? "" : "|") + std::string(option.allowed[i]);
    return text;
}

// An unknown name is taken by no command.
bool takesOption(CommandId id, const std::string& name) {
    const OptionRow* row = findOption(name);
    return row != nullptr && (row->commands & commandBit(id)) != 0;
}

} // namespace cli
