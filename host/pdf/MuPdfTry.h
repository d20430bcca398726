// Runs MuPDF calls under fz_try and tells whether they raised an error.
//
// MuPDF reports errors with setjmp/longjmp (fz_try/fz_catch). A longjmp skips C++ destructors and
// cannot carry a C++ exception, so the code inside fz_try makes MuPDF calls and sets plain values
// only: no object with a destructor lives there and nothing there throws. The caller turns a failure
// into a HostException after fz_catch, with MuPDF's reason from fz_caught_message.
#pragma once

#include <mupdf/fitz.h>

#include <string>

namespace host {

// Runs `body` (MuPDF calls and plain assignments only) inside fz_try. Returns false when MuPDF raised
// an error; fz_caught_message(ctx) then holds its reason. Values that `body` sets are read by the
// caller only when this returns true, so no value changed before a longjmp is ever read after it.
// Anything `body` allocates that must be released on failure needs fz_try/fz_always written out with
// fz_var instead.
template <typename Body> bool muPdfTry(fz_context* ctx, Body&& body) {
    bool failed = false;
    fz_try(ctx) {
        body();
    }
    fz_catch(ctx) {
        failed = true;
    }
    return !failed;
}

// Runs `body`, MuPDF calls that give back, keep or trim what MuPDF holds (fz_drop_*, pdf_drop_*,
// pdf_keep_obj, pdf_clear_xref), inside fz_try and drops a failure: these calls do not raise in
// MuPDF 1.21, and should one, there is nothing left to undo and nothing is read after it.
template <typename Body> void muPdfRelease(fz_context* ctx, Body&& body) {
    fz_try(ctx) {
        body();
    }
    fz_catch(ctx) {}
}

// MuPDF's reason for the error caught last on `ctx`.
inline std::string muPdfReason(fz_context* ctx) {
    const char* message = fz_caught_message(ctx);
    return message && *message ? message : "unknown MuPDF error";
}

} // namespace host
