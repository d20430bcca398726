// The page tree of the PDF document: the walk that finds every page once, loops and wrong /Count put
// right, and the inherited entries found up /Parent.
#include "host/pdf/PdfPageTree.h"
#include "host/pdf/PdfDocumentState.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/ObjectsReached.h"
#include "host/pdf/PdfRepair.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace host::pdf {

namespace {

// A /Pages node whose /Count does not match the pages below it; the walk keeps its reference.
struct WrongCount {
    pdf_obj* dict;
    size_t pages;
    bool hasCount;
    double count;
    bool countIsInteger;
    int64_t integerCount;
};

// A /Pages node being walked: its /Kids, the next kid to visit, and where its pages begin.
struct Node {
    pdf_obj* dict = nullptr;
    pdf_obj* kids = nullptr;
    int length = 0;
    int next = 0;
    size_t firstPage = 0;
    bool hasCount = false;
    double count = 0; // a /Count too large for an integer arrives as a real
    // An integer /Count as written, all 64 bits of it (MuPDF's real for it is a float, and its int
    // only 32 bits).
    bool countIsInteger = false;
    int64_t integerCount = 0;
};

// A kid of a /Pages node as the walk reads it.
struct Kid {
    pdf_obj* dict = nullptr;
    int number = 0; // 0 for a direct object
    bool isDict = false;
    bool isNode = false;
};

// The integer that follows the key /Count in the object `number` as the file writes it, when it is one
// whose low 32 bits are MuPDF's `read`: MuPDF's lexer keeps only 32 bits of an integer, so a /Count of
// 9999999999 reads as 1410065407. Empty when the object is not in the file where a plain read finds it
// (in an object stream) or its /Count is not such an integer there.
std::string writtenCount(DocumentState& document, int number, int64_t read) {
    if (number <= 0)
        return std::string();
    fz_context* ctx = document.ctx;
    unsigned char bytes[4096];
    size_t length = 0;
    if (!muPdfTry(ctx, [&] {
            const pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, document.doc, number);
            if (entry->type != 'n' || entry->ofs <= 0)
                return;
            fz_seek(ctx, document.doc->file, entry->ofs, SEEK_SET);
            length = fz_read(ctx, document.doc->file, bytes, sizeof bytes);
        }))
        return std::string();
    const std::string text(reinterpret_cast<const char*>(bytes), length);
    const size_t end = std::min(text.find("endobj"), text.size());
    for (size_t at = text.find("/Count"); at < end; at = text.find("/Count", at + 1)) {
        size_t digits = at + 6;
        if (digits < text.size() && std::isalnum(static_cast<unsigned char>(text[digits])))
            continue; // a longer name, such as /Counter
        while (digits < text.size() && std::isspace(static_cast<unsigned char>(text[digits])))
            ++digits;
        size_t last = digits + (digits < text.size() && (text[digits] == '-' || text[digits] == '+') ? 1 : 0);
        const size_t first = last;
        while (last < text.size() && std::isdigit(static_cast<unsigned char>(text[last])))
            ++last;
        // More digits than 18 are more than a long long surely holds, and MuPDF reads them as a real.
        if (last == first || last - first > 18 || (last < text.size() && text[last] == '.'))
            return std::string();
        const std::string written = text.substr(digits, last - digits);
        const long long value = std::stoll(written);
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value))) == read
                   ? (written[0] == '+' ? written.substr(1) : written)
                   : std::string();
    }
    return std::string();
}

