// macOS build: what a save keeps of the file it replaces (its permissions, a symbolic link that names
// it) and what it leaves to the system's rights. The tests run as root, whom the system lets write any
// file and make files in any folder, so the cases about rights run in a child process that has become
// an ordinary user ("nobody"), as a person running the host would be.
#include "SettingsTestSupport.h"
#include "ShownBoxes.h"

#include "settings/CMySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace settings_test;

namespace {

const std::string kUsersFile = "[General]\r\n\r\n[Other]\r\nimportant=keep me\r\n";
constexpr uid_t kNobody = 65534;

mode_t modeOf(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Runs `work` in a child process as the user nobody (or as the ordinary user running the tests); what
// it gives back is the list of its checks that failed ("" when all held).
std::string asNobody(const std::function<std::string()>& work) {
    int report[2];
    if (pipe(report) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        // Run by an ordinary user already, the tests need not change who they are.
        bool ordinary = geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0);
        std::string failed = ordinary ? work() : "cannot become nobody";
        ssize_t ignored = write(report[1], failed.data(), failed.size());
        (void)ignored;
        _exit(0);
    }
    close(report[1]);
    std::string failed;
    char buffer[256];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
        failed.append(buffer, size_t(got));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failed += "the child did not end normally";
    return failed;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Collects the names of the checks that failed, for a child process.
struct Checks {
    std::string failed;
    void operator()(bool holds, const char* what) {
        if (!holds)
            failed += std::string(what) + "; ";
    }
};

} // namespace

TEST(SettingsFilesMac, TheFilesPermissionsAreKept) {
    for (mode_t mode : {0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        TempFolder folder;
        std::string path = folder.join("Kalvet.ini");
        writeBytes(path, kUsersFile);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        CMySettings settings;
        ASSERT_EQ(settings.setupWithPath(path.c_str()), 0);
        EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 1);
        EXPECT_EQ(readBytes(path), "[General]\rShowTrimBox=1\r\r[Other]\rimportant=keep me\r");
        EXPECT_EQ(modeOf(path), mode);
    }
    EXPECT_TRUE(takeShownBoxes().empty());
}

TEST(SettingsFilesMac, ASymbolicLinkStaysAndItsFileGetsTheText) {
    struct Case {
        const char* what;
        const char* linkText; // relative to the link's folder when it does not begin with '/'
        bool linkBeforeLoad;
    };
    const Case cases[] = {
        {"a link there at start-up", "elsewhere/Kalvet.ini", true},
        {"a link made while the host runs", "elsewhere/Kalvet.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        makeFolder(folder.join("elsewhere"));
        std::string target = folder.join(c.linkText);
        std::string link = folder.join("Kalvet.ini");
        writeBytes(target, kUsersFile);
        if (c.linkBeforeLoad)
            std::filesystem::create_symlink(c.linkText, link);
        else
            writeBytes(link, kUsersFile);
        CMySettings settings;
        ASSERT_EQ(settings.setupWithPath(link.c_str()), 0);
        if (!c.linkBeforeLoad) {
            removeAll(link);
            std::filesystem::create_symlink(c.linkText, link);
        }
        EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 1);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), c.linkText);
        EXPECT_EQ(readBytes(target), "[General]\rShowTrimBox=1\r\r[Other]\rimportant=keep me\r");
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"Kalvet.ini", "elsewhere"}));
        EXPECT_EQ(namesIn(folder.join("elsewhere")), std::vector<std::string>{"Kalvet.ini"});
    }
    EXPECT_TRUE(takeShownBoxes().empty());
}

TEST(SettingsFilesMac, AnOrdinaryUserKeepsTheSystemsRefusals) {
    struct Case {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
        int loadResult;
        bool saved;
    };
    const Case cases[] = {
        // Opening it for writing is refused: the save is refused, with the box.
        {"a read-only file", 0444, 0777, 0, false},
        // No new file can be made beside it: it is written in place.
        {"a folder that takes no new files", 0666, 0555, 0, true},
        // It is there but cannot be read: the store never writes over it, though it could.
        {"a file that cannot be read", 0222, 0777, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::string path = folder.join("Kalvet.ini");
        writeBytes(path, kUsersFile);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.path().c_str(), c.folderMode), 0);
        std::string failed = asNobody([&] {
            Checks check;
            takeShownBoxes();
            CMySettings settings;
            check(settings.setupWithPath(path.c_str()) == c.loadResult, "load result");
            check(settings.toggleBool("General", "ShowTrimBox", 1) == 1, "toggled in memory");
            std::vector<ShownBox> boxes = takeShownBoxes();
            if (c.saved) {
                check(boxes.empty(), "no box");
            } else {
                check(boxes.size() == 1 && boxes[0].message == "writePrefsErr" &&
                          boxes[0].informative == path,
                      "the writePrefsErr box with the path");
            }
            return check.failed;
        });
        EXPECT_EQ(failed, "");
        chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Kalvet.ini"}) << "nothing left beside it";
        EXPECT_EQ(readBytes(path),
                  c.saved ? "[General]\rShowTrimBox=1\r\r[Other]\rimportant=keep me\r" : kUsersFile);
        EXPECT_EQ(modeOf(path), c.fileMode);
    }
}
