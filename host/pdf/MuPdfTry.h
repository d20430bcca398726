// Runs MuPDF calls under fz_try and tells whether they raised an error, and of what kind.
//
// MuPDF reports errors with setjmp/longjmp (fz_try/fz_catch). A longjmp skips C++ destructors and
// cannot carry a C++ exception, so the code inside fz_try makes MuPDF calls and sets plain values
// only: no object with a destructor lives there and nothing there throws. The caller turns a failure
// into a HostException after fz_catch (raiseMuPdfFailure), with MuPDF's reason from fz_caught_message.
#pragma once

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfLimits.h"

#include <mupdf/fitz.h>

#include <string>

namespace host {

// How a muPdfTry ended: true when nothing was raised; otherwise the kind of error MuPDF raised, as
// fz_caught tells it (FZ_ERROR_MEMORY, FZ_ERROR_SYNTAX, FZ_ERROR_TRYLATER, FZ_ERROR_ABORT,
// FZ_ERROR_GENERIC, ...), so that memory running out is not taken for a damaged file.
class MuPdfOutcome {
  public:
    explicit MuPdfOutcome(int error) : mError(error) {}
    explicit operator bool() const { return mError == FZ_ERROR_NONE; }
    int error() const { return mError; }
    bool outOfMemory() const { return mError == FZ_ERROR_MEMORY; }

  private:
    int mError;
};

// The kind of error caught last on `ctx`, for a fz_catch: never FZ_ERROR_NONE, as something was raised.
inline int caughtError(fz_context* ctx) {
    const int error = fz_caught(ctx);
    return error == FZ_ERROR_NONE ? FZ_ERROR_GENERIC : error;
}

// Runs `body` (MuPDF calls and plain assignments only) inside fz_try. The outcome is false when MuPDF
// raised an error; fz_caught_message(ctx) then holds its reason. Values that `body` sets are read by
// the caller only when it is true, so no value changed before a longjmp is ever read after it.
// Anything `body` allocates that must be released on failure needs fz_try/fz_always written out with
// fz_var instead, its fz_catch keeping caughtError(ctx) for a MuPdfOutcome.
template <typename Body> MuPdfOutcome muPdfTry(fz_context* ctx, Body&& body) {
    int error = FZ_ERROR_NONE;
    fz_var(error); // set after the longjmp, and kept out of a register so that it survives it
    fz_try(ctx) {
        body();
    }
    fz_catch(ctx) {
        error = caughtError(ctx);
    }
    return MuPdfOutcome(error);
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
    return message && *message ? message : translated("unknown MuPDF error");
}

// The same for the failure `failure` caught last on `ctx`, led by what it means for a failure that is
// no fault of the file: "out of memory".
inline std::string muPdfReason(fz_context* ctx, const MuPdfOutcome& failure) {
    if (failure.outOfMemory())
        return formatted(translated("out of memory (MuPDF: {1})"), {muPdfReason(ctx)});
    return muPdfReason(ctx);
}

// The HostException for `failure`, caught last on `ctx`: `code` with "<what> (MuPDF: <MuPDF's reason>)",
// MuPDF's reason in its own English, led in German by words that say it is MuPDF's. Memory
// running out says so, as HostError::general: the file or page is not to blame, whatever `code` says.
[[noreturn]] inline void raiseMuPdfFailure(fz_context* ctx, const MuPdfOutcome& failure, HostError code,
                                           const std::string& what) {
    throw HostException(failure.outOfMemory() ? HostError::general : code,
                        failure.outOfMemory()
                            ? what + ": " + muPdfReason(ctx, failure)
                            : formatted(translated("{1} (MuPDF: {2})"), {what, muPdfReason(ctx)}));
}

// Tells whether the budget refused an allocation since the watch was made. MuPDF answers a failure to
// load an object, memory running out among them, with a null object and no error (pdf_resolve_indirect
// only warns), so a read that finds an object missing or of the wrong kind while the budget refused
// memory ran out of memory rather than met a damaged file.
class MuPdfMemoryWatch {
  public:
    MuPdfMemoryWatch() : mRefusedBefore(muPdfAllocationsRefused()) {}
    bool ranOut() const { return muPdfAllocationsRefused() != mRefusedBefore; }
    // `failure` as it is to be told: memory running out when the budget refused memory meanwhile,
    // whatever MuPDF made of it.
    MuPdfOutcome judged(const MuPdfOutcome& failure) const {
        return !failure && ranOut() ? MuPdfOutcome(FZ_ERROR_MEMORY) : failure;
    }

  private:
    std::size_t mRefusedBefore;
};

} // namespace host
