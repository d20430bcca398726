// Saving: incremental updates that keep the original bytes, full rewrites, and failures that leave
// the target as it was. Every saved file is read back by qpdf (and pdfinfo), not by MuPDF.
#include "TestSupport.h"

#include "host/core/HostException.h"
#include "host/pdf/ReplacingFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>

using host::HostError;
using host::HostException;
using host::SaveMode;
using kalvet_test::arrayEntry;
using kalvet_test::fixedRect;
using kalvet_test::fixture;
using kalvet_test::open;
using kalvet_test::qpdfCheck;
using kalvet_test::qpdfPageDictionary;
using kalvet_test::readBytes;
using kalvet_test::TempFolder;
using Tokens = std::vector<std::string>;

namespace {

// The A4-ish page of own-trimbox.pdf (page index 1) and its TrimBox.
const kalvet_test::Rect a4Trim{8.504, 8.504, 603.78, 850.394};

// The box array qpdf reads for `key` is [left bottom right top] of `expected`, within the float
// precision MuPDF writes reals with.
void expectArray(const std::string& dictionary, const char* key, const kalvet_test::Rect& expected) {
    SCOPED_TRACE(key);
    const auto tokens = arrayEntry(dictionary, key);
    ASSERT_TRUE(tokens.has_value()) << dictionary;
    ASSERT_EQ(tokens->size(), 4u) << dictionary;
    const double numbers[4] = {expected.left, expected.bottom, expected.right, expected.top};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::stod((*tokens)[i]), numbers[i], 1e-4) << dictionary;
}

enum class Target { newFile, theOpenedFile };

// Crops the A4-ish page to its TrimBox and saves incrementally, to a new file and over the very file
// the document was opened from: the output starts with the original bytes and qpdf reads the new
// boxes, with the TrimBox as it was.
TEST(PdfSave, incrementalKeepsTheOriginalBytesAndAppendsTheNewBoxes) {
    for (Target target : {Target::newFile, Target::theOpenedFile}) {
        SCOPED_TRACE(target == Target::newFile ? "new file" : "the opened file");
        const TempFolder folder;
        const std::string source = folder.join("source.pdf");
        const std::string original = readBytes(fixture("own-trimbox.pdf"));
        kalvet_test::writeBytes(source, original);
        const std::string output = target == Target::newFile ? folder.join("out.pdf") : source;

        {
            const auto document = open(source);
            document->setBox(1, "CropBox", fixedRect(a4Trim));
            document->setBox(1, "MediaBox", fixedRect(a4Trim));
            document->save(output, SaveMode::incremental);
        }

        const std::string saved = readBytes(output);
        ASSERT_GT(saved.size(), original.size());
        EXPECT_EQ(saved.compare(0, original.size(), original), 0) << "the original bytes were not kept";
        const auto check = qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;

        const std::string page = qpdfPageDictionary(output, 1);
        expectArray(page, "CropBox", a4Trim);
        expectArray(page, "MediaBox", a4Trim);
        const auto trim = arrayEntry(page, "TrimBox");
        EXPECT_EQ(trim, (Tokens{"8.504", "8.504", "603.78", "850.394"})) << page;
        // The other pages are untouched.
        EXPECT_FALSE(arrayEntry(qpdfPageDictionary(output, 0), "CropBox").has_value());
        // Only the temporary's rename touched the folder.
        EXPECT_EQ(folder.entries(),
                  target == Target::newFile ? (Tokens{"out.pdf", "source.pdf"}) : Tokens{"source.pdf"});
    }
}

