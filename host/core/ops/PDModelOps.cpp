// Documents and pages.
#include "../Host.h"
#include "../HostOperations.h"
#include "Handles.h"
#include "../PageBoxes.h"

#include <cstdio>

namespace host {
namespace ops {

namespace {

void setBox(PDPage page, const char* operation, const char* boxName, const ASFixedRect& rect) {
    HostPage* hostPage = pageOf(page, operation);
    traceCall(operation, [&] { return "page " + std::to_string(hostPage->index) + ": " + rectText(rect); });
    HostDocument* document = hostPage->document;
    document->backend->setBox(hostPage->index, boxName, rect);
    if (document->boxesSet.size() <= static_cast<size_t>(hostPage->index))
        document->boxesSet.resize(static_cast<size_t>(document->backend->pageCount()) + 1, false);
    document->boxesSet[static_cast<size_t>(hostPage->index)] = true;
    ++document->boxChanges;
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
