// Opening the PDF files a command names, through MuPDF, with the reason told in plain words when one
// cannot be opened. "-" is standard input, read once and kept.
#pragma once

#include "host/core/DocumentBackend.h"

#include <map>
#include <memory>
#include <string>

namespace cli {

struct Options;

// Leaves the document of the run's last file to the end of the process (endsWithProcess: freeing a large
// one object by object takes a tenth of a second), unless the process goes on after the command, as in
// a job of serve, where every document is freed when it closes.
void leaveLastDocument(const Options& options, host::DocumentBackend& document);

class DocumentOpener {
  public:
    // `password` opens every file; `passwords` holds the passwords of particular files, by their paths
    // as given, and takes precedence.
    explicit DocumentOpener(std::string password, std::map<std::string, std::string> passwords = {})
        : mPassword(std::move(password)), mPasswords(std::move(passwords)) {}

    // The document at `path` through MuPDF ("-": standard input, read once); null, with the reason
    // told on standard error and put in `error` when given, when it cannot be opened.
    std::unique_ptr<host::DocumentBackend> open(const std::string& path, std::string* error = nullptr);
    // The document held in `bytes`, called `name` in messages, opened with the password given for the
    // file at `path`; null, with the reason told, as open() does.
    std::unique_ptr<host::DocumentBackend> openBytes(const std::string& bytes, const std::string& name,
                                                     const std::string& path, std::string* error = nullptr);
    // The bytes of the file at `path` ("-": what standard input held); throws when it cannot be read.
    std::string bytesOf(const std::string& path);

  private:
    // What `open` (which raises as the store does) gives, or null with the reason told, the file called
    // `path` in the message.
    template <typename Open>
    std::unique_ptr<host::DocumentBackend> opened(const std::string& path, const std::string& password,
                                                  std::string* error, Open&& open);
    // The password for the file at `path`.
    const std::string& passwordFor(const std::string& path) const;

    std::string mPassword;
    std::map<std::string, std::string> mPasswords;
    bool mStandardInputRead = false;
    std::string mStandardInput;
};

} // namespace cli
