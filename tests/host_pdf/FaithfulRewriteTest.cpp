// What a save writes back keeps what it did not mean to change: names MuPDF's lexer does not keep as
// written (one longer than 127 bytes, one with a # that starts no escape) come back whole or the save
// is refused. Read back by qpdf, and by our own parser of PDF objects.
#include "TestSupport.h"

#include "host/core/HostException.h"
#include "host/pdf/RawObject.h"

#include <gtest/gtest.h>

#include <filesystem>

using host::HostError;
using host::HostException;
using host::SaveMode;
using host::pdf::RawParse;
using host::pdf::RawValue;
using kalvet_test::fixedRect;
using kalvet_test::fixture;
using kalvet_test::open;
using kalvet_test::readBytes;
using kalvet_test::TempFolder;

namespace {

// The font name of long-font-name.pdf: F and 199 x.
const std::string kLongName = "F" + std::string(199, 'x');

// The keys of the /Font dictionary in the /Resources of page `index`, as qpdf reads them (without the
// slash), following indirect references.
std::vector<std::string> fontNames(const std::string& path, int index) {
    const nlohmann::json objects = kalvet_test::qpdfObjects(path);
    const auto resolve = [&objects](const nlohmann::json& value) -> nlohmann::json {
        if (value.is_string()) {
            const std::string text = value.get<std::string>();
            if (text.size() > 2 && text.compare(text.size() - 2, 2, " R") == 0)
                return objects.at("obj:" + text).at("value");
        }
        return value;
    };
    const nlohmann::json page = objects.at(kalvet_test::qpdfPageKeys(path).at(index)).at("value");
    const nlohmann::json fonts = resolve(resolve(page.at("/Resources")).at("/Font"));
    std::vector<std::string> names;
    for (const auto& [key, value] : fonts.items())
        names.push_back(key.substr(1));
    return names;
}

TEST(RawObject, readsNamesStringsNumbersArraysDictionariesAndReferencesAsWritten) {
    const std::string longName = std::string(300, 'n');
    RawValue value;
    const std::string text = "7 0 obj\n<< /" + longName +
                             " 12 0 R /A#20B (a\\)b\\101\r\nc) /H <4B 4>  /N [-1.5 +2 .5 true null /x#zz] "
                             "/D << /E /F >> >>\nstream\n";
    bool stream = false;
    ASSERT_EQ(host::pdf::parseIndirectObject(text.data(), text.size(), 7, value, &stream), RawParse::done);
    EXPECT_TRUE(stream);
    ASSERT_EQ(value.kind, RawValue::Kind::dictionary);
    ASSERT_EQ(value.entries.size(), 5u);
    EXPECT_EQ(value.entries[0].first.text, longName);
    EXPECT_EQ(value.entries[0].second.kind, RawValue::Kind::reference);
    EXPECT_EQ(value.entries[0].second.objectNumber, 12);
    EXPECT_EQ(value.entries[1].first.text, "A B");
    EXPECT_FALSE(value.entries[1].first.strayHash);
    EXPECT_EQ(value.entries[1].second.text, "a)bA\nc");
    EXPECT_EQ(value.entries[2].second.text, "K@");
    const RawValue& numbers = value.entries[3].second;
    ASSERT_EQ(numbers.items.size(), 6u);
    EXPECT_EQ(numbers.items[0].number, -1.5);
    EXPECT_EQ(numbers.items[1].number, 2);
    EXPECT_EQ(numbers.items[2].number, 0.5);
    EXPECT_EQ(numbers.items[3].kind, RawValue::Kind::boolean);
    EXPECT_EQ(numbers.items[4].kind, RawValue::Kind::null);
    EXPECT_TRUE(numbers.items[5].strayHash);
    EXPECT_EQ(numbers.items[5].text, "x#zz");
    EXPECT_EQ(value.entries[4].second.entries.at(0).second.text, "F");

    // Cut short, the object needs more bytes; a header for another object, or no value, is malformed.
    EXPECT_EQ(host::pdf::parseIndirectObject(text.data(), 40, 7, value, nullptr), RawParse::needsMore);
    EXPECT_EQ(host::pdf::parseIndirectObject(text.data(), text.size(), 8, value, nullptr),
              RawParse::malformed);
    const std::string notAValue = "7 0 obj\n<< /A ) >>\n";
    EXPECT_EQ(host::pdf::parseIndirectObject(notAValue.data(), notAValue.size(), 7, value, nullptr),
              RawParse::malformed);
}

// Values nested deeper than the reader goes are malformed at once, also where a lenient read leaves out
// what it cannot read; and a lenient read goes on past what a failed value read, never reading it again:
// read again for every level above it, sixty nested arrays failing inside would take 2^60 steps.
TEST(RawObject, valuesNestedTooDeepOrFailingDeepInsideAreReadOnce) {
    for (const std::string& deep :
         {std::string(100000, '['), "<< /A " + std::string(5000, '[') + " >>",
          "<< " + std::string(5000, '[') + " /A 1 >>",
          "<< /A " + std::string(60, '[') + " 1 > 2 " + std::string(60, ']') + " /B 3 >>"}) {
        SCOPED_TRACE(deep.substr(0, 12));
        RawValue value;
        EXPECT_EQ(host::pdf::parseValue(deep.data(), deep.size(), value), RawParse::malformed);
        EXPECT_EQ(host::pdf::parseValueLeniently(deep.data(), deep.size(), value), RawParse::malformed);
    }
}

TEST(RawObject, aDifferenceIsFoundOutsideTheKeysMeantToChange) {
    const auto parsed = [](const std::string& text) {
        RawValue value;
        EXPECT_EQ(host::pdf::parseValue(text.data(), text.size(), value), RawParse::done) << text;
        return value;
    };
    const std::string longName = "/F" + std::string(199, 'x');
    const std::string cutName = "/F" + std::string(126, 'x');
    const struct {
        const char* label;
        std::string before, after;
        const char* says; // nullptr: no difference
    } cases[] = {
        {"the same, but for the box meant to change and the form of the numbers",
         "<< /MediaBox [0 0 612.0 792] /Rotate 90 /X null /Name /A#41 >>",
         "<< /CropBox [1 2 3 4] /MediaBox [0 0 612 792.0] /Rotate 90 /Name /AA >>", nullptr},
        {"a long key cut short", "<< /Font << " + longName + " 5 0 R >> >>",
         "<< /Font << " + cutName + " 5 0 R >> >>", "longer than the 127 bytes"},
        {"a long name value cut short", "<< /BaseFont " + longName + " >>", "<< /BaseFont " + cutName + " >>",
         "longer than the 127 bytes"},
        {"a stray # written as an escape", "<< /Font << /A#zz 5 0 R >> >>", "<< /Font << /A#23zz 5 0 R >> >>",
         "starts no escape"},
        {"a number changed", "<< /Rotate 90 >>", "<< /Rotate 180 >>", "90 in the input is written as 180"},
        {"an entry lost", "<< /Rotate 90 /UserUnit 2 >>", "<< /Rotate 90 >>", "/UserUnit is not written"},
        {"a string changed", "<< /T (a) >>", "<< /T <62> >>", "a string is written with other bytes"},
        {"an integer larger than MuPDF holds", "<< /J 2147483648 >>", "<< /J -2147483648 >>",
         "/J: 2147483648 in the input is written as -2147483648"},
        {"a word that is no value", "<< /M 1e3 >>", "<< /M null >>", "1e3 in the input is written as null"},
        {"a line end in a string, which is a line feed", "<< /A (a\r\nb\rc) >>", "<< /A (a\\nb\\nc) >>",
         nullptr},
        {"a carriage return written for it", "<< /A (a\rb) >>", "<< /A (a\\rb) >>",
         "a string is written with other bytes"},
        {"a changed box of a page inside the object", "<< /Kids [<< /Type /Page /MediaBox [0 0 1 1] >>] >>",
         "<< /Kids [<< /Type /Page /MediaBox [0 0 2 2] /CropBox [0 0 1 1] >>] >>", nullptr},
    };
    const std::vector<std::string> changed = {"CropBox"};
    const std::vector<std::string> onPages = {"MediaBox", "CropBox"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string difference =
            host::pdf::rawDifference(parsed(c.before), parsed(c.after), changed, onPages, true);
        if (c.says)
            EXPECT_NE(difference.find(c.says), std::string::npos) << difference;
        else
            EXPECT_EQ(difference, "");
    }
}

// A page whose own /Resources names its font by a 200-byte name: MuPDF reads 127 bytes of it, and the
// page written back would name a font the content does not use. The name is written back whole, by
// an incremental update and by a full rewrite, from the file as it is and from a copy with its objects
// packed in an object stream; the page whose /Resources is an object of its own is written without it.
TEST(PdfFaithfulRewrite, aNameLongerThanMuPdfKeepsIsWrittenBackWhole) {
    const TempFolder inputs;
    const std::string packed = inputs.join("packed.pdf");
    const auto made =
        kalvet_test::run({KALVET_QPDF, "--object-streams=generate", fixture("long-font-name.pdf"), packed});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const std::string& input : {fixture("long-font-name.pdf"), packed})
        for (SaveMode mode : {SaveMode::incremental, SaveMode::full}) {
            SCOPED_TRACE(input + (mode == SaveMode::full ? ", full rewrite" : ", incremental update"));
            const TempFolder folder;
            const std::string output = folder.join("out.pdf");
            {
                const auto document = open(input);
                for (int page = 0; page < 2; ++page)
                    document->setBox(page, "CropBox", fixedRect({36, 36, 576, 756}));
                document->save(output, mode);
            }
            const auto check = kalvet_test::qpdfCheck(output);
            EXPECT_EQ(check.exitCode, 0) << check.output;
            for (int page = 0; page < 2; ++page)
                EXPECT_EQ(fontNames(output, page), std::vector<std::string>{kLongName})
                    << "page " << page + 1;
        }
}

