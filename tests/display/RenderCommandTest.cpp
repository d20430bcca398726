// kalvet-host render: the page view of a real PDF as a PNG file, with the overlay as the user's setting
// has it; read back with cairo.
#include "tests/display/OverlaySupport.h"
#include "tests/support/Commands.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UserFolders.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the host's render command as a child process on a PDF test fixture and checks the PNG it
// writes by loading it with cairo. Png owns one cairo image surface for its lifetime and reads
// pixels straight from its data; pureRed reads them in cairo's native-endian 32-bit layout, where
// a little-endian machine stores blue, green, red, alpha in that byte order. render only assembles
// the argument list, with any extra options after the output path. Each test first points the user
// folders at the test ones, so the child process reads the ShowTrimBox value the test has just
// written.
struct Png {
    explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface); }
    bool read() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    bool pureRed(int x, int y) const {
        // The row starts y strides into the data (a stride may be wider than 4 × width), then 4
        // bytes per pixel.
        const unsigned char* p =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + 4 * x;
        return p[2] == 255 && p[1] == 0 && p[0] == 0;
    }
    cairo_surface_t* surface;
};

std::vector<std::string> render(const std::string& output, std::vector<std::string> options) {
    std::vector<std::string> command = {KALVET_HOST_PATH, "render", kalvet_test::fixture("overlay-pages.pdf"),
                                        "-o", output};
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

TEST(RenderCommand, WritesTheViewWithTheOverlayTheSettingAsks) {
    kalvet_test::useTestUserFolders(); // the command inherits this HOME
    kalvet_test::TempFolder folder;
    const std::string on = folder.join("on.png"), off = folder.join("off.png");
    // The value is written before each run because the child process reads it from the settings
    // file in the test HOME.
    kalvet_test::writeShowTrimBox("1");
    kalvet_test::CommandResult result = kalvet_test::run(render(on, {"--units=mm"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    kalvet_test::writeShowTrimBox("0");
    ASSERT_EQ(kalvet_test::run(render(off, {})).exitCode, 0);

    // Single page, 900 pixels wide, zoom 1: the A4 page and its TrimBox span x 152..748, y 8..850.
    Png withOverlay(on), without(off);
    ASSERT_TRUE(withOverlay.read() && without.read());
    EXPECT_EQ(withOverlay.width(), 900);
    EXPECT_EQ(withOverlay.height(), 1000);
    // One point on each edge of the TrimBox: left x 152, right x 747 (the last column before 748),
    // top y 8 and bottom y 849.
    for (auto [x, y] : {std::pair{152, 400}, {747, 400}, {400, 8}, {400, 849}}) {
        EXPECT_TRUE(withOverlay.pureRed(x, y)) << x << ", " << y;
        EXPECT_FALSE(without.pureRed(x, y)) << x << ", " << y;
    }
    // The pixel just left of the left edge must not be red, so the overlay's line stays on the box
    // and does not spread outward.
    EXPECT_FALSE(withOverlay.pureRed(151, 400));
}

TEST(RenderCommand, FitsAPageRangeAndRefusesBadOptionsWritingNothing) {
    kalvet_test::useTestUserFolders();
    kalvet_test::TempFolder folder;
    const std::string pages = folder.join("pages.png");
    ASSERT_EQ(kalvet_test::run(render(pages, {"--pages=2-3", "--zoom=0.5"})).exitCode, 0);
    Png png(pages);
    ASSERT_TRUE(png.read());
    // Page 2 turned (421 x 298 at 50 %) above page 3 (298 x 421), with gaps of 8 around and between.
    EXPECT_EQ(png.width(), 421 + 16);
    // Width is 421 + 8 on each side = 437; height is 298 + 421 plus three 8-pixel gaps (above,
    // between, below) = 743.
    EXPECT_EQ(png.height(), 298 + 421 + 24);

    const std::string bad = folder.join("bad.png");
    // A layout name, a zoom of 0, a reversed range, a range reaching page 9 and a colour option
    // are each refused; one output path serves all five, so a file left by any one fails every
    // later exists check.
    for (const char* option : {"--layout=spiral", "--zoom=0", "--pages=3-2", "--pages=1-9", "--colour=red"}) {
        kalvet_test::CommandResult result = kalvet_test::run(render(bad, {option}));
        EXPECT_EQ(result.exitCode, 1) << option << ": " << result.output;
        EXPECT_FALSE(std::filesystem::exists(bad)) << option;
    }
}

} // namespace
