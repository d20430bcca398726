// Memory running out is no fault of the file: wherever the PDF store meets it (opening, walking the page
// tree, reading boxes, writing, reading the written file back), it raises HostError::general saying
// "out of memory", and never that the file or a page is damaged. MuPDF is held to a budget
// (limitMuPdfMemory), which is process-wide: these tests have a program of their own, and put the
// budget off again when they end.
#include "TestSupport.h"

#include "host/core/HostException.h"
#include "host/pdf/MuPdfLimits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using host::HostError;
using host::HostException;
using host::SaveMode;

namespace {

// Puts MuPDF's memory budget off when it goes, for contexts made from then on.
struct BudgetOff {
    ~BudgetOff() { host::limitMuPdfMemory(0); }
};

std::string boxText(const host::BoxEntry& box) {
    char text[160];
    std::snprintf(text, sizeof text, "%d%s%s [%g %g %g %g]", static_cast<int>(box.source),
                  box.malformed ? " malformed: " : "", box.problem.c_str(), box.x0, box.y0, box.x1, box.y1);
    return text;
}

// Opens `file` with `password`, reads every page's boxes and /Rotate, sets a crop box and saves the document
// to `saved` with a full rewrite and, when it can take one, into memory with an incremental update; what it
// read and the document's notices, as text.
std::string readAndSave(const std::string& file, const std::string& password, const std::string& saved) {
    std::unique_ptr<host::DocumentBackend> backend = host::openPdfDocument(file, password);
    auto& document = dynamic_cast<host::PdfDocument&>(*backend);
    std::string read = std::to_string(document.pageCount()) + " pages\n";
    for (int i = 0; i < document.pageCount(); ++i)
        for (const char* box : {"MediaBox", "CropBox", "TrimBox", "BleedBox"})
            read += boxText(document.findBox(i, box)) + " /Rotate " +
                    std::to_string(document.pageRotation(i)) + "\n";
    for (const std::string& notice : document.notices())
        read += notice + "\n";
    document.setBox(0, "CropBox", kalvet_test::fixedRect({36, 36, 576, 756}));
    document.save(saved, SaveMode::full);
    if (document.security().appendable)
        document.saveToBytes(SaveMode::incremental);
    return read;
}

// The least budget, in steps of `step` from `low` on, at which a MuPDF context can be made at all:
// below it opening fails for want of memory before anything of the file is read.
size_t leastBudgetForAContext(const std::string& file, const std::string& password, size_t low, size_t step) {
    for (size_t budget = low;; budget += step) {
        host::limitMuPdfMemory(budget);
        try {
            host::openPdfDocument(file, password);
            return budget;
        } catch (const HostException& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.code(), HostError::general) << message;
            if (message.find("cannot create a MuPDF context: out of memory") == std::string::npos)
                return budget;
        }
    }
}

// From the least budget at which a context can be made up to the first at which everything is done, in
// steps of 64 bytes, which run out at one allocation after another on the way: every step that runs out
// says so, and the first that does not reads what an unbounded run reads.
void expectOutOfMemoryToldAtEveryStep(const char* name, const std::string& password = "") {
    SCOPED_TRACE(name);
    const kalvet_test::TempFolder folder;
    const std::string file = kalvet_test::fixture(name);
    const std::string saved = folder.join("saved.pdf");
    const std::string unbounded = readAndSave(file, password, saved);

    const BudgetOff budgetOff;
    int ranOut = 0;
    size_t budget = leastBudgetForAContext(file, password, 64 * 1024, 16 * 1024);
    for (;; budget += 64) {
        ASSERT_LT(budget, size_t(64) << 20) << "still out of memory with 64 MiB";
        host::limitMuPdfMemory(budget);
        try {
            EXPECT_EQ(readAndSave(file, password, saved), unbounded) << "with " << budget << " bytes";
            break;
        } catch (const HostException& e) {
            ++ranOut;
            const std::string message = e.what();
            EXPECT_EQ(e.code(), HostError::general) << budget << " bytes: " << message;
            EXPECT_NE(message.find("out of memory"), std::string::npos) << budget << " bytes: " << message;
            if (e.code() != HostError::general || message.find("out of memory") == std::string::npos)
                return; // one wrong answer is enough to see
        }
    }
    // Thousands of points at which MuPDF asked for memory, from making the context to the last read.
    EXPECT_GT(ranOut, 1000) << "only " << ranOut << " budgets ran out";
}

TEST(PdfOutOfMemory, EveryStepThatRunsOutSaysSoAndNeverCallsTheFileDamaged) {
    // Boxes of every kind: own, inherited from an inner node, indirect, given by other corners.
    expectOutOfMemoryToldAtEveryStep("mixed.pdf");
    // Encrypted: the password, the permissions and the read-back of an encrypted file.
    expectOutOfMemoryToldAtEveryStep("needs-password.pdf", "kalvet-user");
    // Repaired on opening, as the file is damaged: the one notice is the real one.
    expectOutOfMemoryToldAtEveryStep("broken-xref.pdf");
}

} // namespace
