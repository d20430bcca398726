/*
 * Small lookups over the host's calls. getPageBox first asks getKeyValue whether the page's own
 * dictionary holds the box, and only then reads the box from the host. The page-view and menu
 * helpers pass straight through to the host.
 */
#include "AcroHelpers.h"

#include "sdk/HostCalls.h"

ASInt32 getKeyValue(CosObj obj, const char* key, CosObj* value, ASInt32* type) {
    CosType objType = CosObjGetType(obj);
    // A stream carries a dictionary of its own, so its entries are looked up like a dictionary's.
    if (objType != CosDict && objType != CosStream)
        return kNotADictionary;
    ASAtom keyAtom = ASAtomFromString(key);
    if (!CosDictKnown(obj, keyAtom))
        return kKeyAbsent;
    CosObj entry = CosDictGet(obj, keyAtom);
    if (type != nullptr)
        *type = CosObjGetType(entry);
    if (value != nullptr)
        *value = entry;
    return kKeyFound;
}

bool getPageBox(PDPage page, const char* boxName, ASFixedRect& rect) {
    CosObj pageObj = PDPageGetCosObj(page);
    // Only presence matters here: a missing entry returns false before rect is written.
    if (getKeyValue(pageObj, boxName, nullptr, nullptr) != kKeyFound)
        return false;
    PDPageGetBox(page, ASAtomFromString(boxName), &rect);
    return true;
}

PDPage avPageViewGetPage(AVPageView pageView) {
    return AVPageViewGetPage(pageView);
}

void redrawPageView(AVPageView pageView) {
    if (pageView == nullptr)
        return;
    AVPageViewInvalidateRect(pageView, nullptr);
}

void avMenuAddSeparator(AVMenu menu) {
    AVMenuItem separator = AVMenuItemNew("-", "", nullptr, false, 0, 0, nullptr, gExtensionID);
    AVMenuAddMenuItem(menu, separator, APPEND_MENUITEM);
    AVMenuItemRelease(separator);
}
