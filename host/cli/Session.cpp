#include "Session.h"

#include "host/pdf/PdfDocument.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace cli {

namespace {

// The reason of an error about `path`, without the path the message starts with.
std::string reasonAbout(const std::string& path, const std::string& message) {
    return message.compare(0, path.size() + 2, path + ": ") == 0 ? message.substr(path.size() + 2) : message;
}

} // namespace

Session::Session(const Options& opts) : options(opts), host(opts.settings), loader(host) {
    host.trace().setEnabled(opts.trace);
    if (!opts.units.empty())
        host::sizeUnitsNamed(opts.units, units); // the option's value was checked when it was read
}

bool Session::loadPlugin() {
    std::string error;
    if (!loader.load(options.plugin, error)) {
        std::cerr << "kalvet-host: the plug-in was not loaded: " << error << "\n";
        return false;
    }
    for (const host::CaughtException& caught : host.caughtExceptions())
        std::cerr << "kalvet-host: " << caught.callback << " raised: " << caught.message << "\n";
    return true;
}

std::string Session::bytesOf(const std::string& path) {
    if (path == "-") {
        if (!mStandardInputRead) {
            std::ostringstream all;
            all << std::cin.rdbuf();
            mStandardInput = all.str();
            mStandardInputRead = true;
        }
        return mStandardInput;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream all;
    all << file.rdbuf();
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return all.str();
}

std::unique_ptr<host::DocumentBackend> Session::open(const std::string& path, std::string* error) {
    std::string message;
    try {
        if (path == "-") {
            const std::string bytes = bytesOf(path);
            if (bytes.empty())
                throw host::HostException(host::HostError::badDocument, "-: is empty");
            return host::openPdfDocumentFromBytes(bytes, "-", options.password);
        }
        return host::openPdfDocument(path, options.password);
    } catch (const host::HostException& failure) {
        message = "cannot open " + path + ": " + reasonAbout(path, failure.what()) +
                  (failure.code() == host::HostError::needsPassword && options.password.empty()
                       ? " (give it with --password)"
                       : "");
    } catch (const std::exception& failure) {
        message = "cannot open " + path + ": " + reasonAbout(path, failure.what());
    }
    std::cerr << "kalvet-host: " << message << "\n";
    if (error != nullptr)
        *error = message;
    return nullptr;
}

bool Session::runCommand(const std::string& name, int popUpEntry) {
    mCaughtBefore = host.caughtExceptions().size();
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
    if (host.caughtExceptions().size() == mCaughtBefore)
        return std::string();
    return host.caughtExceptions().back().message;
}

void Session::printTrace() {
    if (!options.trace)
        return;
    // Standard output may carry the result (--json, -o -); the trace then goes to standard error.
    std::ostream& out = options.json || options.output == "-" ? std::cerr : std::cout;
    out << "host calls:\n";
    for (const host::TraceEntry& entry : host.trace().entries())
        out << "  " << entry.operation << (entry.detail.empty() ? "" : " (" + entry.detail + ")") << "\n";
    host.trace().clear();
}

} // namespace cli
