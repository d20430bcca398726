// mutool run crop.js IN OUT [IN OUT ...]: every page of IN with its own TrimBox gets its crop box and
// media box set to it, saved as OUT, written whole (a full save). The job kalvet-host does, in MuPDF's own
// scripting.
for (var i = 0; i + 1 < scriptArgs.length; i += 2) {
    var doc = new PDFDocument(scriptArgs[i]);
    var count = doc.countPages();
    for (var n = 0; n < count; ++n) {
        var page = doc.findPage(n);
        var trim = page.get("TrimBox");
        if (trim && trim.isArray()) {
            page.put("CropBox", trim);
            page.put("MediaBox", trim);
        }
    }
    doc.save(scriptArgs[i + 1], "");
}