TEST(PdfSave, fullRewriteIsReadableWithTheNewBoxes) {
    const TempFolder folder;
    const std::string output = folder.join("full.pdf");
    const kalvet_test::Rect whole{0, 0, 200, 100};
    const kalvet_test::Rect inside{25.5, 30, 475, 670.25};
    {
        const auto document = open(fixture("inherited-trimbox.pdf"));
        document->setBox(0, "CropBox", fixedRect(whole));
        document->setBox(1, "CropBox", fixedRect(inside));
        document->save(output, SaveMode::full);
    }
    const auto check = qpdfCheck(output);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    expectArray(qpdfPageDictionary(output, 0), "CropBox", whole);
    expectArray(qpdfPageDictionary(output, 1), "CropBox", inside);
    // A full rewrite has one cross-reference section: no update is appended.
    EXPECT_EQ(readBytes(output).find("%%EOF"), readBytes(output).rfind("%%EOF"));

    // Poppler reads the same crops.
    const auto info = kalvet_test::run({KALVET_PDFINFO, "-box", "-f", "1", "-l", "2", output});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("Page    1 CropBox:       0.00     0.00   200.00   100.00"), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("Page    2 CropBox:      25.50    30.00   475.00   670.25"), std::string::npos)
        << info.output;
}

TEST(PdfSave, savingWithoutChangesGivesAValidFile) {
    const std::string original = readBytes(fixture("both-boxes.pdf"));
    for (SaveMode mode : {SaveMode::incremental, SaveMode::full}) {
        SCOPED_TRACE(mode == SaveMode::incremental ? "incremental" : "full");
        const TempFolder folder;
        const std::string output = folder.join("same.pdf");
        open(fixture("both-boxes.pdf"))->save(output, mode);
        const std::string saved = readBytes(output);
        if (mode == SaveMode::incremental) {
            EXPECT_EQ(saved.compare(0, original.size(), original), 0);
        }
        const auto check = qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        expectArray(qpdfPageDictionary(output, 0), "TrimBox", {14, 14, 606, 846});
    }
}

// Saving again from one open document, in either mode after either mode: each file is sound and
// carries every change since opening.
TEST(PdfSave, laterSavesCarryEarlierChanges) {
    const std::string original = readBytes(fixture("no-boxes.pdf"));
    const kalvet_test::Rect first{1, 2, 300, 400};
    const kalvet_test::Rect second{5, 6, 500, 600};
    for (SaveMode firstMode : {SaveMode::incremental, SaveMode::full}) {
        for (SaveMode secondMode : {SaveMode::incremental, SaveMode::full}) {
            SCOPED_TRACE(std::string(firstMode == SaveMode::incremental ? "incremental" : "full") + " then " +
                         (secondMode == SaveMode::incremental ? "incremental" : "full"));
            const TempFolder folder;
            const auto document = open(fixture("no-boxes.pdf"));
            document->setBox(0, "CropBox", fixedRect(first));
            document->save(folder.join("first.pdf"), firstMode);
            document->setBox(1, "CropBox", fixedRect(second));
            const std::string output = folder.join("second.pdf");
            document->save(output, secondMode);

            const auto check = qpdfCheck(output);
            EXPECT_EQ(check.exitCode, 0) << check.output;
            if (secondMode == SaveMode::incremental) {
                EXPECT_EQ(readBytes(output).compare(0, original.size(), original), 0);
            }
            expectArray(qpdfPageDictionary(output, 0), "CropBox", first);
            expectArray(qpdfPageDictionary(output, 1), "CropBox", second);
            EXPECT_FALSE(arrayEntry(qpdfPageDictionary(folder.join("first.pdf"), 1), "CropBox").has_value());
        }
    }
}

// Saving must raise fileWrite with a message that starts with the path; returns the message.
std::string expectFileWrite(host::DocumentBackend& document, const std::string& path, SaveMode mode) {
    try {
        document.save(path, mode);
        ADD_FAILURE() << "saved " << path;
    } catch (const HostException& e) {
        EXPECT_EQ(e.code(), HostError::fileWrite) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
        return e.what();
    }
    return "";
}

