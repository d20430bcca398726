/*
 * Holds one run's host, plug-in loader, units and password opener, and converts menu titles
 * between Mac Roman and UTF-8 through Core Foundation. The constructor derives the host settings
 * from the options. loadPlugin loads the plug-in only once, and startJob resets the per-job state
 * while the plug-in stays loaded. runCommand records how many host exceptions were caught before
 * the command, so that lastFailure and lastFailureCode report only the ones raised since.
 * printTrace empties the trace once it has printed it.
 */
#include "Session.h"

#include "host/core/Translation.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstring>

#include <iostream>

namespace cli {

using host::formatted;
using host::translated;

namespace {

// `text` from `from` into `to` through Core Foundation's conversion (the stand-in's, with Apple's own Mac
// Roman table: the one the plug-in's titles were made with); `text` itself when it cannot be converted.
std::string convert(const std::string& text, CFStringEncoding from, CFStringEncoding to) {
    // The result is null when the bytes are not valid in `from`, and the text then comes back
    // unchanged.
    CFStringRef string =
        CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                                static_cast<CFIndex>(text.size()), from, false);
    if (string == nullptr)
        return text;
    // The worst-case byte count for `to`, plus one for the terminating NUL that CFStringGetCString
    // writes.
    const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), to) + 1;
    std::string out(static_cast<size_t>(size), '\0');
    const bool converted = CFStringGetCString(string, &out[0], size, to);
    CFRelease(string);
    // When a character has no form in `to`, such as a UTF-8 character outside Mac Roman, the
    // original text is returned rather than a partial result.
    if (!converted)
        return text;
    // The buffer was sized for the worst case, so it is cut at the first NUL to drop the unused
    // zero padding.
    out.resize(std::strlen(out.c_str()));
    return out;
}

} // namespace

std::string utf8FromMacRoman(const std::string& text) {
    return convert(text, kCFStringEncodingMacRoman, kCFStringEncodingUTF8);
}

std::string macRomanFromUtf8(const std::string& text) {
    return convert(text, kCFStringEncodingUTF8, kCFStringEncodingMacRoman);
}

std::string Session::menuItemTitle(const std::string& name, const std::string& otherwise) {
    const host::HostMenuItem* item = host.findMenuItem(name);
    // The plug-in's titles are kept in the host's 8-bit encoding, so they are converted to UTF-8
    // for output.
    return item != nullptr ? utf8FromMacRoman(item->title) : otherwise;
}

namespace {

// The host's settings for a run: those the options set, with --units as the host's page units and
// render's options as the view a window opens with.
host::HostSettings hostSettingsOf(const Options& options) {
    host::HostSettings settings = options.settings;
    // The page-units preference from the settings is overridden only when --units was given.
    if (!options.units.empty())
        settings.preferences[avpPageUnits] = sizeUnitsOfOption(options.units).pageUnits;
    const RenderSettings& render = options.render;
    settings.viewState.layout = render.layout;
    settings.viewState.zoom = render.zoom;
    settings.viewState.width = render.width;
    settings.viewState.height = render.height;
    // render.page counts from 1 and the view state counts from 0, so page 1 is shown as index 0.
    settings.viewState.shownPage = render.page - 1;
    return settings;
}

} // namespace

// loader is built from host, which is declared before it, so the host is already constructed when
// the loader receives it.
Session::Session(const Options& opts)
    : options(opts), host(hostSettingsOf(opts)), loader(host), units(sizeUnitsOfOption(opts.units)),
      mOpener(opts.password, opts.passwords) {
    host.trace().setEnabled(opts.trace);
}

bool Session::loadPlugin() {
    if (mLoaded)
        return true;
    mTidy.noteFolders();
    std::string error;
    if (!loader.load(options.plugin, error)) {
        tellError(formatted(translated("the plug-in was not loaded: {1}"), {error}));
        return false;
    }
    // Exceptions raised while the plug-in loads are told on standard error but do not make the
    // load fail.
    for (const host::CaughtException& caught : host.caughtExceptions())
        tellError(formatted(translated("{1} raised: {2}"), {caught.callback, caught.message}));
    // This is set only after a successful load, so a failed load can be tried again on the next
    // call.
    mLoaded = true;
    return true;
}

void Session::startJob(const Options& job) {
    options = job;
    units = sizeUnitsOfOption(job.units);
    mOpener = DocumentOpener(job.password, job.passwords);
    const host::HostSettings wanted = hostSettingsOf(job);
    // Only the page-units preference and the view state are taken from the job; every other host
    // setting keeps what the session was built with.
    host.settings().preferences[avpPageUnits] = wanted.preferences.at(avpPageUnits);
    host.settings().viewState = wanted.viewState;
    host.trace().setEnabled(job.trace);
    host.trace().clear();
    // What earlier jobs' commands raised was told with them.
    host.forgetCaughtExceptions();
    // The caught list was just emptied, so the baseline goes back to zero to match it.
    mCaughtBefore = 0;
}

bool Session::runCommand(const std::string& name, int popUpEntry) {
    // Taking the count before the command runs lets lastFailure and lastFailureCode see only
    // exceptions this command raised.
    mCaughtBefore = host.caughtExceptions().size();
    // On the button path `name` is not used; the pop-up answer is queued before the click so the
    // entry is chosen when the pop-up opens.
    if (options.via == Via::button) {
        host::HostToolButton* button = host.findToolButton("Kalvet");
        if (button == nullptr)
            return false;
        host.answerNextPopUp(popUpEntry);
        return host.clickToolButton(button);
    }
    host::HostMenuItem* item = host.findMenuItem(name);
    return item != nullptr && host.executeMenuItem(item);
}

std::string Session::lastFailure() const {
    // An unchanged count means the last command raised nothing.
    if (host.caughtExceptions().size() == mCaughtBefore)
        return std::string();
    return host.caughtExceptions().back().message;
}

host::HostError Session::lastFailureCode() const {
    if (host.caughtExceptions().size() == mCaughtBefore)
        return host::HostError::general;
    return host.caughtExceptions().back().code;
}

void Session::printTrace() {
    if (!options.trace)
        return;
    // Standard output may carry the result (--json, -o -); the trace then goes to standard error.
    std::ostream& out = options.json || options.output == "-" ? std::cerr : std::cout;
    out << translated("host calls:") << "\n";
    for (const host::TraceEntry& entry : host.trace().entries())
        out << "  " << entry.operation << (entry.detail.empty() ? "" : " (" + entry.detail + ")") << "\n";
    host.trace().clear();
}

} // namespace cli
