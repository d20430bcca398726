// What the host's shared library (libkalvet-pdf.so: MuPDF, the document store over PDF files and the
// host's texts) shows the programs that load it. It is built with every symbol hidden, so that MuPDF's
// thousands of functions stay inside it; KALVET_EXPORTED marks the functions and classes kalvet-host and
// kalvet-host-run call, and the classes whose type both sides must agree on (thrown, or cast to).
// Elsewhere (static libraries, Windows) it changes nothing.
#pragma once

#if defined(__GNUC__) && !defined(_WIN32)
#define KALVET_EXPORTED __attribute__((visibility("default")))
#else
#define KALVET_EXPORTED
#endif
