// A save whose writes fall short (the disk or the user's quota full) leaves the old file as it was.
// The shortage is real: the process's file size limit is lowered below the new file's size, with the
// signal that would end the process ignored, so that write() stops short and then fails with EFBIG.
#include "SettingsTestSupport.h"
#include "ShownBoxes.h"

#include "settings/CMySettings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

using namespace settings_test;

namespace {

// Limits the size of every file this process writes to `bytes`, for as long as it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mOld);
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &mOldAction);
        struct rlimit lowered = mOld;
        lowered.rlim_cur = bytes;
        mSet = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &mOld);
        sigaction(SIGXFSZ, &mOldAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return mSet; }

  private:
    struct rlimit mOld;
    struct sigaction mOldAction;
    bool mSet = false;
};

} // namespace

TEST(SettingsShortWrite, TheOldFileStaysAsItWas) {
    struct Case {
        const char* what;
        int entries; // of 400 bytes each
        rlim_t limit;
    };
    const Case cases[] = {
        // The new text fits into the stream's buffer: the flush finds the shortage.
        {"a short text", 0, 10},
        // Larger than the stream's buffer: the write itself finds it.
        {"a long text", 50, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        CMySettings settings;
        std::string path = copyFixture(folder, "written-on-windows.ini");
        ASSERT_EQ(settings.setupWithPath(path.c_str()), 0);
        for (int i = 0; i < c.entries; i++)
            ASSERT_EQ(
                settings.set("Long", ("key" + std::to_string(i)).c_str(), std::string(400, 'v').c_str()), 0);
        ASSERT_EQ(settings.set("General", "ShowTrimBox", "0"), 0);
        std::string old = readBytes(path);
        int result = 0;
        takeShownBoxes();
        {
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.set());
            result = settings.save();
        }
        EXPECT_EQ(result, -1);
        std::vector<ShownBox> boxes = takeShownBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].message, "writePrefsErr");
        EXPECT_EQ(boxes[0].informative, path);
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Kalvet.ini"})
            << "the temporary file is removed";

        EXPECT_EQ(settings.save(), 0) << "with room again, the next save works";
        CMySettings reloaded;
        ASSERT_EQ(reloaded.setupWithPath(path.c_str()), 0);
        EXPECT_EQ(valueOf(reloaded, "General", "ShowTrimBox"), "0");
        if (c.entries > 0) {
            EXPECT_EQ(valueOf(reloaded, "Long", ("key" + std::to_string(c.entries - 1)).c_str()),
                      std::string(255, 'v'));
        }
    }
}