// A /Count as written: an integer in all its digits, a real without a fraction or an exponent.
std::string countText(DocumentState& document, int number, const WrongCount& wrong) {
    if (wrong.countIsInteger) {
        const std::string written = writtenCount(document, number, wrong.integerCount);
        return written.empty() ? std::to_string(wrong.integerCount) : written;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", wrong.count);
    return text;
}

// Reads the /Pages node `dict` into `node`, keeping a reference to it and its /Kids, so that nothing the
// walk holds goes away should MuPDF repair the file while loading an object on the way.
MuPdfOutcome readNode(fz_context* ctx, pdf_obj* dict, Node& node) {
    return muPdfTry(ctx, [&] {
        pdf_obj* kids = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Kids)));
        node.length = pdf_is_array(ctx, kids) ? pdf_array_len(ctx, kids) : 0;
        pdf_obj* count = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Count)));
        node.hasCount = pdf_is_number(ctx, count);
        node.countIsInteger = pdf_is_int(ctx, count);
        node.integerCount = node.countIsInteger ? pdf_to_int64(ctx, count) : 0;
        node.count = node.countIsInteger ? static_cast<double>(node.integerCount)
                     : node.hasCount     ? pdf_to_real(ctx, count)
                                         : 0;
        node.dict = pdf_keep_obj(ctx, dict);
        node.kids = pdf_keep_obj(ctx, kids);
    });
}

// Reads the kid at `position` of `node`'s /Kids into `kid`.
MuPdfOutcome readKid(fz_context* ctx, const Node& node, int position, Kid& kid) {
    return muPdfTry(ctx, [&] {
        pdf_obj* ref = pdf_array_get(ctx, node.kids, position);
        kid.number = pdf_is_indirect(ctx, ref) ? pdf_to_num(ctx, ref) : 0;
        kid.dict = pdf_resolve_indirect_chain(ctx, ref);
        kid.isDict = pdf_is_dict(ctx, kid.dict);
        if (kid.isDict) {
            pdf_obj* type = pdf_dict_get(ctx, kid.dict, PDF_NAME(Type));
            kid.isNode = pdf_name_eq(ctx, type, PDF_NAME(Pages)) ||
                         (!type && pdf_is_array(ctx, pdf_dict_get(ctx, kid.dict, PDF_NAME(Kids))));
        }
    });
}

// Notes an entry of the tree that is not a usable page, `why`, in place of the page it stands for.
void noteDamaged(DocumentState& document, const std::string& why) {
    document.damagedPages[static_cast<int>(document.pages.size())] = why;
    document.pages.push_back(nullptr);
    document.pageNumbers.push_back(0);
}

// The same for an entry MuPDF could not read, for `failure`; memory running out is no fault of the
// file, and raises instead.
void noteUnreadable(DocumentState& document, const MuPdfOutcome& failure) {
    if (failure.outOfMemory())
        document.failMuPdf(failure, HostError::general,
                           document.path + ": " + translated("cannot read the page tree"));
    noteDamaged(document, formatted(translated("the page tree's entry for it cannot be read (MuPDF: {1})"),
                                    {muPdfReason(document.ctx)}));
}

