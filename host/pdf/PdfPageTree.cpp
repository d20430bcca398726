// The page tree of the PDF store: the walk that finds every page once, loops and wrong /Count put
// right, and the inherited entries found up /Parent.
#include "host/pdf/PdfDocument.h"
#include "host/pdf/PdfShared.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/ObjectsReached.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace host {

using namespace pdf;

namespace pdf {

// Declared, and said what it does, in PdfShared.h.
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

} // namespace pdf

namespace {

// A /Count as written, without a fraction or an exponent.
std::string countText(double count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", count);
    return text;
}

} // namespace

void PdfDocument::walkPageTree() {
    pdf_obj* rootRef = nullptr;
    pdf_obj* root = nullptr;
    std::string missing = findPageTree(rootRef, root);
    // MuPDF repairs a file whose cross-reference it cannot read, but not one whose cross-reference
    // reads without error and yet leaves out the catalogue (an update whose /Prev loops back, so the
    // older sections are never read; an update whose trailer lacks /Root). Rebuilt from the objects
    // in the file, as a repair does, such a file usually has its pages again.
    if (!root && !mDoc->repair_attempted && repairCrossReference())
        missing = findPageTree(rootRef, root);
    if (!root)
        throw HostException(HostError::badDocument,
                            mPath + ": " + missing + ", so its pages cannot be found");

    correctCounts(walkPages(rootRef, root), root);
    if (!mDamagedPages.empty())
        mNotices.push_back(formatted(
            translatedPlural("{1} entry of the page tree is not a usable page; using it raises an error",
                             "{1} entries of the page tree are not usable pages; using one raises an error",
                             static_cast<long>(mDamagedPages.size())),
            {std::to_string(mDamagedPages.size())}));
    loadPageMap();
}

