/*
 * Turns paths from the command line into open PDF documents: open() and openBytes() pick the
 * password for the path, then hand a lambda that does the opening to opened(), which turns any
 * exception into a message on standard error, an optional error string and a null result. Standard
 * input is read on the first bytesOf("-") and kept in the opener, so open("-") and any later
 * bytesOf("-") see the same bytes.
 */
#include "DocumentOpener.h"

#include "Channel.h"
#include "Options.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/PdfDocument.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace cli {

using host::formatted;
using host::translated;

namespace {

// The reason of an error about `path`, without the path the message starts with.
std::string reasonAbout(const std::string& path, const std::string& message) {
    // Strips a leading "path: " only when the message starts with exactly that; for path "a.pdf",
    // "a.pdf: is empty" becomes "is empty", and any other message is kept whole.
    return message.compare(0, path.size() + 2, path + ": ") == 0 ? message.substr(path.size() + 2) : message;
}

} // namespace

std::string DocumentOpener::bytesOf(const std::string& path) {
    if (path == "-") {
        // Standard input can be read only once, so its bytes are cached and every later call
        // returns the same copy, empty bytes included.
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
    // A stream that failed to open keeps its fail state, so a missing file throws instead of
    // giving empty bytes.
    if (!file)
        throw std::runtime_error(formatted(translated("cannot read {1}"), {path}));
    return all.str();
}

const std::string& DocumentOpener::passwordFor(const std::string& path) const {
    const auto own = mPasswords.find(path);
    return own != mPasswords.end() ? own->second : mPassword;
}

template <typename Open>
std::unique_ptr<host::DocumentBackend> DocumentOpener::opened(const std::string& path,
                                                              const std::string& password, std::string* error,
                                                              Open&& open) {
    std::string message;
    try {
        return open();
    } catch (const host::HostException& failure) {
        // The hint about --password is added only when the document needs a password and none was
        // given for this path.
        message = formatted(translated("cannot open {1}: {2}"), {path, reasonAbout(path, failure.what())}) +
                  (failure.code() == host::HostError::needsPassword && password.empty()
                       // MuPDF tried the empty password, which opens a file without a user password.
                       ? translated(" (give it with --password; a file that other readers open without one "
                                    "is encrypted in a way MuPDF 1.21 cannot read)")
                       : "");
    } catch (const std::exception& failure) {
        message = formatted(translated("cannot open {1}: {2}"), {path, reasonAbout(path, failure.what())});
    }
    tellError(message);
    if (error != nullptr)
        *error = message;
    return nullptr;
}

std::unique_ptr<host::DocumentBackend> DocumentOpener::open(const std::string& path, std::string* error) {
    const std::string& password = passwordFor(path);
    return opened(path, password, error, [&]() -> std::unique_ptr<host::DocumentBackend> {
        if (path == "-") {
            const std::string bytes = bytesOf(path);
            // Empty standard input is refused with a message shaped "-: ...", which reasonAbout
            // then shortens to the reason alone.
            if (bytes.empty())
                throw host::HostException(host::HostError::badDocument,
                                          std::string("-: ") + translated("is empty"));
            return host::openPdfDocumentFromBytes(bytes, "-", password);
        }
        return host::openPdfDocument(path, password);
    });
}

std::unique_ptr<host::DocumentBackend> DocumentOpener::openBytes(const std::string& bytes,
                                                                 const std::string& name,
                                                                 const std::string& path,
                                                                 std::string* error) {
    const std::string& password = passwordFor(path);
    return opened(name, password, error,
                  [&] { return host::openPdfDocumentFromBytes(bytes, name, password); });
}

void leaveLastDocument(const Options& options, host::DocumentBackend& document) {
    if (!options.staysOpen)
        document.endsWithProcess();
}

} // namespace cli
