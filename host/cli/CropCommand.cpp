#include "CropCommand.h"

#include "CropFile.h"
#include "Output.h"

#include "host/core/Translation.h"

#include <deque>
#include <memory>

namespace cli {

using host::formatted;
using host::translated;
using host::translatedPlural;

namespace {

using crop::CropKind;
using crop::CropReport;

// The files of one run, each cropped on its own and shown in the order given. The results saved to files
// wait in the group and replace their targets together, sharing the flushes to the disk
// (ReplacingGroup), which go on while the next files are cropped. A file's report waits with it, and the
// reports of the files after it wait behind it, so that they still come in the order given; errors and
// warnings go to standard error as they are found.
class CropRun {
  public:
    CropRun(Session& session, const CropKind& kind)
        : mSession(session), mKind(kind), mReports(data(), session.options.json) {}

    // Crops `input` into the output it asks for (`requested`), or, when `own` is false (another input of
    // the same name has it), refuses it with `duplicate`.
    void crop(const std::string& input, bool own, const std::string& requested, const std::string& duplicate,
              bool last) {
        // A file that reads or writes what a waiting result is to replace comes after it is in place,
        // as the file would without the wait (the same file twice with --in-place, say).
        if (mGroup.size() > 0 &&
            (mGroup.replaces(input) || mGroup.replaces(requested.empty() ? input : requested)))
            commit();
        auto report = std::make_unique<CropReport>();
        report->input = input;
        if (!own) {
            report->error = duplicate;
            report->exitCode = kRefused;
            tellError(report->error);
        } else {
            crop::cropOne(mSession, mKind, requested, last, *report, mGroup);
            cropped += report->tally.cropped;
            pages += report->tally.pages;
        }
        mDone.push_back(std::move(report));
        // A round whose files are on disk is put in place as soon as it is over; the files waiting start
        // theirs when it is due.
        settleAndShow(mGroup.due() ? mGroup.flush() : mGroup.putFlushedInPlace(false));
    }

    // Puts every result still waiting in place and shows the last reports.
    void finish() {
        commit();
        mReports.close();
    }

    long failed = 0, cropped = 0, pages = 0;
    int firstExitCode = kOk; // the exit status when there is one file

  private:
    void commit() { settleAndShow(mGroup.commit()); }

    // Settles the files the group put in place (`outcomes`, in the order added) and shows the reports
    // done, up to the first whose file still waits.
    void settleAndShow(const std::vector<host::ReplacingGroup::Outcome>& outcomes) {
        size_t next = 0;
        for (const std::unique_ptr<CropReport>& report : mDone)
            if (report->waiting && next < outcomes.size())
                crop::settle(*report, outcomes[next++].error);
        while (!mDone.empty() && !mDone.front()->waiting) {
            show(*mDone.front());
            mDone.pop_front();
        }
    }

    void show(const CropReport& report) {
        if (report.exitCode != kOk)
            ++failed;
        if (mShown == 0)
            firstExitCode = report.exitCode;
        results() << report.text.str();
        mReports.add(crop::reportJson(report, mKind, mSession.options.dryRun));
        ++mShown;
    }

    Session& mSession;
    const CropKind& mKind;
    host::ReplacingGroup mGroup;
    JsonReportList mReports;
    std::deque<std::unique_ptr<CropReport>> mDone;
    size_t mShown = 0;
};

// The total line of a run over several files.
void printTotal(const CropRun& run, size_t files, bool dryRun) {
    results() << formatted(
                     dryRun ? translatedPlural(
                                  NP_("total: {1}, {2} checked, {3} failed; {4} of {5} would be cropped",
                                      "total: {1}, {2} checked, {3} failed; {4} of {5} would be cropped"),
                                  run.cropped)
                            : translated("total: {1}, {2} saved, {3} failed; {4} of {5} cropped"),
                     {crop::count(static_cast<long>(files), NP_("{1} file", "{1} files")),
                      std::to_string(files - static_cast<size_t>(run.failed)), std::to_string(run.failed),
                      std::to_string(run.cropped), crop::count(run.pages, NP_("{1} page", "{1} pages"))})
              << "\n";
}

} // namespace

int runCrop(Session& session) {
    const Options& options = session.options;
    const std::vector<std::string>& args = options.arguments;
    const CropKind& kind = args[1] == "trim" ? crop::kTrim : crop::kBleed;
    std::vector<std::string> inputs(args.begin() + 2, args.end());
    OutputBatch outputs(options.output, inputs.size());
    if (std::string error; !outputs.usable(error)) {
        tellError(error);
        return kSaveError;
    }
    if (!session.loadPlugin())
        return kPluginError;
    CropRun run(session, kind);
    for (const std::string& input : inputs) {
        sayHowFarOnInterruption(inputs, static_cast<size_t>(&input - inputs.data()));
        std::string requested;
        std::string duplicate;
        // Two inputs of the same name would have the second result replace the first.
        const bool own = outputs.requestFor(input, requested, duplicate);
        run.crop(input, own, requested, duplicate, &input == &inputs.back());
    }
    run.finish();
    if (inputs.size() > 1)
        printTotal(run, inputs.size(), options.dryRun);
    if (run.failed > 0)
        return inputs.size() > 1 ? kSomeFilesFailed : run.firstExitCode;
    return run.cropped > 0 ? kOk : kNothingToChange;
}

} // namespace cli
