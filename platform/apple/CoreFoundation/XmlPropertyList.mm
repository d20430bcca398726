#import <Foundation/Foundation.h>

#include "XmlPropertyList.h"

#include <cstdlib>
#include <locale.h>

// Builds the property list from the parser's events: a stack of the open dictionaries and arrays, and
// for each open dictionary the key that waits for its value.
@interface KVXmlPropertyListReader : NSObject {
    NSMutableArray* mOpen;        // open containers, innermost last
    NSMutableArray* mPendingKeys; // for each open container, the key read (NSNull: none)
    NSMutableString* mText;       // the text of the leaf element being read; nil outside one
    id mRoot;
    BOOL mInPlist;
    BOOL mFailed;
}
- (id)root;
@end

@implementation KVXmlPropertyListReader
- (id)init {
    if ((self = [super init]) != nil) {
        mOpen = [[NSMutableArray alloc] init];
        mPendingKeys = [[NSMutableArray alloc] init];
    }
    return self;
}
- (void)dealloc {
    [mOpen release];
    [mPendingKeys release];
    [mText release];
    [mRoot release];
    [super dealloc];
}
- (id)root {
    return mFailed || [mOpen count] != 0 ? nil : mRoot;
}
- (void)fail:(NSXMLParser*)parser {
    mFailed = YES;
    [parser abortParsing];
}
- (void)add:(id)value parser:(NSXMLParser*)parser {
    if (value == nil) {
        [self fail:parser];
        return;
    }
    if ([mOpen count] == 0) {
        if (mRoot != nil || !mInPlist)
            [self fail:parser];
        else
            mRoot = [value retain];
        return;
    }
    id container = [mOpen lastObject];
    id key = [mPendingKeys lastObject];
    if ([container isKindOfClass:[NSMutableArray class]]) {
        [container addObject:value];
    } else if (key != [NSNull null]) {
        [container setObject:value forKey:key];
        [mPendingKeys replaceObjectAtIndex:[mPendingKeys count] - 1 withObject:[NSNull null]];
    } else {
        [self fail:parser]; // a value without its key
    }
}
- (void)parser:(NSXMLParser*)parser
    didStartElement:(NSString*)name
       namespaceURI:(NSString*)namespaceURI
      qualifiedName:(NSString*)qualifiedName
         attributes:(NSDictionary*)attributes {
    (void)namespaceURI;
    (void)qualifiedName;
    (void)attributes;
    if (mFailed)
        return;
    if (mText != nil) {
        [self fail:parser]; // an element inside a string or a key
    } else if ([name isEqualToString:@"plist"]) {
        if (mInPlist || mRoot != nil)
            [self fail:parser];
        mInPlist = YES;
    } else if (!mInPlist) {
        [self fail:parser];
    } else if ([name isEqualToString:@"dict"] || [name isEqualToString:@"array"]) {
        id container = [name isEqualToString:@"dict"] ? (id)[NSMutableDictionary dictionary]
                                                      : (id)[NSMutableArray array];
        [mOpen addObject:container];
        [mPendingKeys addObject:[NSNull null]];
    } else if ([name isEqualToString:@"key"] || [name isEqualToString:@"string"] ||
               [name isEqualToString:@"integer"] || [name isEqualToString:@"real"] ||
               [name isEqualToString:@"data"]) {
        mText = [[NSMutableString alloc] init];
    } else if (![name isEqualToString:@"true"] && ![name isEqualToString:@"false"]) {
        [self fail:parser]; // a date, or anything this reader does not know
    }
}
- (void)parser:(NSXMLParser*)parser foundCharacters:(NSString*)text {
    if (mText != nil)
        [mText appendString:text];
    else if ([[text stringByTrimmingCharactersInSet:[NSCharacterSet whitespaceAndNewlineCharacterSet]]
                 length])
        [self fail:parser]; // text between elements
}
- (void)parser:(NSXMLParser*)parser foundCDATA:(NSData*)block {
    NSString* text = [[[NSString alloc] initWithData:block encoding:NSUTF8StringEncoding] autorelease];
    if (mText != nil && text != nil)
        [mText appendString:text];
    else
        [self fail:parser];
}
// A number as the whole text: a decimal integer, or a real in the C locale's notation whatever the
// process's locale.
static NSNumber* numberFrom(NSString* text, BOOL real) {
    const char* chars = [text UTF8String];
    char* end = nullptr;
    NSNumber* number = nil;
    if (real) {
        static locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
        const double value = strtod_l(chars, &end, classic);
        number = [NSNumber numberWithDouble:value];
    } else {
        const long long value = std::strtoll(chars, &end, 10);
        number = [NSNumber numberWithLongLong:value];
    }
    return end != chars && *end == '\0' ? number : nil;
}
- (void)parser:(NSXMLParser*)parser
    didEndElement:(NSString*)name
     namespaceURI:(NSString*)namespaceURI
    qualifiedName:(NSString*)qualifiedName {
    (void)namespaceURI;
    (void)qualifiedName;
    if (mFailed)
        return;
    NSString* text = [mText autorelease];
    mText = nil;
    if ([name isEqualToString:@"plist"]) {
        mInPlist = NO;
    } else if ([name isEqualToString:@"dict"] || [name isEqualToString:@"array"]) {
        id container = [[[mOpen lastObject] retain] autorelease];
        const BOOL keyLeft = [mPendingKeys lastObject] != [NSNull null];
        [mOpen removeLastObject];
        [mPendingKeys removeLastObject];
        if (keyLeft)
            [self fail:parser]; // a key without its value
        else
            [self add:container parser:parser];
    } else if ([name isEqualToString:@"key"]) {
        id container = [mOpen lastObject];
        if (![container isKindOfClass:[NSMutableDictionary class]] ||
            [mPendingKeys lastObject] != [NSNull null])
            [self fail:parser];
        else
            [mPendingKeys replaceObjectAtIndex:[mPendingKeys count] - 1 withObject:[[text copy] autorelease]];
    } else if ([name isEqualToString:@"string"]) {
        [self add:[[text copy] autorelease] parser:parser];
    } else if ([name isEqualToString:@"integer"] || [name isEqualToString:@"real"]) {
        [self add:numberFrom(text, [name isEqualToString:@"real"]) parser:parser];
    } else if ([name isEqualToString:@"data"]) {
        [self add:[[[NSData alloc] initWithBase64EncodedString:text
                                                       options:NSDataBase64DecodingIgnoreUnknownCharacters]
                      autorelease]
            parser:parser];
    } else if ([name isEqualToString:@"true"] || [name isEqualToString:@"false"]) {
        [self add:[NSNumber numberWithBool:[name isEqualToString:@"true"]] parser:parser];
    }
}
- (void)parser:(NSXMLParser*)parser parseErrorOccurred:(NSError*)error {
    (void)parser;
    (void)error;
    mFailed = YES;
}
@end

id kalvetReadXmlPropertyList(NSData* data) {
    if (data == nil)
        return nil;
    NSXMLParser* parser = [[NSXMLParser alloc] initWithData:data];
    KVXmlPropertyListReader* reader = [[KVXmlPropertyListReader alloc] init];
    [parser setDelegate:reader];
    [parser setShouldResolveExternalEntities:NO];
    const BOOL parsed = [parser parse];
    id root = parsed ? [[[reader root] retain] autorelease] : nil;
    [reader release];
    [parser release];
    return root;
}
