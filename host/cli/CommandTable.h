// The commands of kalvet-host in one list. Everything about a command is read from here: parsing (the
// command word), which options it takes (Options.cpp, each option names its commands), --help and the
// man page's synopsis (held to it by a test), which program runs it, and the function that does.
//
// X(id, synopsis, description, front, run):
//   id           the command word, and its CommandId
//   synopsis     what follows "kalvet-host [options] " in --help (its words translated)
//   description  one line for --help
//   front        the function kalvet-host runs the command with itself, in milliseconds with MuPDF alone:
//                int front(const Options&); or the word needsPlugin: the command needs the plug-in, and
//                kalvet-host hands its command line to kalvet-host-run, which loads the test host and the
//                plug-in. This column alone decides which program runs a command.
//   run          the function that runs it in kalvet-host-run: int run(Session&)
// kalvet-host (FrontMain.cpp) expands the list with the front column and without the run column, so it
// links none of kalvet-host-run's functions; the other expansions leave the front column out.
#pragma once

#include "host/core/Translation.h"

#include <string>

#define KALVET_HOST_COMMANDS(X)                                                                              \
    X(crop, N_("crop trim|bleed FILE.pdf... (-o OUT | --in-place | --dry-run)"),                             \
      N_("crop every page to its TrimBox or BleedBox through the plug-in's command, and save"), needsPlugin, \
      runCrop)                                                                                               \
    X(boxes, N_("boxes FILE.pdf..."), N_("each page's boxes"), runBoxes, runBoxesCommand)                    \
    X(check, N_("check FILE.pdf..."),                                                                        \
      N_("judge each page's boxes as prepress does: which boxes, how they nest, the bleed, one trim size"),  \
      runCheck, runCheckCommand)                                                                             \
    X(set, N_("set BOX=VALUE... FILE.pdf... (-o OUT | --in-place | --dry-run)"),                             \
      N_("set, copy or remove page boxes (trim=10,10,200,287mm, crop=trim, bleed=trim+3mm, "                 \
         "trim=210x297mm@media, trim=a5@media, art=none) and save; a page without a TrimBox of its own "     \
         "keeps the one a reader took; numbers without a unit are in --units; sizes and edges as the page "  \
         "is seen"),                                                                                         \
      runSet, runSetCommand)                                                                                 \
    X(undo, N_("undo FILE.pdf... (-o OUT | --in-place | --dry-run)"),                                        \
      N_("remove the last update kalvet-host appended, giving back the file as it was before it"), runUndo,  \
      runUndoCommand)                                                                                        \
    X(render, N_("render FILE.pdf -o OUT.png"), N_("the page view as the user sees it, as a PNG file"),      \
      needsPlugin, runRenderCommand)                                                                         \
    X(menus, N_("menus [FILE.pdf]"), N_("the Kalvet menu and button as a person sees them"), needsPlugin,    \
      runMenus)                                                                                              \
    X(choose, N_("choose ITEM [FILE.pdf]"),                                                                  \
      N_("choose a menu item by name (KALVET:showTrimBox) or by its titles (\"Edit > Kalvet > Show "         \
         "TrimBox\")"),                                                                                      \
      needsPlugin, runChoose)                                                                                \
    X(about, N_("about"), N_("the About box"), needsPlugin, runAbout)                                        \
    X(info, N_("info"), N_("load the plug-in and report it"), needsPlugin, runInfo)                          \
    X(serve, N_("serve < JOBS"),                                                                             \
      N_("stay open for jobs: each line of standard input a command line as a JSON array of strings, each "  \
         "answered by one line of JSON on standard output; end of input ends it"),                           \
      needsPlugin, runServeCommand)

namespace cli {

enum class CommandId {
#define KALVET_COMMAND_ID(id, synopsis, description, front, run) id,
    KALVET_HOST_COMMANDS(KALVET_COMMAND_ID)
#undef KALVET_COMMAND_ID
};

// One command as every program sees it.
struct CommandInfo {
    CommandId id;
    const char* name;
    const char* synopsis;
    const char* description;
    bool needsPlugin; // its front column is the word needsPlugin: kalvet-host-run runs it
};

// Whether `front`, a front column as written, is the word needsPlugin.
constexpr bool namesNeedsPlugin(const char* front) {
    const char* word = "needsPlugin";
    while (*front != '\0' && *front == *word) {
        ++front;
        ++word;
    }
    return *front == *word;
}

// The commands in the order of the list.
inline constexpr CommandInfo kCommandInfo[] = {
#define KALVET_COMMAND_INFO(id, synopsis, description, front, run)                                           \
    {CommandId::id, #id, synopsis, description, namesNeedsPlugin(#front)},
    KALVET_HOST_COMMANDS(KALVET_COMMAND_INFO)
#undef KALVET_COMMAND_INFO
};

// The command named `name`; null for a word that is none.
const CommandInfo* findCommand(const std::string& name);

// A set of commands, as the options name the commands that take them.
using CommandSet = unsigned;
constexpr CommandSet commandBit(CommandId id) {
    return 1u << static_cast<unsigned>(id);
}
constexpr CommandSet kEveryCommand = (1u << (0
#define KALVET_COMMAND_COUNT(id, synopsis, description, front, run) +1
                                             KALVET_HOST_COMMANDS(KALVET_COMMAND_COUNT)
#undef KALVET_COMMAND_COUNT
                                                 )) -
                                     1;

} // namespace cli
