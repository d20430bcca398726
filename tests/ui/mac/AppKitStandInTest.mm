// The AppKit stand-in on its own: alerts answered by the desktop driver, images read from PNG files,
// and the current event the host sets.
#import <AppKit/AppKit.h>

#include "tests/support/mac/PluginResources.h"

#include "host/core/mac/ScriptedDesktop.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

using KalvetDesktop::AlertAnswer;

namespace {

class Pooled : public ::testing::Test {
  protected:
    void SetUp() override { mPool = [[NSAutoreleasePool alloc] init]; }
    void TearDown() override { [mPool release]; }

  private:
    NSAutoreleasePool* mPool = nil;
};

NSAlert* makeAlert(const std::vector<NSString*>& titles) {
    NSAlert* alert = [[[NSAlert alloc] init] autorelease];
    for (NSString* title : titles)
        [alert addButtonWithTitle:title];
    return alert;
}

struct RunModalCase {
    std::string name;
    std::vector<NSString*> buttons;
    AlertAnswer answer;
    NSModalResponse response;
    size_t timesAsked = 1; // how often the driver was asked to answer the alert
};

void PrintTo(const RunModalCase& c, std::ostream* os) {
    *os << c.name;
}

class AlertRunModal : public Pooled, public ::testing::WithParamInterface<RunModalCase> {};

TEST_P(AlertRunModal, ReturnsWhatThePersonChose) {
    const RunModalCase& c = GetParam();
    host::ScriptedDesktop desktop;
    desktop.answerNextAlert(c.answer);

    EXPECT_EQ([makeAlert(c.buttons) runModal], c.response);
    EXPECT_EQ(desktop.alerts().size(), c.timesAsked);
}

const std::vector<NSString*> kSaveButtons = {@"Save", @"Cancel", @"Don't Save"};

INSTANTIATE_TEST_SUITE_P(
    Cases, AlertRunModal,
    ::testing::Values(
        RunModalCase{"FirstButton", kSaveButtons, AlertAnswer::press(0), NSAlertFirstButtonReturn},
        RunModalCase{"ThirdButton", kSaveButtons, AlertAnswer::press(2), NSAlertThirdButtonReturn},
        RunModalCase{"EscapePressesCancel", kSaveButtons, AlertAnswer::escape(), NSAlertSecondButtonReturn},
        RunModalCase{"CommandPeriodPressesCancel", kSaveButtons, AlertAnswer::commandPeriod(),
                     NSAlertSecondButtonReturn},
        // Ignored, as on a Mac: the alert stays up until the driver's next answer presses OK.
        RunModalCase{
            "EscapeWithoutCancelButton", {@"OK"}, AlertAnswer::escape(), NSAlertFirstButtonReturn, 2},
        RunModalCase{"CommandPeriodWithoutCancelButton",
                     {@"OK"},
                     AlertAnswer::commandPeriod(),
                     NSAlertFirstButtonReturn,
                     2},
        RunModalCase{"NoButtonsGetOk", {}, AlertAnswer::press(0), NSAlertFirstButtonReturn}),
    [](const ::testing::TestParamInfo<RunModalCase>& test) { return test.param.name; });

TEST_F(Pooled, AlertShowsItsTextsButtonsTitleAndIcon) {
    ASSERT_TRUE(usePluginBundle(0));
    host::ScriptedDesktop desktop;
    NSAlert* alert = makeAlert({@"Save", @"Cancel"});
    [alert setMessageText:@"Save changes?"];
    [alert setInformativeText:@"Grüße"];
    [[alert window] setTitle:@"Title"];
    NSString* iconPath = [NSString stringWithUTF8String:(bundleResourcesFolder() + "/Kalvet.png").c_str()];
    [alert setIcon:[[[NSImage alloc] initWithContentsOfFile:iconPath] autorelease]];
    [alert runModal];
    [alert runModal];
    useNoBundle();

    ASSERT_EQ(desktop.alerts().size(), 2u);
    KalvetDesktop::Alert shown = desktop.alerts()[0];
    EXPECT_EQ(shown.messageText, "Save changes?");
    EXPECT_EQ(shown.informativeText, "Gr\xC3\xBC\xC3\x9F\x65");
    EXPECT_EQ(shown.windowTitle, "Title");
    EXPECT_EQ(shown.buttonTitles, (std::vector<std::string>{"Save", "Cancel"}));
    EXPECT_TRUE(shown.hasIcon);
    EXPECT_EQ(shown.iconPixelsWide, 20);
    EXPECT_EQ(shown.iconPixelsHigh, 20);
    // Nothing of a box is lost between runs, and no button is added twice.
    EXPECT_EQ(desktop.alerts()[1].buttonTitles, shown.buttonTitles);
}

TEST_F(Pooled, AnAlertOnlyEverAnsweredWithEscapeWouldWaitForEver) {
    host::ScriptedDesktop desktop;
    for (int i = 0; i < 200; i++)
        desktop.answerNextAlert(AlertAnswer::escape());
    EXPECT_THROW([makeAlert({@"OK"}) runModal], std::runtime_error);
}

TEST_F(Pooled, AlertWithoutTextsOrIconSaysAlertAndShowsNoIcon) {
    host::ScriptedDesktop desktop;
    [makeAlert({@"OK"}) runModal];

    ASSERT_EQ(desktop.alerts().size(), 1u);
    EXPECT_EQ(desktop.alerts()[0].messageText, "Alert") << "as on a Mac, for a message text never set";
    EXPECT_EQ(desktop.alerts()[0].informativeText, "");
    EXPECT_EQ(desktop.alerts()[0].windowTitle, "");
    EXPECT_FALSE(desktop.alerts()[0].hasIcon);
}

TEST_F(Pooled, ButtonsAreTaggedByPositionAndTheFirstAnswersReturn) {
    NSArray* buttons = [makeAlert(kSaveButtons) buttons];
    ASSERT_EQ([buttons count], 3u);
    const NSString* keys[] = {@"\r", @"\033", @""};
    for (NSUInteger i = 0; i < 3; ++i) {
        EXPECT_EQ([[buttons objectAtIndex:i] tag], NSAlertFirstButtonReturn + (NSInteger)i);
        EXPECT_TRUE([[[buttons objectAtIndex:i] keyEquivalent] isEqualToString:(NSString*)keys[i]]) << i;
    }
}

TEST_F(Pooled, AlertWithoutDriverPressesTheFirstButton) {
    ASSERT_EQ(KalvetDesktop::installedDriver(), nullptr);
    EXPECT_EQ([makeAlert(kSaveButtons) runModal], NSAlertFirstButtonReturn);
}

TEST_F(Pooled, PressingAButtonTheAlertLacksRaises) {
    host::ScriptedDesktop desktop;
    desktop.answerNextAlert(AlertAnswer::press(3));
    EXPECT_THROW([makeAlert(kSaveButtons) runModal], std::out_of_range);
}

TEST_F(Pooled, DesktopsNestAndPutBackTheDriverTheyReplaced) {
    host::ScriptedDesktop outer;
    {
        host::ScriptedDesktop inner;
        NSBeep();
        EXPECT_EQ(inner.beeps(), 1);
    }
    NSBeep();
    EXPECT_EQ(outer.beeps(), 1);
}

// --- images ---

void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (unsigned char)(value >> (24 - 8 * i));
}

