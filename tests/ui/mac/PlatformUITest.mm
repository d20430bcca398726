// localizedString, pathForResource and imageWithPath over the resources of the bundle this build made.
#import <AppKit/AppKit.h>

#include "tests/support/mac/PluginResources.h"

#include "ui/mac/PlatformUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(CFStringRef string) {
    if (string == NULL)
        return "(null)";
    const char* bytes = [(NSString*)string UTF8String];
    return bytes != nullptr ? bytes : "(not convertible)";
}

// A pool for what the functions autorelease, as the host's event loop keeps one per event.
class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override { mPool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override {
        [mPool release];
        useNoBundle();
    }

  private:
    NSAutoreleasePool* mPool = nil;
};

struct LocalizedCase {
    std::string name;
    ASInt16 language;
    std::string text;
    std::string localized;
};

void PrintTo(const LocalizedCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalizedString : public PoolTest, public ::testing::WithParamInterface<LocalizedCase> {};

TEST_P(LocalizedString, LooksUpTheTextWithoutItsFinalMark) {
    const LocalizedCase& c = GetParam();
    ASSERT_TRUE(usePluginBundle(c.language));
    CFStringRef text = (CFStringRef)[NSString stringWithUTF8String:c.text.c_str()];

    EXPECT_EQ(utf8(localizedString(text)), c.localized);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizedString,
    ::testing::Values(LocalizedCase{"Key", 0, "showTrimBox", "Show TrimBox"},
                      LocalizedCase{"KeyGerman", 3, "cropToTrimBox", "Auf TrimBox beschneiden"},
                      LocalizedCase{"Ellipsis", 0, "aboutMenu\xE2\x80\xA6", "Kalvet\xE2\x80\xA6"},
                      LocalizedCase{"Colon", 3, "showTrimBox:", "TrimBox anzeigen:"},
                      LocalizedCase{"QuestionMark", 0, "cropToBleedBox?", "Crop to BleedBox?"},
                      LocalizedCase{"ColonAlone", 0, ":", ":"}, LocalizedCase{"Empty", 0, "", ""},
                      LocalizedCase{"NoKey", 0, "Trim marks", "Trim marks"},
                      LocalizedCase{"NoKeyWithEllipsis", 0, "noSuchKey\xE2\x80\xA6", "noSuchKey\xE2\x80\xA6"},
                      LocalizedCase{"OtherFinalCharacterIsPartOfTheKey", 0, "showTrimBox!", "showTrimBox!"},
                      LocalizedCase{"OnlyTheLastMarkIsKeptOutside", 0, "aboutMenu::", "aboutMenu::"}),
    [](const ::testing::TestParamInfo<LocalizedCase>& test) { return test.param.name; });

// The text itself comes back, not a copy, where nothing is translated.
TEST_F(PoolTest, LocalizedStringHandsBackTheEmptyTextAndAnUnknownTextThemselves) {
    ASSERT_TRUE(usePluginBundle(0));
    CFStringRef empty = (CFStringRef)[NSString stringWithUTF8String:""];
    CFStringRef unknown = (CFStringRef)[NSString stringWithUTF8String:"Trim marks"];
    EXPECT_EQ(localizedString(empty), empty);
    EXPECT_EQ(localizedString(unknown), unknown);
}

TEST_F(PoolTest, LocalizedStringWithoutTablesGivesTheText) {
    useNoBundle();
    EXPECT_EQ(utf8(localizedString(CFSTR("showTrimBox"))), "showTrimBox");
    EXPECT_EQ(utf8(localizedString(CFSTR("aboutMenu\xE2\x80\xA6"))), "aboutMenu\xE2\x80\xA6");
}

struct ResourceCase {
    std::string name;
    std::string resource;
    std::string type;
    bool found;
    bool image;
    long pixels; // width and height of the image
};

void PrintTo(const ResourceCase& c, std::ostream* os) {
    *os << c.name;
}

class BundleResource : public PoolTest, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(BundleResource, PathAndImage) {
    const ResourceCase& c = GetParam();
    ASSERT_TRUE(usePluginBundle(0));
    CFStringRef name = (CFStringRef)[NSString stringWithUTF8String:c.resource.c_str()];
    CFStringRef type = (CFStringRef)[NSString stringWithUTF8String:c.type.c_str()];

    CFStringRef path = pathForResource(name, type);
    NSImage* image = imageWithPath(path);

    if (!c.found) {
        EXPECT_EQ(path, nullptr);
    } else {
        EXPECT_EQ(utf8(path), bundleResourcesFolder() + "/" + c.resource + "." + c.type);
    }
    if (!c.image) {
        EXPECT_EQ(image, nil);
        return;
    }
    ASSERT_NE(image, nil);
    EXPECT_EQ([image size].width, c.pixels);
    EXPECT_EQ([image size].height, c.pixels);
    NSImageRep* representation = [[image representations] objectAtIndex:0];
    EXPECT_EQ([representation pixelsWide], c.pixels);
    EXPECT_EQ([representation pixelsHigh], c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, BundleResource,
                         ::testing::Values(ResourceCase{"AlertIcon", "Brnh", "png", true, true, 64},
                                           ResourceCase{"ToolIcon", "Kalvet", "png", true, true, 20},
                                           ResourceCase{"NotAnImage", "MyStrings_E", "xml", true, false, 0},
                                           ResourceCase{"Missing", "Missing", "png", false, false, 0},
                                           ResourceCase{"WrongType", "Brnh", "jpg", false, false, 0}),
                         [](const ::testing::TestParamInfo<ResourceCase>& test) { return test.param.name; });

TEST_F(PoolTest, PathForResourceWithoutABundleIsNull) {
    useNoBundle();
    EXPECT_EQ(pathForResource(CFSTR("Brnh"), CFSTR("png")), nullptr);
}

// The image outlives the call that made it, until the pool it was autoreleased into goes.
TEST_F(PoolTest, ImageWithPathIsAutoreleased) {
    ASSERT_TRUE(usePluginBundle(0));
    NSAutoreleasePool* inner = [[NSAutoreleasePool alloc] init];
    NSImage* image = [imageWithPath(pathForResource(CFSTR("Brnh"), CFSTR("png"))) retain];
    ASSERT_NE(image, nil);
    EXPECT_EQ([image retainCount], 2u);
    [inner release];
    EXPECT_EQ([image retainCount], 1u);
    [image release];
}

} // namespace
