// A failing host operation raises a HostException. It unwinds through the plug-in's frames and is
// caught by the host at the boundary of the callback the host made (see Host::guard).
#pragma once

#include "Exported.h"

#include <stdexcept>
#include <string>

namespace host {

enum class HostError : int {
    general = 1,
    badParameter = 2,
    pageOutOfRange = 3,
    damagedPage = 4,
    fileRead = 5,
    fileWrite = 6,
    badDocument = 7,
    needsPassword = 8,    // the file is encrypted and no (or a wrong) password was given
    permissionDenied = 9, // the document's permissions forbid the change
    badBox = 10,          // a page box entry is present but is not an array of four numbers
    wouldChange = 11,     // a save would change what it was not meant to change, and was refused
};

class KALVET_EXPORTED HostException : public std::runtime_error {
  public:
    HostException(HostError code, const std::string& message) : std::runtime_error(message), mCode(code) {}
    HostError code() const { return mCode; }

  private:
    HostError mCode;
};

} // namespace host
