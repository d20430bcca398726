/*
 * Keeps the run's output settings and collectors in file-level globals, set by setUpChannel,
 * collectErrors and collectWarnings and read by every output function on each call. results picks
 * standard output, standard error or a sink that drops everything. Errors always reach standard
 * error; when quiet, warnings and notes are neither printed nor collected.
 */
#include "Channel.h"

#include "host/core/Translation.h"

#include <iostream>
#include <sstream>

namespace cli {

namespace {

bool gQuiet = false;
bool gDataOnStandardOutput = false;
bool gJson = false;
std::vector<std::string>* gErrors = nullptr;
std::vector<std::string>* gWarnings = nullptr;

// Takes what is written and keeps none of it.
class Sink : public std::streambuf {
  protected:
    // With no buffer set, every character passes through overflow. Returning anything other than
    // EOF reports the write as taken, so the stream never fails and keeps nothing.
    int overflow(int character) override { return character == EOF ? 0 : character; }
};

std::ostream& sink() {
    static Sink buffer;
    static std::ostream stream(&buffer);
    return stream;
}

} // namespace

void setUpChannel(bool quiet, bool dataOnStandardOutput, bool json) {
    gQuiet = quiet;
    // JSON output implies that standard output carries data.
    gDataOnStandardOutput = dataOnStandardOutput || json;
    gJson = json;
}

std::ostream& results() {
    if (gQuiet || gJson)
        return sink();
    return gDataOnStandardOutput ? std::cerr : std::cout;
}

std::ostream& data() {
    return std::cout;
}

bool quietRun() {
    return gQuiet;
}

void tellError(const std::string& text) {
    std::cerr << "kalvet-host: " << text << "\n";
    if (gErrors != nullptr)
        gErrors->push_back(text);
}

void collectErrors(std::vector<std::string>* errors) {
    gErrors = errors;
}

void tellWarnings(const std::string& file, const std::vector<std::string>& warnings) {
    if (gQuiet)
        return;
    for (const std::string& warning : warnings) {
        std::cerr << "kalvet-host: "
                  << host::formatted(host::translated("warning: {1}: {2}"), {file, warning}) << "\n";
        if (gWarnings != nullptr)
            gWarnings->push_back(file + ": " + warning);
    }
}

void tellNote(const std::string& text) {
    if (gQuiet)
        return;
    std::cerr << "kalvet-host: " << text << "\n";
    if (gWarnings != nullptr)
        gWarnings->push_back(text);
}

void collectWarnings(std::vector<std::string>* warnings) {
    gWarnings = warnings;
}

std::string tryHelp() {
    return std::string(host::translated("try 'kalvet-host --help'")) + "\n";
}

} // namespace cli