TEST(PdfSave, aSaveIntoAMissingFolderLeavesNothingBehind) {
    const TempFolder folder;
    const auto document = open(fixture("own-trimbox.pdf"));
    document->setBox(0, "CropBox", fixedRect({0, 0, 10, 10}));
    for (SaveMode mode : {SaveMode::incremental, SaveMode::full})
        expectFileWrite(*document, folder.join("missing/out.pdf"), mode);
    EXPECT_TRUE(folder.entries().empty());
}

// The target is an existing folder, so the final rename fails (even for root): the folder and its
// contents stay as they were and no temporary file is left beside it.
TEST(PdfSave, aFailedSaveLeavesTheTargetAsItWas) {
    const TempFolder folder;
    const std::string target = folder.join("target.pdf");
    std::filesystem::create_directory(target);
    kalvet_test::writeBytes(target + "/inside.txt", "kept");
    const auto document = open(fixture("own-trimbox.pdf"));
    document->setBox(0, "CropBox", fixedRect({0, 0, 10, 10}));
    for (SaveMode mode : {SaveMode::incremental, SaveMode::full}) {
        SCOPED_TRACE(mode == SaveMode::incremental ? "incremental" : "full");
        expectFileWrite(*document, target, mode);
        EXPECT_TRUE(std::filesystem::is_directory(target));
        EXPECT_EQ(readBytes(target + "/inside.txt"), "kept");
        EXPECT_EQ(folder.entries(), Tokens{"target.pdf"});
    }
}

// MuPDF rebuilt the xref of this file when opening it, so it cannot append to it: an incremental save
// is refused before anything is written, and a full rewrite works.
TEST(PdfSave, aRepairedDocumentNeedsAFullRewrite) {
    const TempFolder folder;
    const std::string target = folder.join("existing.pdf");
    kalvet_test::writeBytes(target, "existing contents");
    const auto document = open(fixture("broken-xref.pdf"));
    document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));

    const std::string message = expectFileWrite(*document, target, SaveMode::incremental);
    EXPECT_NE(message.find("save with a full rewrite instead"), std::string::npos) << message;
    EXPECT_EQ(readBytes(target), "existing contents");
    EXPECT_EQ(folder.entries(), Tokens{"existing.pdf"});

    document->save(target, SaveMode::full);
    const auto check = qpdfCheck(target);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    expectArray(qpdfPageDictionary(target, 0), "CropBox", {36, 36, 576, 756});
}