std::vector<PdfDocument::WrongCount> PdfDocument::walkPages(pdf_obj* rootRef, pdf_obj* root) {
    // A /Pages node being walked: its /Kids, the next kid to visit, and where its pages begin.
    struct Node {
        pdf_obj* dict = nullptr;
        pdf_obj* kids = nullptr;
        int length = 0;
        int next = 0;
        size_t firstPage = 0;
        bool hasCount = false;
        double count = 0; // a /Count too large for an integer arrives as a real
    };

    // The walk keeps a reference to each node it holds, so that nothing it holds goes away should
    // MuPDF repair the file while loading an object on the way.
    auto readNode = [this](pdf_obj* dict, Node& node) {
        return muPdfTry(mCtx, [&] {
            pdf_obj* kids = pdf_resolve_indirect_chain(mCtx, pdf_dict_get(mCtx, dict, PDF_NAME(Kids)));
            node.length = pdf_is_array(mCtx, kids) ? pdf_array_len(mCtx, kids) : 0;
            pdf_obj* count = pdf_resolve_indirect_chain(mCtx, pdf_dict_get(mCtx, dict, PDF_NAME(Count)));
            node.hasCount = pdf_is_number(mCtx, count);
            node.count = node.hasCount ? pdf_to_real(mCtx, count) : 0;
            node.dict = pdf_keep_obj(mCtx, dict);
            node.kids = pdf_keep_obj(mCtx, kids);
        });
    };

    // Objects already reached, by object number, with a bit for each number of the cross-reference.
    int xrefLength = 0;
    if (!muPdfTry(mCtx, [&] { xrefLength = pdf_xref_len(mCtx, mDoc); }))
        xrefLength = 0; // every number then goes to the set
    ObjectsReached reached(xrefLength);
    auto damaged = [this](const std::string& why) {
        mDamagedPages[static_cast<int>(mPages.size())] = why;
        mPages.push_back(nullptr);
        mPageNumbers.push_back(0);
    };

    int rootNumber = 0;
    if (!muPdfTry(mCtx, [&] { rootNumber = pdf_to_num(mCtx, rootRef); }))
        rootNumber = 0; // a root without a number cannot be reached again
    reached.firstTime(rootNumber);
    std::vector<Node> stack(1);
    if (!readNode(root, stack.back()))
        failMuPdf(HostError::badDocument, mPath + ": cannot read the page tree");
    // Room for the pages the root's /Count promises, as far as the file has objects for them.
    if (stack.back().hasCount && stack.back().count > 0 && stack.back().count <= xrefLength) {
        mPages.reserve(static_cast<size_t>(stack.back().count));
        mPageNumbers.reserve(static_cast<size_t>(stack.back().count));
    }
    std::vector<WrongCount> wrongCounts;
    while (!stack.empty()) {
        if (mPages.size() >= static_cast<size_t>(std::numeric_limits<int>::max()))
            throw HostException(HostError::badDocument, mPath + ": the page tree holds too many pages");
        Node& top = stack.back();
        if (top.next >= top.length) {
            const size_t pages = mPages.size() - top.firstPage;
            const bool wrong = !top.hasCount || top.count != static_cast<double>(pages);
            if (wrong)
                wrongCounts.push_back(
                    WrongCount{top.dict, pages, top.hasCount, top.count}); // keeps its reference
            muPdfRelease(mCtx, [&] {
                pdf_drop_obj(mCtx, top.kids);
                if (!wrong)
                    pdf_drop_obj(mCtx, top.dict);
            });
            stack.pop_back();
            continue;
        }
        const int position = top.next++;
        pdf_obj* kid = nullptr;
        int number = 0;
        bool isDict = false;
        bool isNode = false;
        if (!muPdfTry(mCtx, [&] {
                pdf_obj* ref = pdf_array_get(mCtx, top.kids, position);
                number = pdf_is_indirect(mCtx, ref) ? pdf_to_num(mCtx, ref) : 0;
                kid = pdf_resolve_indirect_chain(mCtx, ref);
                isDict = pdf_is_dict(mCtx, kid);
                if (isDict) {
                    pdf_obj* type = pdf_dict_get(mCtx, kid, PDF_NAME(Type));
                    isNode = pdf_name_eq(mCtx, type, PDF_NAME(Pages)) ||
                             (!type && pdf_is_array(mCtx, pdf_dict_get(mCtx, kid, PDF_NAME(Kids))));
                }
            })) {
            damaged("the page tree's entry for it cannot be read: " + muPdfReason(mCtx));
            continue;
        }
        if (!reached.firstTime(number)) {
            damaged("the page tree reaches object " + std::to_string(number) +
                    " 0 R a second time (a loop, or a node with two parents)");
            continue;
        }
        if (!isDict) {
            damaged("the page tree's entry for it is not a dictionary");
            continue;
        }
        if (isNode) {
            Node node;
            node.firstPage = mPages.size();
            if (!readNode(kid, node)) {
                damaged("the page tree's entry for it cannot be read: " + muPdfReason(mCtx));
                continue;
            }
            stack.push_back(node); // `top` is not used after this
            mTreeDepth = std::max(mTreeDepth, stack.size());
            continue;
        }
        muPdfRelease(mCtx, [&] { pdf_keep_obj(mCtx, kid); });
        mPages.push_back(kid);
        mPageNumbers.push_back(number);
    }

    return wrongCounts;
}