// A # that starts no escape (/A#zz) has no one meaning, and MuPDF writes it as /A#23zz: the save is
// refused, naming the input's object, and nothing is written.
TEST(PdfFaithfulRewrite, aNameWithAStrayHashIsRefusedAndNothingWritten) {
    for (SaveMode mode : {SaveMode::incremental, SaveMode::full}) {
        SCOPED_TRACE(mode == SaveMode::full ? "full rewrite" : "incremental update");
        const TempFolder folder;
        const std::string output = folder.join("out.pdf");
        const auto document = open(fixture("stray-hash-name.pdf"));
        document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));
        try {
            document->save(output, mode);
            ADD_FAILURE() << "saved";
        } catch (const HostException& e) {
            EXPECT_EQ(e.code(), HostError::wouldChange);
            const std::string message = e.what();
            EXPECT_NE(message.find("stray-hash-name.pdf: refused: object 5 0"), std::string::npos) << message;
            EXPECT_NE(message.find("/A#zz"), std::string::npos) << message;
        }
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

// A file of one page whose dictionary holds `entries` besides its own: a catalogue, a /Pages node and
// the page, with a cross-reference table.
std::string onePagePdf(const std::string& entries) {
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /TrimBox [36 36 576 756] " + entries + " >>"};
    std::string pdf = "%PDF-1.7\n";
    std::string table = "xref\n0 4\n0000000000 65535 f \n";
    for (int k = 0; k < 3; ++k) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        table += entry;
        pdf += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    return pdf + table + "trailer\n<< /Root 1 0 R /Size 4 >>\nstartxref\n" + std::to_string(pdf.size()) +
           "\n%%EOF\n";
}

