// NOT AN APPLE API. What the Core Text stand-in was asked for: the name and size of every
// CTFontCreateWithName, in order. fontconfig may answer different names with the same face, so a test
// that wants to know which font a label asked for reads the request, not the pixels.
#pragma once

#include <CoreText/CoreText.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

size_t KalvetCTFontRequestCount(void);
// The name asked for in request `index` (UTF-8; "" for a NULL name), or NULL past the last one.
const char* KalvetCTFontRequestName(size_t index);
CGFloat KalvetCTFontRequestSize(size_t index);
void KalvetCTFontRequestsClear(void);

#ifdef __cplusplus
}
#endif
