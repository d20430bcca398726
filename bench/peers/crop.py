# python3 crop.py IN OUT [IN OUT ...]: every page of IN with its own TrimBox gets its crop box and media
# box set to it, saved as OUT. The job kalvet-host does, with pikepdf (qpdf underneath).
import sys

import pikepdf

arguments = sys.argv[1:]
for source, target in zip(arguments[0::2], arguments[1::2]):
    with pikepdf.open(source) as pdf:
        for page in pdf.pages:
            trim = page.obj.get("/TrimBox")
            if trim is not None:
                page.obj.CropBox = trim
                page.obj.MediaBox = trim
        pdf.save(target)
