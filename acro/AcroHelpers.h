// Small functions over the host's tables that the menus, the crop and the overlay share. They keep no
// state and catch no host exception: one raised inside ends the plug-in callback in progress.
#pragma once

#include "sdk/ASTypes.h"

// Result codes of getKeyValue.
enum {
    kKeyFound = 0,
    kNotADictionary = -1,
    kKeyAbsent = -2,
};

// Looks up `key` (a PDF name without its slash) among the own entries of the dictionary or stream
// `obj`. Returns kKeyFound, kNotADictionary or kKeyAbsent. `value` and `type` are optional and written
// only when the key is found.
ASInt32 getKeyValue(CosObj obj, const char* key, CosObj* value, ASInt32* type);

// Fills `rect` with the page's box `boxName` ("TrimBox" or "BleedBox") and returns true when the page's
// own dictionary holds that box; a box inherited from the page tree does not count. Otherwise returns
// false and leaves `rect` untouched. The crop and the overlay read a page's box through it.
bool getPageBox(PDPage page, const char* boxName, ASFixedRect& rect);

// The page the view shows; it belongs to the host, so callers do not release it.
PDPage avPageViewGetPage(AVPageView pageView);

// Has the whole page view redrawn. A null view is ignored.
void redrawPageView(AVPageView pageView);

// Adds a separator item after the last item of `menu`.
void avMenuAddSeparator(AVMenu menu);
