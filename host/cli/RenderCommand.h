// kalvet-host render: a page view of a PDF file, drawn by the host with the plug-in loaded, as a PNG.
#pragma once

namespace cli {

class Session;

// Loads the plug-in, opens the file (- is standard input) in a window, draws its page view (with the
// did-draw notification, so the overlay shows when the user's setting has it on) and writes the PNG
// (-o - is standard output). Returns the exit code: kOk, kUsageError for pages the document does not
// have, kDocumentError for a document that cannot be read or drawn, kPluginError for a plug-in that
// does not load, kSaveError for a PNG that cannot be written, kLimitReached for --timeout or
// --max-memory.
int runRenderCommand(Session& session);

} // namespace cli
