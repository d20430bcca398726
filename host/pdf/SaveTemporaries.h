// The temporary files a save writes before they replace their targets (ReplacingFile, ReplacingGroup):
// their names, the list of those an interruption removes, and the removal of those that saves killed
// outright left behind. Internal to host/pdf.
#pragma once

#include <string>

namespace host::temporaries {

// Every temporary's name starts with this, in the target's folder.
constexpr char kTempPrefix[] = ".kalvet-save-";

// The folder holding `target`: what comes before its last slash, "." when it has none.
std::string folderOf(const std::string& target);

// This machine's name as it goes into a temporary file's name: letters, digits, '.' and '_' only.
std::string machineName();

// Removes from `folder` the temporary files of saves on this machine that were killed before they
// could remove their own (kill -9, a power cut): names ".kalvet-save-MACHINE-PID-N.tmp" whose process
// no longer runs. A save on another machine sharing the folder has another MACHINE and is left alone;
// so is a file of another user, which this process could not remove anyway.
void removeTemporariesOfKilledSaves(const std::string& folder, const std::string& machine);

// Notes `temp` (which must stay in place until released) to be removed on SIGINT, SIGTERM and SIGHUP,
// where their action is still the default one; the slot it took, or -1 when none was free.
int removeOnInterrupt(const char* temp);
// Gives back the slot removeOnInterrupt took (the temporary is renamed or removed), and sets it to -1.
void releaseSlot(int& slot);

// `what` about `target`, with the system's reason.
std::string failure(const std::string& target, const std::string& what, int error);

} // namespace host::temporaries
