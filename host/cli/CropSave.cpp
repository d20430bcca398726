#include "CropFile.h"

#include "Output.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/PdfDocument.h"

#include <stdexcept>

namespace cli::crop {

using host::formatted;
using host::translated;

namespace {

// Where the result goes, as a report names it.
std::string shown(const std::string& target) {
    return target == "-" ? translated("standard output") : target;
}

// Nothing changed: there is nothing to save, and no new revision is appended; -o gets an unchanged copy
// of the input, which waits in `group` as a result does.
void saveUnchanged(Session& session, const std::string& target, CropReport& result,
                   host::ReplacingGroup& group) {
    const std::string& input = result.input;
    if (target == input && target != "-") {
        result.text << "  " << formatted(translated("nothing changed; {1} left as it was"), {target}) << "\n";
        return;
    }
    try {
        result.waiting = writeOutput(session.bytesOf(input), target, &group);
    } catch (const std::exception& error) {
        return result.fail(kSaveError, formatted(translated("cannot save {1}: {2}"), {target, error.what()}));
    }
    result.saved = target;
    result.saving = "copy";
    const std::string line =
        "  " + formatted(translated("nothing changed; {1} is an unchanged copy"), {shown(target)}) + "\n";
    if (result.waiting)
        result.savedLine = line;
    else
        result.text << line;
}

// Writes the cropped document to `target` in `mode`: into `group` for a PDF file, through memory for
// standard output; false, the file failed in `result` (the progress line gone first), when it cannot be
// written.
bool writeCropped(host::HostDocument& document, host::SaveMode mode, const std::string& target,
                  CropReport& result, host::ReplacingGroup& group, Progress& progress) {
    try {
        auto* pdf = dynamic_cast<host::PdfDocument*>(document.backend.get());
        if (target == "-") {
            // Written into memory and read back there, then to standard output.
            if (pdf == nullptr)
                throw std::runtime_error(translated("this document cannot be written to standard output"));
            writeOutput(pdf->saveToBytes(mode), target);
        } else if (pdf != nullptr) {
            pdf->saveInto(target, mode, group);
            result.waiting = true;
        } else {
            document.backend->save(target, mode);
        }
        return true;
    } catch (const host::HostException& error) {
        progress.clear();
        if (error.code() == host::HostError::wouldChange)
            result.fail(kRefused, error.what());
        else
            result.fail(kSaveError, formatted(translated("cannot save {1}: {2}"), {target, error.what()}));
    } catch (const std::exception& error) {
        progress.clear();
        result.fail(kSaveError, formatted(translated("cannot save {1}: {2}"), {target, error.what()}));
    }
    return false;
}

// Saves the pages the crop changed, as an incremental update unless a full rewrite is asked for or is
// all that is left.
void saveCropped(host::HostDocument& document, const SaveRequest& saveRequest, const std::string& target,
                 CropReport& result, host::ReplacingGroup& group, Progress& progress) {
    const std::string& input = result.input;
    // MuPDF may have repaired the file while the plug-in read it, after which no update can be
    // appended: how to save is decided again now.
    const SaveDecision saving = decideSave(document.backend->security(), saveRequest);
    if (saving.refused)
        return result.fail(kRefused, formatted(translated("{1}: not saved: {2}"), {input, saving.reason}));
    progress.step(formatted(translated("saving {1}"), {target}));
    if (!writeCropped(document, saving.mode, target, result, group, progress))
        return;
    progress.clear();
    result.saved = target;
    result.saving = saving.mode == host::SaveMode::full ? "full" : "incremental";
    const std::string line =
        "  " +
        formatted(saving.mode == host::SaveMode::full ? translated("saved {1} (full rewrite)")
                                                      : translated("saved {1} (incremental update)"),
                  {shown(target)}) +
        "\n";
    std::vector<std::string> notices = saving.notices;
    if (auto* pdf = dynamic_cast<host::PdfDocument*>(document.backend.get()))
        notices.insert(notices.end(), pdf->repairsOnSaving().begin(), pdf->repairsOnSaving().end());
    if (result.waiting) {
        result.savedLine = line;
    } else {
        result.text << line;
        if (saving.mode == host::SaveMode::full && target != "-")
            fullRewriteGrowth(input, target, notices);
    }
    result.warn(notices);
}

} // namespace

void saveCrop(Session& session, host::HostDocument& document, const SaveRequest& saveRequest,
              const std::string& target, CropReport& result, host::ReplacingGroup& group,
              Progress& progress) {
    if (result.tally.cropped == 0)
        saveUnchanged(session, target, result, group);
    else
        saveCropped(document, saveRequest, target, result, group, progress);
}

void settle(CropReport& result, const std::string& error) {
    result.waiting = false;
    if (!error.empty()) {
        const std::string message = formatted(translated("cannot save {1}: {2}"), {result.saved, error});
        result.saved.clear();
        result.saving = "none";
        return result.fail(kSaveError, message);
    }
    result.text << result.savedLine;
    // A full rewrite that grew much is worth a word, once it is in place to be measured.
    std::vector<std::string> notices;
    if (std::string(result.saving) == "full")
        fullRewriteGrowth(result.input, result.saved, notices);
    result.warn(notices);
}

} // namespace cli::crop
