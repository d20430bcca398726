// The cross-reference of an appended update joined into one subsection.
#pragma once

#include <string>

struct fz_context;
struct pdf_document;

namespace host::pdf {

// The update's cross-reference `section` as MuPDF wrote it for `doc` (a table from "xref", or a stream
// object, to the end of the file) with one subsection, the objects in between listed where the file
// already has them; unchanged when that cannot be done. MuPDF writes a subsection for each run of
// changed objects, and MuPDF 1.21 reads such a section in time that grows with the square of its
// subsections and looks every object up through all of them: with every other page of a
// 100,000-page file changed, opening the result again took minutes.
std::string joinUpdateXref(fz_context* ctx, pdf_document* doc, const std::string& section);

} // namespace host::pdf