// The read-back check of a save: a file that holds what the document set passes; one that opens
// differently from what was set, or not at all, raises fileWrite naming the target and the fault.
TEST(PdfSave, theReadBackCheckFindsAFileThatDoesNotHoldWhatWasSet) {
    const TempFolder folder;
    const std::string good = folder.join("good.pdf");
    {
        const auto document = open(fixture("own-trimbox.pdf"));
        document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));
        document->setBox(1, "CropBox", fixedRect(a4Trim));
        document->save(good, SaveMode::incremental);
        document->checkSavedFile(good, "good.pdf");
    }
    const std::string original = readBytes(fixture("own-trimbox.pdf"));
    const std::string truncated = folder.join("truncated.pdf");
    kalvet_test::writeBytes(truncated, readBytes(good).substr(0, original.size() / 3));
    const std::string otherBytes = folder.join("encrypted.pdf");
    kalvet_test::writeBytes(otherBytes, readBytes(fixture("no-changes-allowed.pdf")));
    const struct {
        const char* label;
        std::string file;
        kalvet_test::Rect set; // what the document sets on page 1 before it checks `file`
        const char* says;
    } cases[] = {
        {"a box other than the one set", good, {0, 0, 100, 100}, "holds /CropBox [36 36 576 756] on page 1"},
        {"the original, which lacks the change",
         fixture("own-trimbox.pdf"),
         {36, 36, 576, 756},
         "has no four numbers in page 1's /CropBox"},
        {"a file cut short", truncated, {36, 36, 576, 756}, "the file as written"},
        {"an encrypted file in place of a plain one", otherBytes, {36, 36, 576, 756}, "is encrypted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto document = open(fixture("own-trimbox.pdf"));
        document->setBox(0, "CropBox", fixedRect(c.set));
        try {
            document->checkSavedFile(c.file, "target.pdf");
            ADD_FAILURE() << "the check passed";
        } catch (const HostException& e) {
            EXPECT_EQ(e.code(), HostError::fileWrite);
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("target.pdf: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

// The subsections of the cross-reference an update appends: the "first count" pairs of a table, or the
// /Index of a cross-reference stream.
std::vector<long> subsectionsOfUpdate(const std::string& update) {
    std::vector<long> numbers;
    const size_t table = update.find("xref\n");
    if (table != std::string::npos && update.find("/XRef") == std::string::npos) {
        size_t at = table + 5;
        const size_t trailer = update.find("trailer", at);
        while (at < trailer) {
            const size_t end = update.find('\n', at);
            const std::string line = update.substr(at, end - at);
            if (!line.empty() && line.size() < 18) { // "first count", not a 19-character entry
                const size_t space = line.find(' ');
                numbers.push_back(std::stol(line.substr(0, space)));
                numbers.push_back(std::stol(line.substr(space + 1)));
            }
            at = end + 1;
        }
        return numbers;
    }
    const size_t index = update.find("/Index");
    if (index == std::string::npos)
        return numbers;
    const size_t open = update.find('[', index);
    const size_t close = update.find(']', open);
    std::istringstream items(update.substr(open + 1, close - open - 1));
    for (long n; items >> n;)
        numbers.push_back(n);
    return numbers;
}

// An incremental update that changes two pages apart is appended with one cross-reference subsection,
// the unchanged objects in between listed where the file has them (in an object stream, too), so that
// MuPDF reads it back quickly; qpdf reads every page's boxes from it. Both a file with a table and one
// with a cross-reference stream and object streams (made by qpdf).
TEST(PdfSave, anIncrementalUpdateListsItsObjectsInOneSubsection) {
    const TempFolder folder;
    const std::string withStreams = folder.join("object-streams.pdf");
    const auto made =
        kalvet_test::run({"qpdf", "--object-streams=generate", fixture("own-trimbox.pdf"), withStreams});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const std::string& source : {fixture("own-trimbox.pdf"), withStreams}) {
        SCOPED_TRACE(source);
        const std::string output = folder.join("out.pdf");
        const std::string original = readBytes(source);
        {
            const auto document = open(source);
            document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));
            document->setBox(2, "CropBox", fixedRect({10, 20, 390, 280}));
            document->save(output, SaveMode::incremental);
        }
        const std::string saved = readBytes(output);
        ASSERT_EQ(saved.compare(0, original.size(), original), 0);
        const std::vector<long> subsections = subsectionsOfUpdate(saved.substr(original.size()));
        EXPECT_EQ(subsections.size(), 2u) << saved.substr(original.size());
        const auto check = qpdfCheck(output);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        expectArray(qpdfPageDictionary(output, 0), "CropBox", {36, 36, 576, 756});
        expectArray(qpdfPageDictionary(output, 2), "CropBox", {10, 20, 390, 280});
        expectArray(qpdfPageDictionary(output, 1), "TrimBox", a4Trim);
    }
}

// The temporary file a save writes is readable by its owner alone until it replaces the target, which
// then gets the permissions of the file it replaces, or a new file's 0666 less the umask.
TEST(PdfSave, theTemporaryFileIsPrivateUntilItReplacesTheTarget) {
    namespace fs = std::filesystem;
    const TempFolder folder;
    const std::string shared = folder.join("shared.pdf");
    kalvet_test::writeBytes(shared, "old");
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    for (const std::string& target : {shared, folder.join("new.pdf")}) {
        SCOPED_TRACE(target);
        host::ReplacingFile file(target);
        EXPECT_EQ(fs::status(file.path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        kalvet_test::writeBytes(file.path(), "written");
        EXPECT_EQ(fs::status(file.path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        file.commit();
        EXPECT_EQ(readBytes(target), "written");
    }
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(folder.join("new.pdf")).permissions()), 0666 & ~mask);
}

// Saved over a file of another user (as root does, for example with --in-place on someone's file), the
// result keeps that file's owner and group.
TEST(PdfSave, aSavedFileKeepsTheOwnerOfTheFileItReplaces) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const TempFolder folder;
    const std::string target = folder.join("theirs.pdf");
    kalvet_test::writeBytes(target, readBytes(fixture("own-trimbox.pdf")));
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    {
        const auto document = open(target);
        document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));
        document->save(target, SaveMode::incremental);
    }
    struct stat saved;
    ASSERT_EQ(stat(target.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_uid, 65534u);
    EXPECT_EQ(saved.st_gid, 65534u);
    expectArray(qpdfPageDictionary(target, 0), "CropBox", {36, 36, 576, 756});
}

TEST(PdfSave, aSavedFileKeepsThePermissionsOfTheFileItReplaces) {
    const TempFolder folder;
    const std::string target = folder.join("existing.pdf");
    kalvet_test::writeBytes(target, "old");
    namespace fs = std::filesystem;
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    open(fixture("no-boxes.pdf"))->save(target, SaveMode::full);
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(qpdfCheck(target).exitCode, 0);
}

// Saves into a group replace nothing until the group commits; then each replaces its target with the
// permissions of the file it replaces, in one pass. A file that cannot replace its target (here the
// target is a folder with something in it) leaves it as it was, says why, and takes its temporary away,
// and stops none of the others; nothing else is left in the folders.
TEST(PdfSave, aGroupOfSavesReplacesItsTargetsTogetherAndOneThatFailsStopsNoOther) {
    namespace fs = std::filesystem;
    const TempFolder folder;
    fs::create_directory(folder.join("other"));
    const std::string existing = folder.join("existing.pdf"), fresh = folder.join("other/new.pdf");
    const std::string blocked = folder.join("blocked.pdf");
    kalvet_test::writeBytes(existing, "old");
    fs::permissions(existing, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directory(blocked);
    kalvet_test::writeBytes(blocked + "/inside", "keep");

    host::ReplacingGroup group;
    for (const std::string& target : {existing, blocked, fresh}) {
        const auto document = open(fixture("own-trimbox.pdf"));
        document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));
        document->saveInto(target, SaveMode::incremental, group);
    }
    EXPECT_EQ(group.size(), 3u);
    EXPECT_TRUE(group.replaces(folder.join("other/../existing.pdf")));
    EXPECT_FALSE(group.replaces(folder.join("elsewhere.pdf")));
    EXPECT_EQ(readBytes(existing), "old");
    EXPECT_FALSE(kalvet_test::exists(fresh));

    const std::vector<host::ReplacingGroup::Outcome> outcomes = group.commit();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].target, existing);
    EXPECT_EQ(outcomes[0].error, "");
    EXPECT_EQ(outcomes[1].target, blocked);
    EXPECT_NE(outcomes[1].error.find(blocked + ": cannot replace it with "), std::string::npos)
        << outcomes[1].error;
    EXPECT_EQ(outcomes[2].error, "");
    EXPECT_EQ(group.size(), 0u);
    for (const std::string& target : {existing, fresh})
        expectArray(qpdfPageDictionary(target, 0), "CropBox", {36, 36, 576, 756});
    EXPECT_EQ(fs::status(existing).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(readBytes(blocked + "/inside"), "keep");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"blocked.pdf", "existing.pdf", "other"}));
    std::vector<std::string> other;
    for (const auto& entry : fs::directory_iterator(folder.join("other")))
        other.push_back(entry.path().filename().string());
    EXPECT_EQ(other, std::vector<std::string>{"new.pdf"});
}