// Walks the tree from `root` (reached through `rootRef`) down /Kids, taking each page once into
// document.pages and every entry that is not a usable page into document.damagedPages; returns the
// nodes whose /Count is wrong.
std::vector<WrongCount> walkPages(DocumentState& document, pdf_obj* rootRef, pdf_obj* root) {
    fz_context* ctx = document.ctx;
    // Objects already reached, by object number, with a bit for each number of the cross-reference.
    int xrefLength = 0;
    if (!muPdfTry(ctx, [&] { xrefLength = pdf_xref_len(ctx, document.doc); }))
        xrefLength = 0; // every number then goes to the set
    ObjectsReached reached(xrefLength);

    int rootNumber = 0;
    if (!muPdfTry(ctx, [&] { rootNumber = pdf_to_num(ctx, rootRef); }))
        rootNumber = 0; // a root without a number cannot be reached again
    reached.firstTime(rootNumber);
    std::vector<Node> stack(1);
    if (const MuPdfOutcome read = readNode(ctx, root, stack.back()); !read)
        document.failMuPdf(read, HostError::badDocument,
                           document.path + ": " + translated("cannot read the page tree"));
    // Room for the pages the root's /Count promises, as far as the file has objects for them.
    if (stack.back().hasCount && stack.back().count > 0 && stack.back().count <= xrefLength) {
        document.pages.reserve(static_cast<size_t>(stack.back().count));
        document.pageNumbers.reserve(static_cast<size_t>(stack.back().count));
    }
    std::vector<WrongCount> wrongCounts;
    while (!stack.empty()) {
        if (document.pages.size() >= static_cast<size_t>(std::numeric_limits<int>::max()))
            throw HostException(HostError::badDocument,
                                document.path + ": " + translated("the page tree holds too many pages"));
        Node& top = stack.back();
        if (top.next >= top.length) {
            const size_t pages = document.pages.size() - top.firstPage;
            const bool wrong = !top.hasCount || top.count != static_cast<double>(pages);
            if (wrong)
                wrongCounts.push_back(WrongCount{top.dict, pages, top.hasCount, top.count, top.countIsInteger,
                                                 top.integerCount}); // keeps its reference
            muPdfRelease(ctx, [&] {
                pdf_drop_obj(ctx, top.kids);
                if (!wrong)
                    pdf_drop_obj(ctx, top.dict);
            });
            stack.pop_back();
            continue;
        }
        Kid kid;
        if (const MuPdfOutcome read = readKid(ctx, top, top.next++, kid); !read) {
            noteUnreadable(document, read);
            continue;
        }
        if (!reached.firstTime(kid.number)) {
            noteDamaged(document,
                        formatted(translated("the page tree reaches object {1} 0 R a second time (a "
                                             "loop, or a node with two parents)"),
                                  {std::to_string(kid.number)}));
            continue;
        }
        if (!kid.isDict) {
            noteDamaged(document, translated("the page tree's entry for it is not a dictionary"));
            continue;
        }
        if (kid.isNode) {
            Node node;
            node.firstPage = document.pages.size();
            if (const MuPdfOutcome read = readNode(ctx, kid.dict, node); !read) {
                noteUnreadable(document, read);
                continue;
            }
            stack.push_back(node); // `top` is not used after this
            document.treeDepth = std::max(document.treeDepth, stack.size());
            continue;
        }
        muPdfRelease(ctx, [&] { pdf_keep_obj(ctx, kid.dict); });
        document.pages.push_back(kid.dict);
        document.pageNumbers.push_back(kid.number);
    }
    return wrongCounts;
}

// Puts every wrong /Count right, so MuPDF's own page look-ups (drawing) find the same pages, says so in
// the notices, and gives the nodes' references back.
void correctCounts(DocumentState& document, const std::vector<WrongCount>& wrongCounts, pdf_obj* root,
                   int rootNumber) {
    fz_context* ctx = document.ctx;
    for (const WrongCount& wrong : wrongCounts) {
        int number = 0;
        const MuPdfOutcome put = muPdfTry(ctx, [&] {
            pdf_dict_put_int(ctx, wrong.dict, PDF_NAME(Count), static_cast<int64_t>(wrong.pages));
            number = pdf_is_indirect(ctx, wrong.dict) ? pdf_to_num(ctx, wrong.dict)
                                                      : pdf_obj_parent_num(ctx, wrong.dict);
        });
        if (!put)
            document.failMuPdf(put, HostError::badDocument,
                               document.path + ": " + translated("cannot correct the page tree's /Count"));
        document.entriesPutRight.push_back({number, "Count"});
        if (wrong.dict == root && wrong.hasCount)
            document.notices.push_back(formatted(
                translatedPlural(
                    "the page tree's /Count says {1} but the tree holds {2} page; corrected to {2}",
                    "the page tree's /Count says {1} but the tree holds {2} pages; corrected to {2}",
                    static_cast<long>(wrong.pages)),
                {countText(document, rootNumber, wrong), std::to_string(wrong.pages)}));
        else if (wrong.dict == root)
            document.notices.push_back(
                formatted(translatedPlural("the page tree has no /Count, and it holds {1} page; set to {1}",
                                           "the page tree has no /Count, and it holds {1} pages; set to {1}",
                                           static_cast<long>(wrong.pages)),
                          {std::to_string(wrong.pages)}));
    }
    const size_t innerWrong =
        wrongCounts.size() - (std::any_of(wrongCounts.begin(), wrongCounts.end(),
                                          [root](const WrongCount& w) { return w.dict == root; })
                                  ? 1
                                  : 0);
    for (const WrongCount& wrong : wrongCounts)
        muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, wrong.dict); });
    if (innerWrong > 0)
        document.notices.push_back(
            formatted(translatedPlural("{1} inner /Pages node had a wrong /Count; corrected",
                                       "{1} inner /Pages nodes had a wrong /Count; corrected",
                                       static_cast<long>(innerWrong)),
                      {std::to_string(innerWrong)}));
}

