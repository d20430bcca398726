// The commands of kalvet-host in one list. Everything about a command is read from here: parsing (the
// command word), which options it takes (Options.cpp, each option names its commands), --help and the
// man page's synopsis (held to it by a test), which program runs it, and the function that does.
//
// X(id, synopsis, description, needsPlugin, run):
//   id           the command word, and its CommandId
//   synopsis     what follows "kalvet-host [options] " in --help (its words translated)
//   description  one line for --help
//   needsPlugin  true: run by kalvet-host-run, which loads the test host and the plug-in; false: run by
//                kalvet-host itself, which starts in milliseconds
//   run          the function that runs it in kalvet-host-run: int run(Session&)
// kalvet-host expands the list without the run column, so it links none of those functions.
#pragma once

#include "host/core/Translation.h"

#include <string>

#define KALVET_HOST_COMMANDS(X)                                                                              \
    X(crop, N_("crop trim|bleed FILE.pdf... (-o OUT | --in-place | --dry-run)"),                             \
      N_("crop every page to its TrimBox or BleedBox through the plug-in's command, and save"), true,        \
      runCrop)                                                                                               \
    X(boxes, N_("boxes FILE.pdf..."), N_("each page's boxes"), false, runBoxesCommand)                       \
    X(check, N_("check FILE.pdf..."),                                                                        \
      N_("judge each page's boxes as prepress does: which boxes, how they nest, the bleed, one trim size"),  \
      false, runCheckCommand)                                                                                \
    X(set, N_("set BOX=VALUE... FILE.pdf... (-o OUT | --in-place | --dry-run)"),                             \
      N_("set, copy or remove page boxes (trim=10,10,200,287mm, crop=trim, bleed=trim+3mm, "                 \
         "trim=210x297mm@media, trim=a5@media, art=none) and save; a page without a TrimBox of its own "     \
         "keeps the one a reader took; numbers without a unit are in --units; sizes and edges as the page "  \
         "is seen"),                                                                                         \
      false, runSetCommand)                                                                                  \
    X(undo, N_("undo FILE.pdf... (-o OUT | --in-place | --dry-run)"),                                        \
      N_("remove the last update kalvet-host appended, giving back the file as it was before it"), false,    \
      runUndoCommand)                                                                                        \
    X(render, N_("render FILE.pdf -o OUT.png"), N_("the page view as the user sees it, as a PNG file"),      \
      true, runRenderCommand)                                                                                \
    X(menus, N_("menus [FILE.pdf]"), N_("the Kalvet menu and button as a person sees them"), true, runMenus) \
    X(choose, N_("choose ITEM [FILE.pdf]"),                                                                  \
      N_("choose a menu item by name (KALVET:showTrimBox) or by its titles (\"Edit > Kalvet > Show "         \
         "TrimBox\")"),                                                                                      \
      true, runChoose)                                                                                       \
    X(about, N_("about"), N_("the About box"), true, runAbout)                                               \
    X(info, N_("info"), N_("load the plug-in and report it"), true, runInfo)                                 \
    X(serve, N_("serve < JOBS"),                                                                             \
      N_("stay open for jobs: each line of standard input a command line as a JSON array of strings, each "  \
         "answered by one line of JSON on standard output; end of input ends it"),                           \
      true, runServeCommand)

namespace cli {

enum class CommandId {
#define KALVET_COMMAND_ID(id, synopsis, description, needsPlugin, run) id,
    KALVET_HOST_COMMANDS(KALVET_COMMAND_ID)
#undef KALVET_COMMAND_ID
};

// One command as every program sees it.
struct CommandInfo {
    CommandId id;
    const char* name;
    const char* synopsis;
    const char* description;
    bool needsPlugin;
};

// The commands in the order of the list.
inline constexpr CommandInfo kCommandInfo[] = {
#define KALVET_COMMAND_INFO(id, synopsis, description, needsPlugin, run)                                     \
    {CommandId::id, #id, synopsis, description, needsPlugin},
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
#define KALVET_COMMAND_COUNT(id, synopsis, description, needsPlugin, run) +1
                                             KALVET_HOST_COMMANDS(KALVET_COMMAND_COUNT)
#undef KALVET_COMMAND_COUNT
                                                 )) -
                                     1;

} // namespace cli