void PdfDocument::correctCounts(const std::vector<WrongCount>& wrongCounts, pdf_obj* root) {
    // Put every wrong /Count right, so MuPDF's own page look-ups (rendering) find the same pages.
    for (const WrongCount& wrong : wrongCounts) {
        if (!muPdfTry(mCtx, [&] {
                pdf_dict_put_int(mCtx, wrong.dict, PDF_NAME(Count), static_cast<int64_t>(wrong.pages));
            }))
            failMuPdf(HostError::badDocument, mPath + ": cannot correct the page tree's /Count");
        if (wrong.dict == root)
            mNotices.push_back(formatted(
                translatedPlural(
                    "the page tree's /Count says {1} but the tree holds {2} page; corrected to {2}",
                    "the page tree's /Count says {1} but the tree holds {2} pages; corrected to {2}",
                    static_cast<long>(wrong.pages)),
                {wrong.hasCount ? countText(wrong.count) : std::string(translated("nothing")),
                 std::to_string(wrong.pages)}));
    }
    const size_t innerWrong =
        wrongCounts.size() - (std::any_of(wrongCounts.begin(), wrongCounts.end(),
                                          [root](const WrongCount& w) { return w.dict == root; })
                                  ? 1
                                  : 0);
    for (const WrongCount& wrong : wrongCounts)
        muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, wrong.dict); });
    if (innerWrong > 0)
        mNotices.push_back(formatted(translatedPlural("{1} inner /Pages node had a wrong /Count; corrected",
                                                      "{1} inner /Pages nodes had a wrong /Count; corrected",
                                                      static_cast<long>(innerWrong)),
                                     {std::to_string(innerWrong)}));
}

void PdfDocument::loadPageMap() {
    // The page map makes MuPDF's own look-ups (rendering) a table look-up. MuPDF 1.21 refuses to build
    // it when the tree holds anything but page and /Pages dictionaries; it is then left out. MuPDF
    // builds it by recursion, checking each node against all the nodes above it: a tree tens of
    // thousands of levels deep takes time that grows with the square of its depth and then overflows
    // the stack. A tree deeper than maxPageTreeDepth is walked by the host alone, and its pages are
    // not drawn, as MuPDF's look-ups would take as long.
    if (mTreeDepth > maxPageTreeDepth)
        mNotices.push_back(
            formatted(translated("the page tree is {1} levels deep; its pages are read and cropped, "
                                 "but not drawn (deeper than {2} levels)"),
                      {std::to_string(mTreeDepth), std::to_string(maxPageTreeDepth)}));
    else if (mDamagedPages.empty())
        mPageTreeLoaded = muPdfTry(mCtx, [&] { pdf_load_page_tree(mCtx, mDoc); });
}

std::string PdfDocument::findPageTree(pdf_obj*& rootRef, pdf_obj*& root) {
    rootRef = nullptr;
    root = nullptr;
    enum { noCatalogue, catalogueNotDictionary, noPages, found } state = noCatalogue;
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* catalogue = pdf_dict_get(mCtx, pdf_trailer(mCtx, mDoc), PDF_NAME(Root));
            if (!catalogue)
                return;
            state = catalogueNotDictionary;
            if (!pdf_is_dict(mCtx, pdf_resolve_indirect_chain(mCtx, catalogue)))
                return;
            state = noPages;
            rootRef = pdf_dict_get(mCtx, catalogue, PDF_NAME(Pages));
            root = pdf_resolve_indirect_chain(mCtx, rootRef);
            if (!pdf_is_dict(mCtx, root)) {
                root = nullptr;
                return;
            }
            state = found;
        }))
        failMuPdf(HostError::badDocument, mPath + ": cannot read the page tree");
    switch (state) {
    case noCatalogue:
        return "the file has no catalogue (no /Root in its trailer)";
    case catalogueNotDictionary:
        return "the file's catalogue (/Root) is missing or not a dictionary";
    case noPages:
        return "the file's catalogue has no page tree (its /Pages is missing or not a dictionary)";
    case found:
        break;
    }
    return std::string();
}

bool PdfDocument::repairCrossReference() {
    return muPdfTry(mCtx, [&] {
        // The steps MuPDF itself takes when it repairs a file on opening.
        if (mDoc->xref_index)
            std::memset(mDoc->xref_index, 0, sizeof(int) * static_cast<size_t>(mDoc->max_xref_len));
        pdf_repair_xref(mCtx, mDoc);
        pdf_repair_obj_stms(mCtx, mDoc);
        pdf_repair_trailer(mCtx, mDoc);
        // Objects read during the repair were not decrypted.
        if (mDoc->crypt)
            pdf_clear_xref(mCtx, mDoc);
    });
}

} // namespace host
