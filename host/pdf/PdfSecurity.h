// Security and signatures of the PDF document, read on opening.
#pragma once

#include <string>

namespace host::pdf {

struct DocumentState;

// Checks `password` against the file's encryption and notes what it allows (DocumentState::security).
// A file that needs a password and was given none, or a wrong one, raises needsPassword.
void authenticate(DocumentState& document, const std::string& password);
// Notes the document's certification, its signed signature fields and whether MuPDF repaired it.
void readSignatures(DocumentState& document);

} // namespace host::pdf
