// The state of one open PDF file, which the files of the PDF document share (PdfShared.h lists them):
// MuPDF's context and document, the pages the walk of the page tree found, what the encryption allows,
// the notices, the boxes set since opening and the objects handed out. PdfDocument holds one and is
// the face it shows the host.
#pragma once

#include "host/core/DocumentBackend.h"
#include "host/core/HostException.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct fz_context;
struct pdf_document;
struct pdf_obj;

namespace host {

class MuPdfOutcome;

namespace pdf {

// A page box set since opening: the page, the box's interned name and the value set, or that the
// page's own entry was removed.
struct BoxChange {
    int index;
    pdf_obj* key;
    ASFixedRect rect;
    bool removed = false;
};

struct DocumentState {
    // Takes over `ctx` and `doc`.
    DocumentState(std::string path, fz_context* ctx, pdf_document* doc);
    // Gives back every object kept and closes the document and its context, or leaves them to the end
    // of the process (see endsWithProcess).
    ~DocumentState();
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The page's dictionary; raises pageOutOfRange, or damagedPage for an entry of the page tree that
    // is not a usable page.
    pdf_obj* pageDictionary(int index) const;
    // Why page `index` (in range) cannot be used, as pageDictionary raises it; empty when it can.
    std::string pageDamage(int index) const;
    // The interned name object for `key`, made once per key string.
    pdf_obj* name(const char* key);
    // Raises `code` with `what` and MuPDF's reason for `failure` (see raiseMuPdfFailure).
    [[noreturn]] void failMuPdf(const MuPdfOutcome& failure, HostError code, const std::string& what) const;

    // The file the document was opened from, or the name it stands for.
    std::string path;
    // What the document was opened with; a saved file is read back with it.
    std::string password;
    fz_context* ctx;
    pdf_document* doc;
    // MuPDF's page map was built (and is given back on closing).
    bool pageTreeLoaded = false;
    // Closing leaves MuPDF's document and context to the end of the process.
    bool endsWithProcess = false;
    // The most /Pages levels the walk went down.
    size_t treeDepth = 1;
    // Each page's dictionary (kept alive), in page order; null where the tree holds no usable page.
    std::vector<pdf_obj*> pages;
    // Each page's object number, or 0 where the page is a direct object inside its parent's /Kids.
    std::vector<int> pageNumbers;
    std::unordered_map<int, std::string> damagedPages; // page index -> why it cannot be used
    DocumentSecurity security;
    std::vector<std::string> notices;
    // Every box set, in order; a later change of the same box supersedes an earlier one.
    std::vector<BoxChange> changes;
    std::unordered_set<int> changedPages;
    // What the last save repaired in the file before writing it (repairUnwritableObjects).
    std::vector<std::string> repairsOnSaving;
    // The entries the store put right when it read the page tree (a node's /Count; the catalogue's
    // /Pages and its page's /Parent where /Pages was a lone page), by object number and key: a save
    // writes them changed on purpose.
    struct EntryPutRight {
        int object;
        std::string key;
    };
    std::vector<EntryPutRight> entriesPutRight;
    std::unordered_map<std::string, pdf_obj*> names;
    // Every object handed out as a CosObj, kept alive until the document closes.
    std::unordered_set<pdf_obj*> kept;
};

} // namespace pdf
} // namespace host