// A round handed to the group's threads is flushed while the caller goes on, but replaces nothing until
// the caller puts it in place: until then its targets keep their old bytes and replaces() still counts
// them. Starting the next round puts the one before in place first, and says what became of its files.
TEST(PdfSave, aRoundOfAGroupReplacesItsTargetsOnlyWhenPutInPlace) {
    const TempFolder folder;
    const std::string first = folder.join("first.pdf"), second = folder.join("second.pdf"),
                      third = folder.join("third.pdf");
    for (const std::string& target : {first, second, third})
        kalvet_test::writeBytes(target, "old");
    host::ReplacingGroup group;
    auto saveInto = [&](const std::string& target) {
        const auto document = open(fixture("own-trimbox.pdf"));
        document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));
        document->saveInto(target, SaveMode::incremental, group);
    };
    saveInto(first);
    saveInto(second);
    EXPECT_TRUE(group.flush().empty()) << "no round before it";
    saveInto(third);
    EXPECT_EQ(group.size(), 3u);
    EXPECT_TRUE(group.replaces(first)) << "a round being flushed is not in place yet";
    for (const std::string& target : {first, second, third})
        EXPECT_EQ(readBytes(target), "old");

    const std::vector<host::ReplacingGroup::Outcome> firstRound = group.flush();
    ASSERT_EQ(firstRound.size(), 2u);
    EXPECT_EQ(firstRound[0].target, first);
    EXPECT_EQ(firstRound[1].target, second);
    EXPECT_EQ(firstRound[0].error + firstRound[1].error, "");
    EXPECT_EQ(readBytes(third), "old") << "the second round is being flushed";
    EXPECT_FALSE(group.replaces(first));
    EXPECT_TRUE(group.replaces(third));

    const std::vector<host::ReplacingGroup::Outcome> secondRound = group.putFlushedInPlace(true);
    ASSERT_EQ(secondRound.size(), 1u);
    EXPECT_EQ(secondRound[0].target, third);
    EXPECT_EQ(secondRound[0].error, "");
    EXPECT_EQ(group.size(), 0u);
    EXPECT_TRUE(group.putFlushedInPlace(true).empty());
    for (const std::string& target : {first, second, third})
        expectArray(qpdfPageDictionary(target, 0), "CropBox", {36, 36, 576, 756});
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"first.pdf", "second.pdf", "third.pdf"}));
}