// Sets the IHDR field at `offset` (into its data) to `value` and recomputes the chunk's CRC with zlib.
std::vector<unsigned char> withHeaderByte(std::vector<unsigned char> png, size_t offset,
                                          unsigned char value) {
    const size_t type = 12, data = 16, crc = 29; // the header chunk follows the 8-byte signature
    png[data + offset] = value;
    put32(png, crc, (uint32_t)crc32(0, png.data() + type, 17));
    return png;
}

struct PngCase {
    std::string name;
    std::vector<unsigned char> (*make)(std::vector<unsigned char> valid);
    bool image;
};

void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageFromFile : public Pooled, public ::testing::WithParamInterface<PngCase> {
  protected:
    kalvet_test::TempFolder mFolder;
};

TEST_P(ImageFromFile, ReadsWellFormedPngOnly) {
    const PngCase& c = GetParam();
    std::string icon = kalvet_test::readBytes(std::string(KALVET_SOURCE_DIR) + "/resources/icons/Brnh.png");
    std::vector<unsigned char> valid(icon.begin(), icon.end());
    ASSERT_GT(valid.size(), 60u);
    std::vector<unsigned char> bytes = c.make(valid);
    std::string path = mFolder.join("image.png");
    kalvet_test::writeBytes(path, std::string(bytes.begin(), bytes.end()));

    NSImage* image = [[NSImage alloc] initWithContentsOfFile:[NSString stringWithUTF8String:path.c_str()]];

    if (c.image) {
        ASSERT_NE(image, nil);
        EXPECT_EQ([image size].width, 64);
        EXPECT_EQ([image size].height, 64);
    } else {
        EXPECT_EQ(image, nil);
    }
    [image release];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFromFile,
    ::testing::Values(
        PngCase{"Valid", [](std::vector<unsigned char> png) { return png; }, true},
        PngCase{"BytesAfterTheEnd",
                [](std::vector<unsigned char> png) {
                    png.insert(png.end(), {'t', 'a', 'i', 'l'});
                    return png;
                },
                true},
        PngCase{"Empty", [](std::vector<unsigned char>) { return std::vector<unsigned char>(); }, false},
        PngCase{"NoEndChunk",
                [](std::vector<unsigned char> png) {
                    png.resize(png.size() - 12);
                    return png;
                },
                false},
        PngCase{"CutInsideAChunk",
                [](std::vector<unsigned char> png) {
                    png.resize(png.size() - 20);
                    return png;
                },
                false},
        PngCase{"DamagedImageData",
                [](std::vector<unsigned char> png) {
                    png[png.size() - 20] ^= 0x01; // inside the IDAT chunk's data: its CRC no longer fits
                    return png;
                },
                false},
        PngCase{"NoSignature",
                [](std::vector<unsigned char> png) {
                    png[1] = 'X';
                    return png;
                },
                false},
        PngCase{"ZeroWidth", [](std::vector<unsigned char> png) { return withHeaderByte(png, 3, 0); }, false},
        PngCase{"PaletteOf16Bits", [](std::vector<unsigned char> png) { return withHeaderByte(png, 8, 16); },
                false},
        PngCase{"UnknownColourType", [](std::vector<unsigned char> png) { return withHeaderByte(png, 9, 5); },
                false},
        PngCase{"UnknownInterlace", [](std::vector<unsigned char> png) { return withHeaderByte(png, 12, 2); },
                false}),
    [](const ::testing::TestParamInfo<PngCase>& test) { return test.param.name; });