// Other values MuPDF does not keep in a page it writes back: an integer beyond 32 bits, which it
// reads wrapped round, and a word that is no value, which it reads as null. The save is refused.
TEST(PdfFaithfulRewrite, otherValuesMuPdfDoesNotKeepAreRefused) {
    const struct {
        const char* entries;
        const char* says;
    } cases[] = {
        {"/PieceInfo << /Size 4294967297 >>", "/PieceInfo/Size: 4294967297 in the input is written as 1"},
        {"/Extra 1e3", "/Extra: 1e3 in the input is written as null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        const TempFolder folder;
        const std::string input = folder.join("in.pdf");
        kalvet_test::writeBytes(input, onePagePdf(c.entries));
        ASSERT_TRUE(kalvet_test::qpdfAccepts(input));
        const auto document = open(input);
        document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));
        try {
            document->save(folder.join("out.pdf"), SaveMode::incremental);
            ADD_FAILURE() << "saved";
        } catch (const HostException& e) {
            EXPECT_EQ(e.code(), HostError::wouldChange);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(folder.join("out.pdf")));
    }
}

// The read-back compares what was appended with the input's own bytes: an update whose page names its
// font cut short, as MuPDF would write it, is refused.
TEST(PdfFaithfulRewrite, theReadBackFindsANameCutShortInAnAppendedPage) {
    const std::string original = readBytes(fixture("long-font-name.pdf"));
    const std::string cut = "F" + std::string(126, 'x');
    // Page 1 (object 6) written again with its font named by the first 127 bytes.
    const std::string pageObject =
        "6 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /TrimBox [36 36 "
        "576 756] /CropBox [36 36 576 756] /Resources << /Font << /" +
        cut + " 3 0 R >> >> /Contents 5 0 R >>\nendobj\n";
    const size_t previous = original.rfind("startxref");
    const std::string previousXref =
        original.substr(previous + 10, original.find('\n', previous + 10) - (previous + 10));
    std::string saved = original + "\n";
    const size_t pageOffset = saved.size();
    saved += pageObject;
    const size_t xref = saved.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pageOffset);
    saved += std::string("xref\n6 1\n") + entry + "trailer\n<< /Root 1 0 R /Size 9 /Prev " + previousXref +
             " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    const TempFolder folder;
    const std::string file = folder.join("cut.pdf");
    kalvet_test::writeBytes(file, saved);
    ASSERT_EQ(kalvet_test::qpdfCheck(file).exitCode, 0) << kalvet_test::qpdfCheck(file).output;

    const auto document = open(fixture("long-font-name.pdf"));
    document->setBox(0, "CropBox", fixedRect({36, 36, 576, 756}));
    try {
        document->checkSavedFile(file, "cut.pdf");
        ADD_FAILURE() << "the check passed";
    } catch (const HostException& e) {
        EXPECT_EQ(e.code(), HostError::wouldChange);
        const std::string message = e.what();
        EXPECT_NE(message.find("refused: object 6 0"), std::string::npos) << message;
        EXPECT_NE(message.find("longer than the 127 bytes"), std::string::npos) << message;
    }
}

} // namespace