// Has MuPDF build its page map, when the tree is one it can build it for; says so otherwise.
void loadPageMap(DocumentState& document) {
    // The page map makes MuPDF's own look-ups (drawing) a table look-up. MuPDF 1.21 refuses to build
    // it when the tree holds anything but page and /Pages dictionaries; it is then left out. MuPDF
    // builds it by recursion, checking each node against all the nodes above it: a tree tens of
    // thousands of levels deep takes time that grows with the square of its depth and then overflows
    // the stack. A tree deeper than maxPageTreeDepth is walked by the host alone, and its pages are
    // not drawn, as MuPDF's look-ups would take as long.
    if (document.treeDepth > maxPageTreeDepth)
        document.notices.push_back(
            formatted(translated("the page tree is {1} levels deep; its pages are read and cropped, "
                                 "but not drawn (deeper than {2} levels)"),
                      {std::to_string(document.treeDepth), std::to_string(maxPageTreeDepth)}));
    else if (document.damagedPages.empty())
        document.pageTreeLoaded = static_cast<bool>(
            muPdfTry(document.ctx, [&] { pdf_load_page_tree(document.ctx, document.doc); }));
}

// Finds the root of the page tree through the trailer's /Root and its /Pages; on failure both are null
// and the result says what is missing, in words for the user.
std::string findPageTree(DocumentState& document, pdf_obj*& rootRef, pdf_obj*& root) {
    fz_context* ctx = document.ctx;
    rootRef = nullptr;
    root = nullptr;
    enum { noCatalogue, catalogueNotDictionary, noPages, found } state = noCatalogue;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        pdf_obj* catalogue = pdf_dict_get(ctx, pdf_trailer(ctx, document.doc), PDF_NAME(Root));
        if (!catalogue)
            return;
        state = catalogueNotDictionary;
        if (!pdf_is_dict(ctx, pdf_resolve_indirect_chain(ctx, catalogue)))
            return;
        state = noPages;
        rootRef = pdf_dict_get(ctx, catalogue, PDF_NAME(Pages));
        root = pdf_resolve_indirect_chain(ctx, rootRef);
        if (!pdf_is_dict(ctx, root)) {
            root = nullptr;
            return;
        }
        state = found;
    });
    if (!read)
        document.failMuPdf(read, HostError::badDocument,
                           document.path + ": " + translated("cannot read the page tree"));
    switch (state) {
    case noCatalogue:
        return translated(
            "the file has no catalogue (no /Root in its trailer), so its pages cannot be found");
    case catalogueNotDictionary:
        return translated(
            "the file's catalogue (/Root) is missing or not a dictionary, so its pages cannot be "
            "found");
    case noPages:
        return translated(
            "the file's catalogue has no page tree (its /Pages is missing or not a dictionary), so "
            "its pages cannot be found");
    case found:
        break;
    }
    return std::string();
}

