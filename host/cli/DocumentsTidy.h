// What a run of kalvet-host leaves in the user's documents folder. The plug-in makes its maker's folder
// there at every start, for a diagnostic log that nothing writes; the editor keeps it, but a batch tool
// run from a shell should leave the user's documents as it found them. A folder that appeared there
// while the plug-in was loaded and is still empty when the run ends is removed; nothing else is touched.
#pragma once

#include <set>
#include <string>

namespace cli {

class DocumentsTidy {
  public:
    DocumentsTidy() = default;
    DocumentsTidy(const DocumentsTidy&) = delete;
    DocumentsTidy& operator=(const DocumentsTidy&) = delete;
    // Removes the empty folders that appeared in the documents folder since noteFolders().
    ~DocumentsTidy();
    // Notes the folders the user's documents folder holds now, before the plug-in loads.
    void noteFolders();

  private:
    std::string mDocuments; // "" until noted, or when there is no documents folder
    std::set<std::string> mBefore;
};

} // namespace cli
