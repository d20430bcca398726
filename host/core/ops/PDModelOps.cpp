// Documents and pages.
#include "../Host.h"
#include "../HostOperations.h"
#include "Handles.h"
#include "../PageBoxes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace host {
namespace ops {

namespace {

void writeBox(HostDocument* document, int index, const char* boxName, const ASFixedRect& rect) {
    document->backend->setBox(index, boxName, rect);
    ++document->boxChanges;
}

// `rect` normalised (left < right, bottom < top), as a box entry is read.
ASFixedRect normalised(const ASFixedRect& rect) {
    return ASFixedRect{std::min(rect.left, rect.right), std::max(rect.top, rect.bottom),
                       std::max(rect.left, rect.right), std::min(rect.top, rect.bottom)};
}

// A box the plug-in sets is written only when a reader would see the page change: a crop box that the
// page shows already (its own entry, or the MediaBox it falls back to, as intersected with the MediaBox)
// or a media box the page has already is left as it is, so that a page already at its box gets no new
// revision. A crop box left so is remembered until the page's media box changes, when it is written
// after all if the page would not show it otherwise.
void setBox(PDPage page, const char* operation, const char* boxName, const ASFixedRect& rect) {
    HostPage* hostPage = pageOf(page, operation);
    traceCall(operation, [&] { return "page " + std::to_string(hostPage->index) + ": " + rectText(rect); });
    HostDocument* document = hostPage->document;
    DocumentBackend& backend = *document->backend;
    const int index = hostPage->index;
    const ASFixedRect wanted = normalised(rect);
    const ShownPage shown = shownPage(backend, index);
    // What a reader saw of the page before the plug-in first set one of its boxes (a later set finds
    // the page noted already).
    document->shownBeforeChange.emplace(index, HostDocument::ShownBoxes{shown.crop.rect, shown.media.rect});
    const ResolvedBox& media = shown.media;
    if (std::strcmp(boxName, "CropBox") == 0) {
        if (sameRect(shown.crop.rect, clampedRect(wanted, media.rect))) {
            document->unwrittenCropBoxes[index] = rect;
            return;
        }
        document->unwrittenCropBoxes.erase(index);
        return writeBox(document, index, boxName, rect);
    }
    if (media.fromEntry && sameRect(media.rect, wanted))
        return;
    writeBox(document, index, boxName, rect);
    const auto unwritten = document->unwrittenCropBoxes.find(index);
    if (unwritten == document->unwrittenCropBoxes.end())
        return;
    const ASFixedRect crop = unwritten->second;
    document->unwrittenCropBoxes.erase(unwritten);
    const ShownPage now = shownPage(backend, index);
    if (!sameRect(now.crop.rect, clampedRect(normalised(crop), now.media.rect)))
        writeBox(document, index, "CropBox", crop);
}

} // namespace

ASInt32 PDDocGetNumPages(PDDoc doc) {
    traceCall("PDDocGetNumPages");
    return documentOf(doc, "PDDocGetNumPages")->backend->pageCount();
}

PDPage PDDocAcquirePage(PDDoc doc, ASInt32 pageNum) {
    traceCall("PDDocAcquirePage", [pageNum] { return "page " + std::to_string(pageNum); });
    HostDocument* document = documentOf(doc, "PDDocAcquirePage");
    return reinterpret_cast<PDPage>(Host::current().acquirePage(document, pageNum));
}

void PDPageRelease(PDPage page) {
    HostPage* hostPage = pageOf(page, "PDPageRelease");
    traceCall("PDPageRelease", [hostPage] { return "page " + std::to_string(hostPage->index); });
    Host::current().releasePage(hostPage);
}

CosObj PDPageGetCosObj(PDPage page) {
    HostPage* hostPage = pageOf(page, "PDPageGetCosObj");
    traceCall("PDPageGetCosObj", [hostPage] { return "page " + std::to_string(hostPage->index); });
    return hostPage->document->backend->pageObject(hostPage->index);
}

ASBool PDPageGetBox(PDPage page, ASAtom boxName, ASFixedRect* box) {
    HostPage* hostPage = pageOf(page, "PDPageGetBox");
    const char* name = ASAtomGetString(boxName);
    if (box == nullptr)
        throw HostException(HostError::badParameter, "PDPageGetBox: no rectangle to fill");
    ResolvedBox resolved = resolvePageBox(*hostPage->document->backend, hostPage->index, name);
    traceCall("PDPageGetBox", [&] {
        return "page " + std::to_string(hostPage->index) + " " + name + ": " + rectText(resolved.rect);
    });
    *box = resolved.rect;
    return resolved.fromEntry;
}

void PDPageSetCropBox(PDPage page, ASFixedRect cropBox) {
    setBox(page, "PDPageSetCropBox", "CropBox", cropBox);
}

void PDPageSetMediaBox(PDPage page, ASFixedRect mediaBox) {
    setBox(page, "PDPageSetMediaBox", "MediaBox", mediaBox);
}

} // namespace ops
} // namespace host
