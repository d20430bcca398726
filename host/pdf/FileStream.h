// A MuPDF stream over a file that reads it in large blocks and seeks inside the block it holds.
#pragma once

struct fz_context;
struct fz_stream;

namespace host::pdf {

// Opens `path` for reading as a MuPDF stream; throws a MuPDF error (to be caught by muPdfTry) when the
// file cannot be opened. A C string, as a MuPDF error jumps past the destructors of its caller's
// temporaries. MuPDF's own file stream reads 4 KiB at a time and forgets its buffer at every
// seek, so loading each object of a large file costs a seek and a read or more: 300,000 system calls
// to open and save a 100,000-page file. This stream keeps a 256 KiB block and serves every seek that
// lands inside it from memory, which is how objects written one after another are read.
fz_stream* openFileStream(fz_context* ctx, const char* path);

} // namespace host::pdf
