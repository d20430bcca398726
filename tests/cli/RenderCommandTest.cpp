// kalvet-host render: the page view of a real PDF as a PNG file, with the overlay as the user's setting
// has it; read back with cairo.
#include "tests/display/OverlaySupport.h"
#include "tests/support/KalvetHost.h"
#include "tests/support/LargePdf.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UserFolders.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace kalvet_test::exit_codes;

namespace {

struct Png {
    explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface); }
    bool read() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    bool pureRed(int x, int y) const {
        const unsigned char* p =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + 4 * x;
        return p[2] == 255 && p[1] == 0 && p[0] == 0;
    }
    // The pixel at (x, y) as 0xRRGGBB.
    unsigned colour(int x, int y) const {
        const unsigned char* p =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + 4 * x;
        return static_cast<unsigned>(p[2]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[0];
    }
    bool paper(int x, int y) const {
        const unsigned char* p =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + 4 * x;
        return p[2] == 255 && p[1] == 255 && p[0] == 255;
    }
    // The runs of paper along row `y`, as [first, last] columns: a page cut off by the window's edge
    // runs to column 0 or to the last column.
    std::vector<std::pair<int, int>> paperRuns(int y) const {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < width(); ++x) {
            if (!paper(x, y))
                continue;
            if (runs.empty() || runs.back().second != x - 1)
                runs.push_back({x, x});
            else
                runs.back().second = x;
        }
        return runs;
    }
    // The legend's swatches, from the top down: each run of a box's colour in the first column at or
    // below row `top` to hold one, as its colour and its height. The swatches stand left of the text,
    // which is near black, so that column is theirs.
    std::vector<std::pair<unsigned, int>> swatches(int top) const {
        auto boxColour = [](unsigned colour) {
            return colour == 0x808080 || colour == 0x000000 || colour == 0x0000FF || colour == 0x00A000 ||
                   colour == 0xFF8000;
        };
        std::vector<std::pair<unsigned, int>> runs;
        for (int x = 0; x < width() && runs.empty(); ++x) {
            unsigned previous = 0x1000000; // no colour
            for (int y = top; y < height(); ++y) {
                const unsigned here = colour(x, y);
                if (boxColour(here) && here == previous)
                    ++runs.back().second;
                else if (boxColour(here))
                    runs.push_back({here, 1});
                previous = here;
            }
        }
        return runs;
    }
    // How many pixels of `rgb` rows `top` to the bottom hold.
    int count(unsigned rgb, int top = 0) const {
        int pixels = 0;
        for (int y = top; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                pixels += colour(x, y) == rgb ? 1 : 0;
        return pixels;
    }
    cairo_surface_t* surface;
};

constexpr unsigned kGrey = 0x808080, kBlack = 0x000000, kBlue = 0x0000FF, kGreen = 0x00A000,
                   kOrange = 0xFF8000, kWhite = 0xFFFFFF, kBackground = 0x9A9A9A, kLegendEdge = 0x404040;

