// kalvet-host check: a preflight of the page boxes of one or more PDF files by the rules of
// host/core/BoxRules.h (which boxes each page has, how they nest, the bleed, one trim size), as a report
// for people or as JSON. Like boxes, it needs MuPDF alone, so the program that starts first runs it.
#pragma once

#include "Options.h"

namespace cli {

// `options.arguments`: "check", then the files; with several, the report ends with a total line.
// Returns the exit code: kOk when every file passes (warnings allowed unless --strict), kCheckFailed
// when every file was checked and one breaks a rule, and kDocumentError or kSomeFilesFailed for files
// that cannot be read or have no page to check, which take precedence.
int runCheck(const Options& options);

} // namespace cli
