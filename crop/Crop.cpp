#include "Crop.h"

#include "acro/AcroHelpers.h"
#include "sdk/HostCalls.h"

namespace {

// A box without area (zero width or zero height, whichever corners it is given by) is no page size:
// a page cropped to it would have none, and viewers would fall back to a default paper size.
bool hasArea(const ASFixedRect& rect) {
    return rect.right != rect.left && rect.top != rect.bottom;
}

} // namespace

// No redraw, message or save follows: the document stays open and modified in the host. A page whose
// own box has no area is left as it is.
void cropToBox(PDDoc doc, ASInt32 kind) {
    const char* boxName = cropBoxName(kind);
    ASInt32 pageCount = PDDocGetNumPages(doc);
    for (ASInt32 index = 0; index < pageCount; ++index) {
        PDPage page = PDDocAcquirePage(doc, index);
        ASFixedRect rect = {0, 0, 0, 0};
        if (boxName != nullptr && getPageBox(page, boxName, rect) && hasArea(rect)) {
            PDPageSetCropBox(page, rect);
            PDPageSetMediaBox(page, rect);
        }
        PDPageRelease(page);
    }
}

void cropActiveDocument(ASInt32 kind) {
    AVDoc activeDoc = AVAppGetActiveDoc();
    if (activeDoc == nullptr)
        return;
    PDDoc doc = AVDocGetPDDoc(activeDoc);
    if (doc == nullptr)
        return;
    cropToBox(doc, kind);
}
