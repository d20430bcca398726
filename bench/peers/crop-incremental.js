// mutool run crop-incremental.js IN OUT [IN OUT ...]: as crop.js, but each OUT is IN with the changes
// appended as an incremental update, as kalvet-host saves by default.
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
    doc.save(scriptArgs[i + 1], "incremental");
}