std::vector<std::string> render(const std::string& output, std::vector<std::string> options) {
    std::vector<std::string> command = {"render", kalvet_test::fixture("overlay-pages.pdf"), "-o", output};
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

// What the file or the options make impossible ends with one message and exit 2, never an abort: a page
// whose CropBox is no box (the layout of the view reads every page's), and a view too large to make.
TEST(RenderCommand, ABrokenPageOrAnImpossibleViewIsAMessageAndExitTwo) {
    kalvet_test::useTestUserFolders();
    kalvet_test::TempFolder folder;
    const std::string many = kalvet_test::writeLargePdf(folder.path(), 3000);
    const struct {
        const char* label;
        std::string file;
        std::vector<std::string> options;
        const char* says;
    } cases[] = {
        {"the shown page's CropBox is a string",
         kalvet_test::fixture("malformed-cropbox.pdf"),
         {"--page=2"},
         "page 2: the /CropBox entry is not an array of four numbers"},
        {"a page in the continuous view has a CropBox that is a string",
         kalvet_test::fixture("malformed-cropbox.pdf"),
         {"--layout=continuous"},
         "page 2: the /CropBox entry is not an array of four numbers"},
        {"a thousand pages in one continuous view",
         many,
         {"--pages=1-1000", "--zoom=0.2"},
         "cannot make a page view of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string out = folder.join("view.png");
        std::vector<std::string> command = {"render", c.file, "-o", out};
        command.insert(command.end(), c.options.begin(), c.options.end());
        const kalvet_test::CommandResult result = kalvet_test::kalvetHost(command);
        EXPECT_EQ(result.exitCode, kDocumentError) << result.output;
        EXPECT_NE(result.output.find("kalvet-host: render: " + c.file + ": "), std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("terminate"), std::string::npos) << result.output;
        EXPECT_FALSE(kalvet_test::exists(out));
    }
}

// The limits a pipeline sets on a render: a file that takes too long, MuPDF wanting more memory than
// allowed, a view whose pixels alone are too many. Each ends with its message and exit 8, writing
// nothing; the same file within generous limits is drawn.
TEST(RenderCommand, LimitsEndARenderWithExitEightAndNothingWritten) {
    kalvet_test::useTestUserFolders();
    kalvet_test::TempFolder folder;
    const struct {
        const char* label;
        const char* file;
        std::vector<std::string> options;
        int exitCode;
        const char* says;
    } cases[] = {
        {"a billion squares, one second allowed",
         "slow-to-draw.pdf",
         {"--timeout=1"},
         kLimitReached,
         "not drawn within 1 s (--timeout); nothing written"},
        {"a large image drawn at zoom 4, MuPDF held to what the view leaves of 40 MB",
         "large-image.pdf",
         {"--zoom=4", "--max-memory=40"},
         kLimitReached,
         "drawing needs more than 40 MB (--max-memory); nothing written"},
        {"the view's own pixels beyond 1 MB",
         "own-trimbox.pdf",
         {"--max-memory=1"},
         kLimitReached,
         "drawing needs more than 1 MB (--max-memory)"},
        {"the large image within 100 MB and a minute",
         "large-image.pdf",
         {"--zoom=4", "--max-memory=100", "--timeout=60"},
         kOk,
         "wrote "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string out = folder.join("view.png");
        std::vector<std::string> command = {"render", kalvet_test::fixture(c.file), "-o", out};
        command.insert(command.end(), c.options.begin(), c.options.end());
        const kalvet_test::CommandResult result = kalvet_test::kalvetHost(command);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
        EXPECT_EQ(kalvet_test::exists(out), c.exitCode == kOk);
        std::filesystem::remove(out);
    }
}

// Type3 glyphs (one of them an inline image mask, as TeX's bitmap fonts have them) and an inline image
// are drawn, and the run ends clean: in the sanitizer build the leak checker would end it otherwise.
TEST(RenderCommand, TypeThreeGlyphsAndInlineImagesAreDrawnAndTheRunEndsClean) {
    kalvet_test::useTestUserFolders();
    kalvet_test::TempFolder folder;
    const std::string out = folder.join("view.png");
    for (const char* layout : {"--layout=single", "--layout=continuous", "--layout=facing"}) {
        SCOPED_TRACE(layout);
        const kalvet_test::CommandResult result = kalvet_test::kalvetHost(
            {"render", kalvet_test::fixture("type3-inline-image.pdf"), "-o", out, layout});
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        EXPECT_EQ(result.output.find("Sanitizer"), std::string::npos) << result.output;
        Png png(out);
        ASSERT_TRUE(png.read());
        auto dark = [&png](int x, int y) {
            const unsigned char* p = cairo_image_surface_get_data(png.surface) +
                                     y * cairo_image_surface_get_stride(png.surface) + 4 * x;
            return p[0] < 64 && p[1] < 64 && p[2] < 64;
        };
        // At zoom 1 with the page 8 pixels in: the first square glyph at x 72..96 from the page's left,
        // its baseline 700 points up (y 92 from the top); the inline image's darkest sample at its top
        // left, x 72..122, y 400..450 from the page's top.
        EXPECT_TRUE(dark(8 + 80, 8 + 92 - 10)) << "the first Type3 glyph";
        EXPECT_TRUE(dark(8 + 80, 8 + 192 + 10)) << "the inline image";
    }
}

// Boxes reaching past the MediaBox are shown as a reader shows them: a CropBox beyond it shows the page
// at its MediaBox, and a TrimBox beyond it is outlined where it meets the paper's edge.
// A page MuPDF refuses to load (its /Parent chain loops, so it cannot inherit its MediaBox) is shown
// white, as a viewer shows a page it cannot draw, and the run ends clean: a failed load gave back what
// MuPDF's page look-up kept, which the sanitizer build's leak checker would report otherwise.
TEST(RenderCommand, APageMuPdfCannotLoadIsShownWhiteAndTheRunEndsClean) {
    kalvet_test::useTestUserFolders();
    kalvet_test::TempFolder folder;
    const std::string out = folder.join("view.png");
    const kalvet_test::CommandResult result =
        kalvet_test::kalvetHost({"render", kalvet_test::fixture("loop-parent.pdf"), "-o", out});
    ASSERT_EQ(result.exitCode, kOk) << result.output;
    EXPECT_EQ(result.output.find("Sanitizer"), std::string::npos) << result.output;
    Png png(out);
    ASSERT_TRUE(png.read());
    EXPECT_TRUE(png.paper(8 + 100, 8 + 792 - 100)) << "where the page's grey square would be";
}

TEST(RenderCommand, BoxesBeyondTheMediaBoxAreShownAsAReaderShowsThem) {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("1");
    kalvet_test::TempFolder folder;
    const std::string out = folder.join("view.png");
    const std::string file = kalvet_test::fixture("beyond-mediabox.pdf");
    ASSERT_EQ(kalvet_test::kalvetHost({"render", file, "-o", out, "--page=8"}).exitCode, kOk);
    Png wholePage(out);
    ASSERT_TRUE(wholePage.read());
    EXPECT_EQ(wholePage.width(), 600 + 16) << "page 8's CropBox [-20 -20 620 820] is shown as its MediaBox";
    EXPECT_EQ(wholePage.height(), 800 + 16);

    ASSERT_EQ(kalvet_test::kalvetHost({"render", file, "-o", out, "--page=3"}).exitCode, kOk);
    Png page3(out);
    ASSERT_TRUE(page3.read());
    // Page 3's TrimBox [20 20 610 780] is taken as [20 20 600 780]: its right edge is the paper's last
    // column (8 + 599), not past it.
    EXPECT_TRUE(page3.pureRed(8 + 599, 400));
    EXPECT_TRUE(page3.pureRed(8 + 20, 400));
    EXPECT_FALSE(page3.pureRed(8 + 600, 400));
}

TEST(RenderCommand, WritesTheViewWithTheOverlayTheSettingAsks) {
    kalvet_test::useTestUserFolders(); // the command inherits this HOME
    kalvet_test::TempFolder folder;
    const std::string on = folder.join("on.png"), off = folder.join("off.png");
    kalvet_test::writeShowTrimBox("1");
    kalvet_test::CommandResult result = kalvet_test::kalvetHost(render(on, {"--units=mm"}));
    ASSERT_EQ(result.exitCode, kOk) << result.output;
    EXPECT_EQ(result.output.find("no TrimBox outline was drawn"), std::string::npos) << result.output;
    kalvet_test::writeShowTrimBox("0");
    const kalvet_test::CommandResult withoutOutline = kalvet_test::kalvetHost(render(off, {}));
    ASSERT_EQ(withoutOutline.exitCode, kOk);
    // The page has a TrimBox of its own, so the run says why it shows no outline, and how to have one.
    EXPECT_NE(
        withoutOutline.output.find("no TrimBox outline was drawn: the plug-in's \"Show TrimBox\" setting is "
                                   "off (render --overlay shows it for one run; kalvet-host choose \"Edit > "
                                   "Kalvet > Show TrimBox\" turns it on)"),
        std::string::npos)
        << withoutOutline.output;

    // --overlay shows it for this run alone: the plug-in saves its setting in a settings folder of the
    // run's own, which goes with the run, and the user's settings file keeps every byte.
    const std::string saved = kalvet_test::readSettingsFile();
    const std::string forOneRun = folder.join("overlay.png");
    const kalvet_test::TempFolder scratch;
    const kalvet_test::CommandResult overlay = kalvet_test::run(
        kalvet_test::kalvetHostCommand(render(forOneRun, {"--overlay"}), {"TMPDIR=" + scratch.path()}));
    ASSERT_EQ(overlay.exitCode, kOk) << overlay.output;
    EXPECT_EQ(overlay.output.find("no TrimBox outline was drawn"), std::string::npos) << overlay.output;
    EXPECT_EQ(kalvet_test::readSettingsFile(), saved);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "the run's settings folder is left behind";
    Png overlaid(forOneRun);
    ASSERT_TRUE(overlaid.read());
    EXPECT_TRUE(overlaid.pureRed(8, 400));
    EXPECT_TRUE(overlaid.pureRed(603, 400));

    // Single page at zoom 1, the window fitted to it: the A4 page and its TrimBox span x 8..603,
    // y 8..850, with a gap of 8 around.
    Png withOverlay(on), without(off);
    ASSERT_TRUE(withOverlay.read() && without.read());
    EXPECT_EQ(withOverlay.width(), 612);
    EXPECT_EQ(withOverlay.height(), 858);
    for (auto [x, y] : {std::pair{8, 400}, {603, 400}, {400, 8}, {400, 849}}) {
        EXPECT_TRUE(withOverlay.pureRed(x, y)) << x << ", " << y;
        EXPECT_FALSE(without.pureRed(x, y)) << x << ", " << y;
    }
    EXPECT_FALSE(withOverlay.pureRed(7, 400));
}

TEST(RenderCommand, FitsAPageRangeAndRefusesBadOptionsWritingNothing) {
    kalvet_test::useTestUserFolders();
    kalvet_test::TempFolder folder;
    const std::string pages = folder.join("pages.png");
    ASSERT_EQ(kalvet_test::kalvetHost(render(pages, {"--pages=2-3", "--zoom=0.5"})).exitCode, kOk);
    Png png(pages);
    ASSERT_TRUE(png.read());
    // Page 2 turned (421 x 298 at 50 %) above page 3 (298 x 421), with gaps of 8 around and between.
    EXPECT_EQ(png.width(), 421 + 16);
    EXPECT_EQ(png.height(), 298 + 421 + 24);

    const std::string bad = folder.join("bad.png");
    for (const char* option :
         {"--layout=spiral", "--zoom=0", "--pages=3-2", "--pages=1,3", "--pages=1-9", "--colour=red",
          "--timeout=0", "--timeout=soon", "--max-memory=0", "--max-memory=1.5"}) {
        kalvet_test::CommandResult result = kalvet_test::kalvetHost(render(bad, {option}));
        EXPECT_EQ(result.exitCode, kUsageError) << option << ": " << result.output;
        EXPECT_FALSE(std::filesystem::exists(bad)) << option;
    }
}

// Every page the view is asked for is shown whole: the pages of a range (page 1 of a file whose page 2,
// turned, is the widest: the layout centres pages on the widest, the view scrolls to the chosen ones),
// and without --size the window fits the layout (a facing pair of an upright and a turned page; one
// page; a continuous column).
TEST(RenderCommand, ThePagesAskedForAreShownWhole) {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("0");
    kalvet_test::TempFolder folder;
    const struct {
        std::vector<std::string> options;
        int pages; // how many pages row `row` crosses
        int row;
    } cases[] = {
        {{"--pages=1-1", "--zoom=0.5"}, 1, 200},
        {{"--pages=r1", "--zoom=0.5"}, 1, 200},
        {{"--layout=facing", "--zoom=0.4"}, 2, 100},
        {{"--layout=facing", "--page=4", "--zoom=0.4"}, 2, 100},
        {{"--layout=single", "--page=2", "--zoom=0.6"}, 1, 100},
        {{"--layout=continuous", "--zoom=0.3"}, 1, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.options));
        const std::string out = folder.join("view.png");
        const kalvet_test::CommandResult result = kalvet_test::kalvetHost(render(out, c.options));
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        Png png(out);
        ASSERT_TRUE(png.read());
        const std::vector<std::pair<int, int>> runs = png.paperRuns(c.row);
        ASSERT_EQ(static_cast<int>(runs.size()), c.pages) << png.width();
        EXPECT_GE(runs.front().first, 8) << "the left page starts after the gap";
        EXPECT_LE(runs.back().second, png.width() - 9) << "the right page ends before the gap";
    }
}

// A continuous view names the pages it shows whole, and without --size it shows whole every page its
// first screen meets: the window reaches down to the last one's end. Pages of mixed sizes (box-rules.pdf
// has upright, turned, landscape and smaller ones), with and without the legend's strip below them. In
// the middle column, which crosses every page, each page's top and bottom edge are counted above the
// legend. With --size the window stays as asked, and a page it cuts is named as shown only in part.
TEST(RenderCommand, AContinuousViewShowsWholeEveryPageItNames) {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("0");
    kalvet_test::TempFolder folder;
    const struct {
        std::vector<std::string> options;
        const char* says;
    } cases[] = {
        {{"--page=4", "--zoom=0.5"}, "pages 4 to 6 of 17\n"},
        {{"--page=4", "--zoom=0.5", "--boxes"}, "pages 4 to 6 of 17\n"},
        {{"--page=12", "--zoom=0.5"}, "pages 12 to 15 of 17\n"},
        {{"--page=12", "--zoom=0.5", "--boxes"}, "pages 12 to 15 of 17\n"},
        {{"--page=16", "--zoom=0.8", "--boxes"}, "pages 16 to 17 of 17\n"},
        {{"--size=400x600", "--zoom=0.5"}, "page 1 of 17; page 2 only in part\n"},
        {{"--size=400x300", "--zoom=0.5"}, "no page whole; page 1 only in part\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.options));
        const std::string out = folder.join("view.png");
        std::vector<std::string> command = {"render", kalvet_test::fixture("box-rules.pdf"), "-o", out,
                                            "--layout=continuous"};
        command.insert(command.end(), c.options.begin(), c.options.end());
        const auto result = kalvet_test::kalvetHost(command);
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
        Png view(out);
        ASSERT_TRUE(view.read());
        // The legend's panel runs up from the bottom-left corner, its edge in column 0.
        int pageRows = view.height();
        while (pageRows > 0 && view.colour(0, pageRows - 1) == kLegendEdge)
            --pageRows;
        int tops = 0, bottoms = 0;
        bool onPage = false;
        for (int y = 0; y < pageRows; ++y) {
            const bool page = view.colour(view.width() / 2, y) != kBackground;
            tops += page && !onPage ? 1 : 0;
            bottoms += !page && onPage ? 1 : 0;
            onPage = page;
        }
        const std::string said = c.says;
        const int named = said.rfind("pages ", 0) == 0
                              ? std::stoi(said.substr(said.find(" to ") + 4)) - std::stoi(said.substr(6)) + 1
                          : said.rfind("page ", 0) == 0 ? 1
                                                        : 0;
        EXPECT_EQ(bottoms, named) << "pages whole";
        EXPECT_EQ(tops - bottoms, said.find("only in part") != std::string::npos ? 1 : 0) << "pages cut";
    }
}

// render writes PNG files, and a name that says otherwise is refused before any work, with exit 1 and
// nothing written; a name without an extension and standard output are written as PNG.
TEST(RenderCommand, AnOutputNamedAsAnotherKindOfFileIsRefused) {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("0");
    kalvet_test::TempFolder folder;
    const struct {
        const char* name;
        int exitCode;
    } cases[] = {{"view.jpg", kUsageError}, {"view.JPEG", kUsageError}, {"view.tif", kUsageError},
                 {"view.png", kOk},         {"view.PNG", kOk},          {"view", kOk}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = folder.join(c.name);
        const auto result = kalvet_test::kalvetHost(render(out, {}));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        if (c.exitCode != 0) {
            EXPECT_NE(result.output.find("render: -o " + out +
                                         ": render writes PNG files only; name the output .png (or - for "
                                         "standard output)"),
                      std::string::npos)
                << result.output;
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        EXPECT_EQ(kalvet_test::readBytes(out).substr(0, 8), "\x89PNG\r\n\x1a\n");
        std::filesystem::remove(out);
    }
}

// render --boxes: the host outlines each box in its colour, two pixels wide at zoom 1, on the pixels
// just inside the box; the legend's swatches show the same colours below the page; the plug-in's red
// TrimBox outline is drawn over the host's green one when its setting is on, and only then.
TEST(RenderCommand, BoxesAreOutlinedInTheirColoursWithALegend) {
    kalvet_test::useTestUserFolders();
    kalvet_test::TempFolder folder;
    const std::string file = kalvet_test::fixture("box-rules.pdf");
    constexpr unsigned red = 0xFF0000;
    for (const char* setting : {"0", "1"}) {
        SCOPED_TRACE(std::string("ShowTrimBox=") + setting);
        kalvet_test::writeShowTrimBox(setting);
        const std::string out = folder.join(std::string("boxes-") + setting + ".png");
        // Page 3: MediaBox [0 0 600 800], BleedBox 10 pt inside it, TrimBox 20 pt, ArtBox 30 pt, no
        // CropBox. At zoom 1 the page spans x 8..607 and y 8..807.
        const auto result = kalvet_test::kalvetHost({"render", file, "-o", out, "--page=3", "--boxes"});
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        Png view(out);
        ASSERT_TRUE(view.read());
        EXPECT_EQ(view.width(), 616);
        EXPECT_GT(view.height(), 816) << "a strip below the page for the legend";
        const unsigned trim = setting[0] == '1' ? red : kGreen;
        const struct {
            int x;
            unsigned colour;
        } row[] = {{8, kGrey},     {9, kGrey},     {10, kWhite},  {18, kBlue},   {19, kBlue},
                   {28, trim},     {38, kOrange},  {39, kOrange}, {40, kWhite},  {48, kWhite},
                   {576, kOrange}, {577, kOrange}, {587, trim},   {596, kBlue},  {597, kBlue},
                   {606, kGrey},   {607, kGrey},   {605, kWhite}, {567, kWhite}, {575, kWhite}};
        for (const auto& pixel : row)
            EXPECT_EQ(view.colour(pixel.x, 408), pixel.colour) << "x " << pixel.x;
        EXPECT_EQ(view.colour(300, 8 + 800 - 790), kBlue) << "the BleedBox's top edge";
        EXPECT_EQ(view.colour(300, 8 + 800 - 10 - 1), kBlue) << "the BleedBox's bottom edge";
        // The legend's swatches, from the top of its strip down, in the order the boxes nest; the page
        // has no CropBox, so none is black.
        std::vector<unsigned> swatches;
        for (const auto& swatch : view.swatches(816))
            swatches.push_back(swatch.first);
        EXPECT_EQ(swatches, (std::vector<unsigned>{kGrey, kBlue, kGreen, kOrange}));
    }

    // Page 6 has a CropBox [15 15 585 785], and the view shows it: its black outline is the page's edge,
    // and the BleedBox beyond it is cut away. Without --boxes nothing of the host's is drawn.
    kalvet_test::writeShowTrimBox("0");
    const std::string crop = folder.join("crop.png"), plain = folder.join("plain.png");
    ASSERT_EQ(kalvet_test::kalvetHost({"render", file, "-o", crop, "--page=6", "--boxes"}).exitCode, kOk);
    ASSERT_EQ(kalvet_test::kalvetHost({"render", file, "-o", plain, "--page=3"}).exitCode, kOk);
    Png cropView(crop), plainView(plain);
    ASSERT_TRUE(cropView.read() && plainView.read());
    EXPECT_EQ(cropView.width(), 570 + 16);
    EXPECT_EQ(cropView.colour(8, 400), kBlack);
    EXPECT_EQ(cropView.colour(8 + 5, 400), kGreen) << "the TrimBox, 5 pt inside the CropBox";
    EXPECT_EQ(plainView.height(), 816) << "no legend";
    for (int x : {18, 28, 38})
        EXPECT_EQ(plainView.colour(x, 408), kWhite) << x;
}

// The outlines are a point wide, and never less than two pixels, at every zoom: the runs of the
// MediaBox's grey and the BleedBox's blue across page 3 of box-rules.pdf (the BleedBox 10 pt inside).
TEST(RenderCommand, BoxOutlinesAreAtLeastTwoPixelsWide) {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("0");
    kalvet_test::TempFolder folder;
    const struct {
        const char* zoom;
        double scale;
        int width;
    } cases[] = {{"0.5", 0.5, 2}, {"1", 1, 2}, {"3", 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--zoom=") + c.zoom);
        const std::string out = folder.join("view.png");
        const auto result =
            kalvet_test::kalvetHost({"render", kalvet_test::fixture("box-rules.pdf"), "-o", out, "--page=3",
                                     "--boxes", std::string("--zoom=") + c.zoom});
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        Png view(out);
        ASSERT_TRUE(view.read());
        const int y = 8 + static_cast<int>(400 * c.scale);
        auto run = [&view, y](int x, unsigned colour) {
            int length = 0;
            while (x + length < view.width() && view.colour(x + length, y) == colour)
                ++length;
            return length;
        };
        EXPECT_EQ(run(8, kGrey), c.width) << "the MediaBox";
        EXPECT_EQ(run(8 + static_cast<int>(10 * c.scale), kBlue), c.width) << "the BleedBox";
    }
}

// The legend names the boxes the pages shown give, and no other: a box that defaults to another (the
// CropBox to the MediaBox, a TrimBox inherited from the page tree, which is no TrimBox of the page's)
// has neither outline nor swatch. Counted by colour: the box colours other than the MediaBox's grey
// appear nowhere else in the picture (the pages draw grey), and black below the pages only as the
// CropBox's swatch (the legend's letters are near black).
TEST(RenderCommand, TheLegendNamesOnlyTheBoxesThePagesGive) {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("0");
    kalvet_test::TempFolder folder;
    const struct {
        const char* file;
        std::vector<std::string> options;
        int pageRows; // the rows of the pages, above the legend's strip
        std::vector<unsigned> given;
    } cases[] = {
        {"box-rules.pdf", {"--page=2"}, 760 + 16, {kGrey, kBlack}},
        {"box-rules.pdf", {"--page=3"}, 800 + 16, {kGrey, kBlue, kGreen, kOrange}},
        {"box-rules.pdf", {"--page=6"}, 770 + 16, {kGrey, kBlack, kBlue, kGreen}},
        {"box-rules.pdf", {"--page=11"}, 760 + 16, {kGrey, kBlack, kOrange}},
        {"mixed.pdf", {"--page=4"}, 792 + 16, {kGrey}},
        {"mixed.pdf", {"--page=5"}, 792 + 16, {kGrey, kBlue}},
        {"mixed.pdf", {"--pages=4-5", "--zoom=0.5"}, 396 * 2 + 24, {kGrey, kBlue}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + kalvet_test::commandLine(c.options));
        const std::string out = folder.join("view.png");
        std::vector<std::string> command = {"render", kalvet_test::fixture(c.file), "-o", out, "--boxes"};
        command.insert(command.end(), c.options.begin(), c.options.end());
        const auto result = kalvet_test::kalvetHost(command);
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        Png view(out);
        ASSERT_TRUE(view.read());
        std::vector<unsigned> swatches;
        for (const auto& swatch : view.swatches(c.pageRows))
            swatches.push_back(swatch.first);
        EXPECT_EQ(swatches, c.given);
        for (unsigned colour : {kBlue, kGreen, kOrange}) {
            const bool given = std::find(c.given.begin(), c.given.end(), colour) != c.given.end();
            EXPECT_EQ(view.count(colour) > 0, given) << std::hex << colour;
        }
        const bool crop = std::find(c.given.begin(), c.given.end(), kBlack) != c.given.end();
        EXPECT_EQ(view.count(kBlack, c.pageRows) > 0, crop) << "the CropBox's swatch";
    }
}

// Each box in the legend has its width and height beside its name, in the units asked, as the page is
// seen: turned by /Rotate 90, page 12's landscape MediaBox [0 0 800 600] is 600 wide and 800 high. The
// run's report gives the legend's lines too, each with its colour. Where the pages shown give a box in
// different sizes, each is listed, up to three. The legend's letters grow with the zoom, as the pages do:
// its swatches, as tall as a letter, are twice as tall at zoom 2 as at zoom 1.
TEST(RenderCommand, TheLegendGivesEachBoxsSizeAsThePageIsSeen) {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("0");
    kalvet_test::TempFolder folder;
    const std::string file = kalvet_test::fixture("box-rules.pdf");
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> lines;
    } cases[] = {
        {{"--page=3"},
         {"  MediaBox 600 x 800 pt (grey)\n", "  BleedBox 580 x 780 pt (blue)\n",
          "  TrimBox  560 x 760 pt (green)\n", "  ArtBox   540 x 740 pt (orange)\n"}},
        {{"--page=12"},
         {"  MediaBox 600 x 800 pt (grey)\n", "  BleedBox 580 x 780 pt (blue)\n",
          "  TrimBox  560 x 760 pt (green)\n"}},
        {{"--page=12", "--units=mm"},
         {"  MediaBox 211.67 x 282.22 mm (grey)\n", "  TrimBox  197.56 x 268.11 mm (green)\n"}},
        {{"--page=2", "--units=in"},
         {"  MediaBox 8.333 x 11.111 in (grey)\n", "  CropBox  7.778 x 10.556 in (black)\n"}},
        {{"--layout=facing", "--page=3", "--zoom=0.4"}, {"  BleedBox 580 x 780 pt / 565 x 780 pt (blue)\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kalvet_test::commandLine(c.options));
        std::vector<std::string> command = {"render", file, "-o", folder.join("view.png"), "--boxes"};
        command.insert(command.end(), c.options.begin(), c.options.end());
        const auto result = kalvet_test::kalvetHost(command);
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        for (const std::string& line : c.lines)
            EXPECT_NE(result.output.find(line), std::string::npos) << line << result.output;
        // The host outlines the TrimBox itself, so the plug-in's setting being off is no news.
        EXPECT_EQ(result.output.find("no TrimBox outline was drawn"), std::string::npos) << result.output;
    }

    // Five pages of five different trim sizes: three are listed, and "..." says there are more.
    const std::string varied = folder.join("varied.pdf");
    kalvet_test::writeBytes(varied, kalvet_test::boxedPdf(5, 1));
    const auto many = kalvet_test::kalvetHost(
        {"render", varied, "-o", folder.join("varied.png"), "--boxes", "--pages=1-5", "--zoom=0.2"});
    ASSERT_EQ(many.exitCode, kOk) << many.output;
    const size_t trimLine = many.output.find("  TrimBox  ");
    ASSERT_NE(trimLine, std::string::npos) << many.output;
    const std::string trimSizes = many.output.substr(trimLine, many.output.find('\n', trimLine) - trimLine);
    EXPECT_EQ(std::count(trimSizes.begin(), trimSizes.end(), '/'), 3) << trimSizes;
    EXPECT_NE(trimSizes.find(" pt / ... (green)"), std::string::npos) << trimSizes;

    int swatchHeight[2] = {0, 0};
    for (int zoom : {1, 2}) {
        const std::string out = folder.join("zoom.png");
        ASSERT_EQ(kalvet_test::kalvetHost(
                      {"render", file, "-o", out, "--page=3", "--boxes", "--zoom=" + std::to_string(zoom)})
                      .exitCode,
                  0);
        Png view(out);
        ASSERT_TRUE(view.read());
        const auto swatches = view.swatches(800 * zoom + 16);
        ASSERT_FALSE(swatches.empty());
        swatchHeight[zoom - 1] = swatches.front().second;
    }
    EXPECT_GE(swatchHeight[0], 10) << "legible at zoom 1";
    EXPECT_EQ(swatchHeight[1], 2 * swatchHeight[0]);
}

// render --box shows each page cut to that box, as Ghostscript's -dUseTrimBox does: the window fits the
// box, and the page's contents move with it (the grey rectangle every fixture page draws at
// [50 50 150 130]). A page without the box, or with one without area, shows its CropBox.
TEST(RenderCommand, PagesAreShownCutToTheBoxAsked) {
    kalvet_test::useTestUserFolders();
    kalvet_test::writeShowTrimBox("0");
    kalvet_test::TempFolder folder;
    const std::string file = kalvet_test::fixture("box-rules.pdf");
    const struct {
        const char* page;
        const char* box;
        double left, bottom, right, top; // the box shown
    } cases[] = {
        {"1", "trim", 20, 20, 580, 780}, {"1", "bleed", 10, 10, 590, 790}, {"1", "media", 0, 0, 600, 800},
        {"1", "crop", 0, 0, 600, 800},   {"1", "art", 0, 0, 600, 800},     {"3", "art", 30, 30, 570, 770},
        {"6", "media", 0, 0, 600, 800},  {"6", "crop", 15, 15, 585, 785},  {"9", "trim", 0, 0, 600, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("page ") + c.page + " --box=" + c.box);
        const std::string out = folder.join(std::string("p") + c.page + c.box + ".png");
        const auto result = kalvet_test::kalvetHost(
            {"render", file, "-o", out, std::string("--page=") + c.page, std::string("--box=") + c.box});
        ASSERT_EQ(result.exitCode, kOk) << result.output;
        Png view(out);
        ASSERT_TRUE(view.read());
        EXPECT_EQ(view.width(), static_cast<int>(c.right - c.left) + 16);
        EXPECT_EQ(view.height(), static_cast<int>(c.top - c.bottom) + 16);
        // The grey rectangle's middle, and a point of paper left of it, where this box puts them.
        const int x = 8 + static_cast<int>(100 - c.left), y = 8 + static_cast<int>(c.top - 90);
        EXPECT_EQ(view.colour(x, y) & 0xFF, view.colour(x, y) >> 16 & 0xFF);
        EXPECT_LT(view.colour(x, y) & 0xFF, 0xA0u) << "the grey rectangle";
        EXPECT_EQ(view.colour(x - 55, y), 0xFFFFFFu) << "the paper left of it";
    }
    const auto refused = kalvet_test::kalvetHost({"render", file, "-o", folder.join("x.png"), "--box=page"});
    EXPECT_EQ(refused.exitCode, kUsageError);
    EXPECT_NE(refused.output.find("--box wants media, crop, bleed, trim or art, not page"), std::string::npos)
        << refused.output;
    EXPECT_FALSE(std::filesystem::exists(folder.join("x.png")));
}

// render reads "-" and writes "-o -" as crop does: the PNG alone on standard output, what a person reads
// on standard error.
TEST(CliRender, StandardInputToStandardOutput) {
    kalvet_test::TempFolder folder;
    const std::string png = folder.join("view.png");
    const std::string host = kalvet_test::kalvetHostShellCommand({"render", "-", "-o", "-", "--page=2"});
    kalvet_test::CommandResult result =
        kalvet_test::run({"sh", "-c", host + " < " + kalvet_test::fixture("own-trimbox.pdf") + " > " + png});
    ASSERT_EQ(result.exitCode, kOk) << result.output;
    EXPECT_TRUE(kalvet_test::contains(result.output, "wrote standard output: ")) << result.output;
    EXPECT_TRUE(kalvet_test::contains(result.output, "page 2 of 3")) << result.output;
    const std::string bytes = kalvet_test::readBytes(png);
    EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << "standard output holds the PNG alone";
    EXPECT_TRUE(folder.entries().size() == 1) << "no temporary file is left behind";
}

} // namespace
