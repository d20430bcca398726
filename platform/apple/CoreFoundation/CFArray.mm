// Immutable arrays of the Core Foundation stand-in. Arrays of CF objects are NSArrays; arrays made
// without callbacks hold plain pointers (null included) in an NSPointerArray that does not own them.
#import <Foundation/Foundation.h>

#include <CoreFoundation/CFArray.h>

static const void* retainValue(CFAllocatorRef, const void* value) {
    if (value != NULL)
        [(id)value retain];
    return value;
}

static void releaseValue(CFAllocatorRef, const void* value) {
    if (value != NULL)
        [(id)value release];
}

static Boolean valuesAreEqual(const void* first, const void* second) {
    return CFEqual(first, second);
}

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, retainValue, releaseValue, NULL, valuesAreEqual};

static CFArrayRef createPointerArray(const void** values, CFIndex numValues) {
    NSPointerArray* array = [[NSPointerArray alloc]
        initWithOptions:NSPointerFunctionsOpaqueMemory | NSPointerFunctionsOpaquePersonality];
    for (CFIndex i = 0; i < numValues; ++i)
        [array addPointer:(void*)values[i]];
    return (CFArrayRef)array;
}

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues,
                         const CFArrayCallBacks* callBacks) {
    if (numValues < 0 || (numValues > 0 && values == NULL))
        return NULL;
    if (callBacks == NULL)
        return createPointerArray(values, numValues);
    for (CFIndex i = 0; i < numValues; ++i)
        if (values[i] == NULL)
            return NULL; // an array of CF objects cannot hold null
    return (CFArrayRef)[[NSArray alloc] initWithObjects:(id*)values count:(NSUInteger)numValues];
}

static BOOL holdsPointers(CFArrayRef array) {
    return [(id)array isKindOfClass:[NSPointerArray class]];
}

CFIndex CFArrayGetCount(CFArrayRef array) {
    if (array == NULL)
        return 0;
    return (CFIndex)[(id)array count];
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
    if (index < 0 || index >= CFArrayGetCount(array))
        return NULL;
    if (holdsPointers(array))
        return [(NSPointerArray*)array pointerAtIndex:(NSUInteger)index];
    return [(NSArray*)array objectAtIndex:(NSUInteger)index];
}