TEST_F(Pooled, ImageFromMissingFileOrNilPathIsNil) {
    EXPECT_EQ([[NSImage alloc] initWithContentsOfFile:@"/nonexistent/Brnh.png"], nil);
    EXPECT_EQ([[NSImage alloc] initWithContentsOfFile:nil], nil);
}

// --- the current event ---

TEST_F(Pooled, CurrentEventIsTheOneTheHostSet) {
    KalvetDesktop::MouseEvent click;
    click.type = KalvetDesktop::MouseEvent::Type::rightMouseDown;
    click.x = 120;
    click.y = 340.5;
    click.modifierFlags = NSEventModifierFlagCommand;
    KalvetDesktop::setCurrentEvent(&click);

    ASSERT_NE(NSApp, nil);
    EXPECT_EQ(NSApp, [NSApplication sharedApplication]);
    NSEvent* event = [NSApp currentEvent];
    ASSERT_NE(event, nil);
    EXPECT_EQ([event type], (NSEventType)NSEventTypeRightMouseDown);
    EXPECT_EQ([event locationInWindow].x, 120);
    EXPECT_EQ([event locationInWindow].y, 340.5);
    EXPECT_EQ([event modifierFlags], (NSEventModifierFlags)NSEventModifierFlagCommand);

    KalvetDesktop::setCurrentEvent(nullptr);
    EXPECT_EQ([NSApp currentEvent], nil);
}

} // namespace