// A save killed with kill -9 leaves its temporary file; the next save into the same folder removes
// the ones of this machine whose process no longer runs, and nothing else.
TEST(PdfSave, theNextSaveRemovesTheTemporaryFilesOfKilledSaves) {
    char name[256] = {};
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    const std::string machine = name;
    if (machine.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.") !=
        std::string::npos)
        GTEST_SKIP() << "the machine's name is written differently in a file name";
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);

    const TempFolder folder;
    const std::string killed = ".kalvet-save-" + machine + "-" + std::to_string(ended) + "-0.tmp";
    const std::vector<std::string> kept = {
        ".kalvet-save-" + machine + "-" + std::to_string(getppid()) + "-0.tmp", // a save still running
        ".kalvet-save-another.machine-" + std::to_string(ended) + "-0.tmp",     // another machine's
        ".kalvet-save-" + machine + "-" + std::to_string(ended) + "-0.txt",     // not a temporary
        "report-" + std::to_string(ended) + ".tmp"};
    kalvet_test::writeBytes(folder.join(killed), "half a PDF");
    for (const std::string& file : kept)
        kalvet_test::writeBytes(folder.join(file), "keep");
    open(fixture("no-boxes.pdf"))->save(folder.join("out.pdf"), SaveMode::full);
    EXPECT_FALSE(kalvet_test::exists(folder.join(killed)));
    for (const std::string& file : kept)
        EXPECT_TRUE(kalvet_test::exists(folder.join(file))) << file;
    EXPECT_EQ(qpdfCheck(folder.join("out.pdf")).exitCode, 0);
}

} // namespace