// A catalogue whose /Pages is itself a page, with no node above it: poppler takes it as the one page of
// the file, MuPDF and qpdf as none. Given a /Pages node of its own, in memory, it is the one page for
// the walk and for MuPDF's own look-ups (drawing) alike, and a save writes the node with the change.
// `rootRef` and `root` are then the new node.
void adoptLonePage(DocumentState& document, pdf_obj*& rootRef, pdf_obj*& root) {
    fz_context* ctx = document.ctx;
    bool lone = false;
    const MuPdfOutcome read = muPdfTry(ctx, [&] {
        lone = pdf_is_indirect(ctx, rootRef) &&
               pdf_name_eq(ctx, pdf_dict_get(ctx, root, PDF_NAME(Type)), PDF_NAME(Page)) &&
               !pdf_is_array(ctx, pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, root, PDF_NAME(Kids))));
    });
    if (!read)
        document.failMuPdf(read, HostError::badDocument, document.path + ": cannot read the page tree");
    if (!lone)
        return;
    pdf_obj* node = nullptr;
    const MuPdfOutcome made = muPdfTry(ctx, [&] {
        node = pdf_add_new_dict(ctx, document.doc, 3);
        pdf_dict_put(ctx, node, PDF_NAME(Type), PDF_NAME(Pages));
        pdf_array_push(ctx, pdf_dict_put_array(ctx, node, PDF_NAME(Kids), 1), rootRef);
        pdf_dict_put_int(ctx, node, PDF_NAME(Count), 1);
        pdf_dict_put(ctx, root, PDF_NAME(Parent), node);
        pdf_obj* catalogue = pdf_dict_get(ctx, pdf_trailer(ctx, document.doc), PDF_NAME(Root));
        pdf_dict_put(ctx, catalogue, PDF_NAME(Pages), node);
        document.entriesPutRight.push_back({pdf_to_num(ctx, rootRef), "Parent"});
        if (pdf_is_indirect(ctx, catalogue))
            document.entriesPutRight.push_back({pdf_to_num(ctx, catalogue), "Pages"});
    });
    muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, node); }); // the catalogue holds it now
    if (!made)
        document.failMuPdf(made, HostError::badDocument, document.path + ": cannot read the page tree");
    if (!findPageTree(document, rootRef, root).empty())
        throw HostException(HostError::badDocument, document.path + ": cannot read the page tree");
    document.notices.push_back(
        translated("the catalogue's /Pages is a page, not a page tree; taken as the file's one page"));
}

} // namespace

pdf_obj* nearestEntry(fz_context* ctx, pdf_obj* page, pdf_obj* key, bool& own) {
    ObjectsReached reached;
    // The page and at most maxPageTreeDepth nodes above it: every node above a page of a tree that
    // MuPDF draws.
    size_t level = 0;
    for (pdf_obj* node = page; node && level++ <= maxPageTreeDepth;) {
        pdf_obj* value = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, node, key));
        if (value && !pdf_is_null(ctx, value)) {
            own = node == page;
            return value;
        }
        pdf_obj* parent = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        if (pdf_is_indirect(ctx, parent) && !reached.firstTime(pdf_to_num(ctx, parent)))
            return nullptr; // a /Parent loop: no node above has the entry
        node = pdf_resolve_indirect_chain(ctx, parent);
        if (!pdf_is_dict(ctx, node))
            node = nullptr;
    }
    return nullptr;
}

void walkPageTree(DocumentState& document) {
    pdf_obj* rootRef = nullptr;
    pdf_obj* root = nullptr;
    std::string missing = findPageTree(document, rootRef, root);
    // MuPDF repairs a file whose cross-reference it cannot read, but not one whose cross-reference
    // reads without error and yet leaves out the catalogue (an update whose /Prev loops back, so the
    // older sections are never read; an update whose trailer lacks /Root). Rebuilt from the objects
    // in the file, as a repair does, such a file usually has its pages again.
    if (!root && !document.doc->repair_attempted) {
        const MuPdfOutcome repaired = repairCrossReference(document.ctx, document.doc);
        if (repaired.outOfMemory())
            document.failMuPdf(repaired, HostError::general,
                               document.path + ": " + translated("cannot rebuild the cross-reference"));
        if (repaired)
            missing = findPageTree(document, rootRef, root);
    }
    if (!root)
        throw HostException(HostError::badDocument, document.path + ": " + missing);

    adoptLonePage(document, rootRef, root);
    int rootNumber = 0;
    if (!muPdfTry(document.ctx, [&] {
            rootNumber = pdf_is_indirect(document.ctx, rootRef) ? pdf_to_num(document.ctx, rootRef) : 0;
        }))
        rootNumber = 0; // its /Count is then told as MuPDF read it
    correctCounts(document, walkPages(document, rootRef, root), root, rootNumber);
    if (!document.damagedPages.empty())
        document.notices.push_back(formatted(
            translatedPlural("{1} entry of the page tree is not a usable page; using it raises an error",
                             "{1} entries of the page tree are not usable pages; using one raises an error",
                             static_cast<long>(document.damagedPages.size())),
            {std::to_string(document.damagedPages.size())}));
    loadPageMap(document);
}

} // namespace host::pdf
