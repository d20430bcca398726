// The reader of a bundle's Info.plist: XML property lists of the common kinds, read with GNUstep's XML
// parser.
#pragma once

#ifdef __OBJC__
@class NSData;

// The property list in `data` (an autoreleased dictionary, array, string, number or data object), or
// nil when it is not an XML property list made only of dict, array, key, string, integer, real, true,
// false and data elements. GNUstep's own property-list reader starts its user defaults and locale the
// first time it is used, a fifth of the instructions of a short kalvet-host run; a list this reader
// leaves (a binary one, an OpenStep one, a date, a damaged one) goes to GNUstep's reader instead.
id kalvetReadXmlPropertyList(NSData* data);
#endif
