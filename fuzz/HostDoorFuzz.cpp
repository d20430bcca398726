// Fuzzes the test host's door: the input is opened as a PDF file from memory, its boxes are listed as
// `kalvet-host boxes` lists them, the plug-in crops it to its TrimBoxes and then its BleedBoxes through its
// menu items, as a person would, and the result is saved into memory (incrementally, else as a full
// rewrite). The plug-in is the bundle this build ships, loaded once through its entry point as the host
// loads it. Besides what the sanitizers find, each input checks what must always hold:
// - a crop that raised nothing released every page it acquired;
// - an incremental save begins with the input's bytes.
#include "host/cli/BoxTable.h"
#include "host/cli/Warnings.h"
#include "host/core/Host.h"
#include "host/core/PluginLoader.h"
#include "host/pdf/PdfDocument.h"
#include "fuzz/FuzzSupport.h"

#include <stdio.h>
#include <stdlib.h>

#include <sstream>
#include <string>

const char kFuzzTargetName[] = "host door";

namespace {

// The host and the loaded plug-in, made once for the whole run: loading is the slow part, and the
// plug-in keeps nothing between commands.
struct LoadedHost {
    host::Host host;
    host::PluginLoader loader{host};
    host::HostMenuItem* cropToTrimBox = nullptr;
    host::HostMenuItem* cropToBleedBox = nullptr;

    LoadedHost() {
        host.trace().setEnabled(false);
        std::string error;
        require(loader.load(KALVET_FUZZ_PLUGIN, error), "the plug-in did not load");
        cropToTrimBox = host.findMenuItem("KALVET:cropToTrimBox");
        cropToBleedBox = host.findMenuItem("KALVET:cropToBleedBox");
        require(cropToTrimBox != nullptr && cropToBleedBox != nullptr, "the plug-in added no crop items");
    }
};

LoadedHost& loadedHost() {
    static LoadedHost* loaded = new LoadedHost(); // lives as long as the process
    return *loaded;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The plug-in makes its maker's folders in the user's home at start: give it one of this run's own.
    setenv("HOME", makeFuzzFolder("host").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME"); // the settings folder follows it: never the real user's
    loadedHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadedHost& loaded = loadedHost();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<host::DocumentBackend> document;
    try {
        document = host::openPdfDocumentFromBytes(bytes, "input");
    } catch (const host::HostException&) {
        return 0; // refused with a reason, as it should be
    }
    host::PdfDocument* pdf = static_cast<host::PdfDocument*>(document.get());

    std::ostringstream listing;
    cli::printBoxTable(listing, *document, cli::SizeUnits(), cli::everyPage(*document), true);
    for (const std::string& warning :
         cli::documentWarnings(*document, {"MediaBox", "CropBox", "TrimBox", "BleedBox"}))
        listing << warning << "\n";

    host::HostWindow* window = loaded.host.openDocument(std::move(document), "input");
    for (host::HostMenuItem* item : {loaded.cropToTrimBox, loaded.cropToBleedBox}) {
        const long outstanding = window->document->counts.outstanding();
        if (loaded.host.executeMenuItem(item))
            require(window->document->counts.outstanding() == outstanding, "a page was not released");
    }

    try {
        const std::string saved = pdf->saveToBytes(host::SaveMode::incremental);
        require(saved.compare(0, bytes.size(), bytes) == 0, "an incremental save lost the original bytes");
    } catch (const host::HostException&) {
        try {
            pdf->saveToBytes(host::SaveMode::full);
        } catch (const host::HostException&) {
        }
    }
    loaded.host.closeWindow(window);
    // What the crops raised stays recorded in the host; let it go, so that an input leaves the heap as
    // it found it and the leak check has nothing to look at.
    loaded.host.forgetCaughtExceptions();
    return 0;
}
