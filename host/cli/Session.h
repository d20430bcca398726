// One run of kalvet-host: the test host with the plug-in loaded once, as a person starts the editor
// once and then opens, crops and saves file after file.
#pragma once

#include "BoxTable.h"
#include "DocumentOpener.h"
#include "DocumentsTidy.h"
#include "Options.h"
#include "host/core/Host.h"
#include "host/core/PluginLoader.h"

#include <memory>
#include <string>

namespace cli {

// A menu title in the host's 8-bit encoding (Mac Roman) as UTF-8, and back; the text itself when it
// cannot be converted.
std::string utf8FromMacRoman(const std::string& text);
std::string macRomanFromUtf8(const std::string& text);

class Session {
  public:
    explicit Session(const Options& options);

    // Loads the plug-in (once: a session that has it loaded keeps it); false, with the reason told on
    // standard error, when it did not load.
    bool loadPlugin();
    // Sets the session up for one job of a run that serves many (serve): `job` becomes its options, with
    // its units, passwords, trace and view; the plug-in and what it keeps stay loaded.
    void startJob(const Options& job);
    // The document at `path` through MuPDF ("-": standard input, read once); null, with the reason
    // told on standard error and put in `error` when given, when it cannot be opened.
    std::unique_ptr<host::DocumentBackend> open(const std::string& path, std::string* error = nullptr) {
        return mOpener.open(path, error);
    }
    // The bytes of the file at `path` ("-": what standard input held); throws when it cannot be read.
    std::string bytesOf(const std::string& path) { return mOpener.bytesOf(path); }
    // Chooses the menu item named `name`, or the tool button's pop-up entry `popUpEntry`, as options say.
    // False when the item or button is missing, the item is grey, or the command raised.
    bool runCommand(const std::string& name, int popUpEntry);
    // The message of the host exception the last command raised, or "".
    std::string lastFailure() const;
    // The host error of that exception (general when there was none).
    host::HostError lastFailureCode() const;
    // Prints the host calls recorded since the last clear, when --trace is on, and clears them.
    void printTrace();
    // The title of the menu item named `name` as the plug-in set it (in the host's language), as UTF-8;
    // `otherwise` when there is no such item.
    std::string menuItemTitle(const std::string& name, const std::string& otherwise);

    Options options;
    host::Host host;
    host::PluginLoader loader;
    cli::SizeUnits units; // --units, points when not given

  private:
    // Declared first, so that the run's tidying of the user's documents comes after everything else.
    DocumentsTidy mTidy;
    size_t mCaughtBefore = 0;
    bool mLoaded = false;
    DocumentOpener mOpener;
};

} // namespace cli
