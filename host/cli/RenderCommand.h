// kalvet-host render: a page view of a PDF file, drawn by the host with the plug-in loaded, as a PNG.
#pragma once

#include "host/core/Host.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

struct RenderRequest {
    host::HostSettings settings;
    std::string plugin;
    std::string input;
    std::string output;
    std::string password; // of an encrypted file, or empty
    // The render options, each "--name=value" (kalvet-host --help lists them).
    std::vector<std::string> options;
    bool trace = false; // print the host calls the plug-in made
    bool quiet = false; // print only errors
};

// Loads the plug-in, opens the file in a window, draws its page view (with the did-draw notification,
// so the overlay shows when the user's setting has it on) and writes the PNG. Returns the exit code:
// 0, 1 for a bad option, 2 for a document that cannot be read, 3 for a plug-in that does not load,
// 4 for a PNG that cannot be written. Messages go to `err`, the summary to `out`.
int runRender(const RenderRequest& request, std::ostream& out, std::ostream& err);

} // namespace cli
