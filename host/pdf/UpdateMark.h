// kalvet-host's mark on the updates it appends, by which `undo` knows them.
//
// The trailer of every incremental update kalvet-host writes (the trailer dictionary after a
// cross-reference table, or the dictionary of a cross-reference stream) carries one more entry:
//   /KalvetHostUpdate << /Before N /SHA256 /<64 hexadecimal digits> >>
// N is the length of the file the update was appended to, SHA256 that file's SHA-256 (a name, which no
// encryption touches). The mark lives in
// the file's bytes, so it goes with the file when it is copied or renamed; PDF readers ignore a trailer
// entry they do not know. The last update of a file is kalvet-host's, and removing it gives back the
// earlier file byte for byte, when: the last trailer carries the mark; the file is longer than N; the
// bytes after the first N hold one startxref, the update's own, and the first N end with the revision
// the last trailer's /Prev names (when they end as a revision does), so that the last update is the one
// appended to those N bytes, not a later one that copied the entry; and those bytes have the SHA-256 the
// mark names.
#pragma once

#include "host/core/Exported.h"
#include "host/pdf/MuPdfTry.h"

#include <cstdint>
#include <string>

struct fz_context;
struct pdf_document;

namespace host::pdf {

using host::MuPdfOutcome;

struct UpdateMark {
    int64_t before = -1;
    std::string sha256; // 64 lowercase hexadecimal digits
};

// The SHA-256 of `size` bytes at `data`, as 64 lowercase hexadecimal digits.
std::string sha256Hex(const char* data, size_t size);

// Puts in `mark` the mark for an update appended to the file `doc` was opened from: that file's length
// and SHA-256, read from the stream MuPDF reads the document through (which the save copies the
// original from). False, `mark` untouched, when MuPDF could not read it.
MuPdfOutcome markOfOpenedFile(fz_context* ctx, pdf_document* doc, UpdateMark& mark);

// Takes the mark of an earlier update out of the trailer of `doc`, which MuPDF would otherwise copy
// into the trailer it writes next. MuPDF calls: run it inside muPdfTry.
void dropEarlierMark(fz_context* ctx, pdf_document* doc);

// The update's cross-reference `section` (from "xref", or from the cross-reference stream object, to
// the end of the file) with the mark entered in its trailer dictionary. Nothing moves that an offset
// points to: the entry goes inside the dictionary, after the offset of the section's start. Unchanged
// when the section is in no form MuPDF writes.
std::string withUpdateMark(const std::string& section, const UpdateMark& mark);

// What removing the last update of the PDF file `bytes` gives back, or why it cannot be removed.
struct EarlierRevision {
    enum class Refusal {
        none,              // it can: the earlier revision is the first `length` bytes
        unreadable,        // MuPDF cannot open the file (`detail` says why)
        repaired,          // MuPDF had to rebuild its cross-reference: its revisions cannot be told apart
        noUpdate,          // the file is as it was first written: it has no update
        notOurs,           // the last update does not carry kalvet-host's mark
        notLast,           // the mark was copied into a later update, which kalvet-host did not append
        changedBefore,     // the bytes before the update are no longer those it was appended to
        earlierUnreadable, // the earlier revision does not open without repair (`detail` says why)
    };
    Refusal refusal = Refusal::none;
    int64_t length = 0;
    std::string detail;
};
KALVET_EXPORTED EarlierRevision earlierRevisionOf(const std::string& bytes);

} // namespace host::pdf
