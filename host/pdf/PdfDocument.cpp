#include "host/pdf/PdfDocument.h"

#include "host/core/HostException.h"
#include "host/core/Translation.h"
#include "host/pdf/MuPdfTry.h"
#include "host/pdf/ObjectsReached.h"
#include "host/pdf/ReplacingFile.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <limits>

namespace host {

namespace {

// The bit that marks a page's object: its id is the page index with this bit set. MuPDF's objects are
// either small constants (names, null, true, false) or addresses, and neither reaches this bit.
constexpr uintptr_t pageTag = uintptr_t(1) << (sizeof(uintptr_t) * 8 - 1);

// How far an inherited entry is looked for up /Parent before giving up; real page trees are a handful
// of levels deep.
constexpr int maxTreeDepth = 64;

// The value of `key` on `page` or, walking /Parent, on the nearest node above it that has one (a null
// value counts as none); null when none has one, the walk loops, or it goes deeper than maxTreeDepth.
// `own` tells whether it is the page's own. MuPDF calls: run it inside muPdfTry.
pdf_obj* nearestEntry(fz_context* ctx, pdf_obj* page, pdf_obj* key, bool& own) {
    ObjectsReached reached;
    int depth = 0;
    for (pdf_obj* node = page; node && depth++ < maxTreeDepth;) {
        pdf_obj* value = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, node, key));
        if (value && !pdf_is_null(ctx, value)) {
            own = node == page;
            return value;
        }
        pdf_obj* parent = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        if (pdf_is_indirect(ctx, parent) && !reached.firstTime(pdf_to_num(ctx, parent)))
            return nullptr; // a /Parent loop: no node above has the entry
        node = pdf_resolve_indirect_chain(ctx, parent);
        if (!pdf_is_dict(ctx, node))
            node = nullptr;
    }
    return nullptr;
}

// The deepest page tree whose pages MuPDF looks up: its page map and its page look-ups walk the tree
// by recursion or check each level against every level above it.
constexpr size_t maxMuPdfTreeDepth = 1024;

// MuPDF prints its warnings and errors to stderr by default. The backend reports errors through
// HostException with MuPDF's reason instead, and its warnings (such as a repair on opening) are noise
// for the host's callers, so both are dropped.
void quiet(void*, const char*) {}

// The real to write for the fixed value `v`: the shortest decimal, to at most five places (which
// always tell 16.16 values apart), that reads back through MuPDF as `v` again. MuPDF holds reals in
// single precision and prints them as short as they stay the same float, so a TrimBox of 42.52 read
// in, handed to the plug-in as fixed 2786591 and set as the MediaBox is written as 42.52, not
// 42.520006, the float nearest to v / 65536. A value the decimals cannot give back (a large one whose
// float is coarser than 1/65536) is written as the float nearest to it.
float realFor(ASFixed v) {
    const double exact = v / 65536.0;
    double scale = 1;
    for (int places = 1; places <= 5; ++places) {
        scale *= 10;
        const float decimal = static_cast<float>(std::round(exact * scale) / scale);
        if (std::llround(static_cast<double>(decimal) * 65536.0) == static_cast<long long>(v))
            return decimal;
    }
    return static_cast<float>(exact);
}

// Pages as people count them, from 1.
std::string pageName(int index) {
    return "page " + std::to_string(static_cast<long long>(index) + 1);
}

// A /Count as written, without a fraction or an exponent.
std::string countText(double count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", count);
    return text;
}

// Four numbers as a PDF array shows them.
std::string numbersText(const double (&numbers)[4]) {
    char text[128];
    std::snprintf(text, sizeof text, "[%g %g %g %g]", numbers[0], numbers[1], numbers[2], numbers[3]);
    return text;
}

// An incremental update's cross-reference section as MuPDF writes it, from "xref" on, rewritten with
// one subsection from the first object it lists to the last; `entryFor(number)` gives the 20-byte
// entry for an object in between that the update does not list (where the file already has it), or
// an empty string when it cannot. Returns the section unchanged when it has one subsection already,
// is not in the form MuPDF writes, or an entry in between cannot be given.
//
// MuPDF writes a subsection for each run of changed objects, and MuPDF 1.21 reads a section in time
// that grows with the square of its subsections and looks every object up through all of them: with
// every other page of a 100,000-page file changed, opening the result again took minutes.
template <typename EntryFor>
std::string joinXrefSubsections(const std::string& section, EntryFor&& entryFor) {
    constexpr size_t entrySize = 20; // "0000012345 00000 n \n"
    size_t at = 0;
    auto skipSpace = [&] {
        while (at < section.size() && (section[at] == ' ' || section[at] == '\r' || section[at] == '\n'))
            ++at;
    };
    auto readNumber = [&](long& value) {
        const size_t start = at;
        value = 0;
        while (at < section.size() && section[at] >= '0' && section[at] <= '9' && at - start < 10)
            value = value * 10 + (section[at++] - '0');
        return at > start;
    };
    if (section.compare(0, 5, "xref\n") != 0)
        return section;
    at = 5;
    std::vector<std::pair<long, size_t>> listed; // object number, where its entry is in `section`
    int subsections = 0;
    for (;;) {
        skipSpace();
        if (section.compare(at, 7, "trailer") == 0)
            break;
        long first = 0;
        long count = 0;
        if (!readNumber(first) || section[at++] != ' ' || !readNumber(count) || section[at++] != '\n')
            return section;
        if (count > static_cast<long>((section.size() - at) / entrySize))
            return section;
        for (long i = 0; i < count; ++i, at += entrySize)
            listed.emplace_back(first + i, at);
        ++subsections;
    }
    const size_t trailer = at;
    if (subsections < 2 || listed.empty())
        return section;
    for (size_t i = 1; i < listed.size(); ++i)
        if (listed[i].first <= listed[i - 1].first)
            return section;
    const long first = listed.front().first;
    const long last = listed.back().first;
    std::string joined = "xref\n" + std::to_string(first) + " " + std::to_string(last - first + 1) + "\n";
    joined.reserve(joined.size() + static_cast<size_t>(last - first + 1) * entrySize + section.size() -
                   trailer + 1);
    size_t next = 0;
    for (long number = first; number <= last; ++number) {
        if (listed[next].first == number) {
            joined.append(section, listed[next++].second, entrySize);
            continue;
        }
        const std::string entry = entryFor(static_cast<int>(number));
        if (entry.size() != entrySize)
            return section;
        joined += entry;
    }
    joined += "\n";
    joined.append(section, trailer, std::string::npos);
    return joined;
}

// A MuPDF stream over a copy of `bytes` (the stream keeps the copy); null when it cannot be made, with
// the reason in fz_caught_message(ctx).
fz_stream* openBytes(fz_context* ctx, const std::string& bytes) {
    fz_stream* stream = nullptr;
    fz_buffer* buffer = nullptr;
    fz_var(stream);
    fz_var(buffer);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                bytes.size());
        stream = fz_open_buffer(ctx, buffer);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        stream = nullptr;
    }
    return stream;
}

// An output into memory that behaves as a file does: it can seek, tell, truncate and be read back,
// all of which an incremental save needs. MuPDF's own buffer output cannot seek.
struct MemoryFile {
    fz_buffer* buffer;
    size_t position;
};

void memoryFileWrite(fz_context* ctx, void* state, const void* data, size_t size) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    const size_t end = file->position + size;
    if (end > file->buffer->cap)
        fz_resize_buffer(ctx, file->buffer, std::max(end, file->buffer->cap * 2));
    if (file->position > file->buffer->len)
        std::memset(file->buffer->data + file->buffer->len, 0, file->position - file->buffer->len);
    std::memcpy(file->buffer->data + file->position, data, size);
    file->position = end;
    file->buffer->len = std::max(file->buffer->len, end);
}

void memoryFileSeek(fz_context* ctx, void* state, int64_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    const int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(file->position)
                         : whence == SEEK_END ? static_cast<int64_t>(file->buffer->len)
                                              : 0;
    if (base + offset < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek before the start of the memory file");
    file->position = static_cast<size_t>(base + offset);
}

int64_t memoryFileTell(fz_context*, void* state) {
    return static_cast<int64_t>(static_cast<MemoryFile*>(state)->position);
}

void memoryFileTruncate(fz_context*, void* state) {
    MemoryFile* file = static_cast<MemoryFile*>(state);
    file->buffer->len = std::min(file->buffer->len, file->position);
}

fz_stream* memoryFileRead(fz_context* ctx, void* state) {
    return fz_open_buffer(ctx, static_cast<MemoryFile*>(state)->buffer);
}

} // namespace

std::unique_ptr<DocumentBackend> openPdfDocument(const std::string& path, const std::string& password) {
    // What the file system says first, in words.
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        throw HostException(
            HostError::badDocument,
            path + ": " + (errno == ENOENT ? std::string(translated("not found")) : std::strerror(errno)));
    if (S_ISDIR(info.st_mode))
        throw HostException(HostError::badDocument, path + ": " + translated("is a folder"));
    if (S_ISREG(info.st_mode) && info.st_size == 0)
        throw HostException(HostError::badDocument, path + ": " + translated("is empty"));
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        throw HostException(HostError::badDocument, path + ": cannot create a MuPDF context");
    fz_set_warning_callback(ctx, quiet, nullptr);
    fz_set_error_callback(ctx, quiet, nullptr);
    fz_stream* stream = nullptr;
    if (!muPdfTry(ctx, [&] { stream = fz_open_file(ctx, path.c_str()); })) {
        const std::string reason = muPdfReason(ctx);
        fz_drop_context(ctx);
        throw HostException(HostError::badDocument, path + ": " + reason);
    }
    return PdfDocument::open(path, ctx, stream, password);
}

std::unique_ptr<DocumentBackend> openPdfDocumentFromBytes(const std::string& bytes, const std::string& name,
                                                          const std::string& password) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        throw HostException(HostError::badDocument, name + ": cannot create a MuPDF context");
    // The document keeps the stream, and the stream the bytes.
    fz_stream* stream = openBytes(ctx, bytes);
    if (!stream) {
        const std::string reason = muPdfReason(ctx);
        fz_drop_context(ctx);
        throw HostException(HostError::badDocument, name + ": " + reason);
    }
    return PdfDocument::open(name, ctx, stream, password);
}

std::unique_ptr<DocumentBackend> PdfDocument::open(const std::string& path, fz_context* ctx,
                                                   fz_stream* stream, const std::string& password) {
    fz_set_warning_callback(ctx, quiet, nullptr);
    fz_set_error_callback(ctx, quiet, nullptr);
    pdf_document* doc = nullptr;
    const bool opened = muPdfTry(ctx, [&] { doc = pdf_open_document_with_stream(ctx, stream); });
    if (!opened) {
        // What is wrong first, in words, and MuPDF's reason as the detail: a file with no PDF header
        // near its start is no PDF file at all; one with a header that MuPDF cannot read even by
        // rebuilding it is damaged beyond repair.
        const std::string reason = muPdfReason(ctx);
        unsigned char head[1024];
        size_t headLength = 0;
        if (!muPdfTry(ctx, [&] {
                fz_seek(ctx, stream, 0, SEEK_SET);
                headLength = fz_read(ctx, stream, head, sizeof head);
            }))
            headLength = 0; // unread: the file is then told damaged, not "no PDF"
        muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); });
        fz_drop_context(ctx);
        const std::string start(reinterpret_cast<const char*>(head), headLength);
        std::string what;
        if (reason == "invalid encryption key length")
            // MuPDF takes an RC4 or AES-128 key length (/Length) only as a multiple of 8 from 40 to
            // 128 bits; other readers may fall back to 128 bits, MuPDF refuses the file.
            what = formatted(
                translated("the file's encryption gives a key length (/Length) other than 40 to 128 "
                           "bits in whole bytes, which MuPDF cannot decrypt with ({1})"),
                {reason});
        else if (start.find("%PDF-") == std::string::npos)
            what = formatted(translated("is not a PDF file (MuPDF: {1})"), {reason});
        else
            what = formatted(translated("is damaged beyond repair (MuPDF: {1})"), {reason});
        throw HostException(HostError::badDocument, path + ": " + what);
    }
    muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); }); // the document keeps its own reference
    // From here the document owns the context; anything that raises closes both.
    std::unique_ptr<PdfDocument> document(new PdfDocument(path, ctx, doc));
    document->authenticate(password);
    document->mPassword = password;
    document->walkPageTree();
    document->readSignatures();
    return document;
}

PdfDocument::PdfDocument(std::string path, fz_context* ctx, pdf_document* doc)
    : mPath(std::move(path)), mCtx(ctx), mDoc(doc) {}

PdfDocument::~PdfDocument() {
    // Every drop is a plain release; the fz_try only makes sure that nothing can escape a destructor.
    for (pdf_obj* page : mPages)
        muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, page); });
    for (pdf_obj* obj : mKept)
        muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, obj); });
    for (auto& entry : mNames) {
        pdf_obj* key = entry.second;
        muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, key); });
    }
    muPdfRelease(mCtx, [&] {
        if (mPageTreeLoaded)
            pdf_drop_page_tree(mCtx, mDoc);
        pdf_drop_document(mCtx, mDoc);
    });
    fz_drop_context(mCtx);
}

void PdfDocument::authenticate(const std::string& password) {
    bool needsPassword = false;
    int granted = 0;
    if (!muPdfTry(mCtx, [&] {
            needsPassword = pdf_needs_password(mCtx, mDoc);
            if (mDoc->crypt && !password.empty())
                granted = pdf_authenticate_password(mCtx, mDoc, password.c_str());
        }))
        failMuPdf(HostError::badDocument, mPath + ": cannot read its encryption");
    mSecurity.encrypted = mDoc->crypt != nullptr;
    if (!mSecurity.encrypted)
        return;
    if (needsPassword && password.empty())
        throw HostException(HostError::needsPassword,
                            mPath + ": the file is encrypted and needs a password to open");
    if (!password.empty() && granted == 0)
        throw HostException(HostError::needsPassword,
                            mPath + ": the password given is neither the file's user nor its owner password");
    // Bit 2: the owner password, which lifts every restriction.
    mSecurity.ownerAuthenticated = (granted & 4) != 0;
    bool mayEdit = false;
    if (!muPdfTry(mCtx, [&] { mayEdit = pdf_has_permission(mCtx, mDoc, FZ_PERMISSION_EDIT); }))
        failMuPdf(HostError::badDocument, mPath + ": cannot read its permissions");
    mSecurity.changesAllowed = mSecurity.ownerAuthenticated || mayEdit;
}

void PdfDocument::walkPageTree() {
    // A /Pages node being walked: its /Kids, the next kid to visit, and where its pages begin.
    struct Node {
        pdf_obj* dict = nullptr;
        pdf_obj* kids = nullptr;
        int length = 0;
        int next = 0;
        size_t firstPage = 0;
        bool hasCount = false;
        double count = 0; // a /Count too large for an integer arrives as a real
    };
    // A node whose /Count does not match the pages below it.
    struct WrongCount {
        pdf_obj* dict;
        size_t pages;
        bool hasCount;
        double count;
    };
    // The walk keeps a reference to each node it holds, so that nothing it holds goes away should
    // MuPDF repair the file while loading an object on the way.
    auto readNode = [this](pdf_obj* dict, Node& node) {
        return muPdfTry(mCtx, [&] {
            pdf_obj* kids = pdf_resolve_indirect_chain(mCtx, pdf_dict_get(mCtx, dict, PDF_NAME(Kids)));
            node.length = pdf_is_array(mCtx, kids) ? pdf_array_len(mCtx, kids) : 0;
            pdf_obj* count = pdf_resolve_indirect_chain(mCtx, pdf_dict_get(mCtx, dict, PDF_NAME(Count)));
            node.hasCount = pdf_is_number(mCtx, count);
            node.count = node.hasCount ? pdf_to_real(mCtx, count) : 0;
            node.dict = pdf_keep_obj(mCtx, dict);
            node.kids = pdf_keep_obj(mCtx, kids);
        });
    };

    pdf_obj* rootRef = nullptr;
    pdf_obj* root = nullptr;
    std::string missing = findPageTree(rootRef, root);
    // MuPDF repairs a file whose cross-reference it cannot read, but not one whose cross-reference
    // reads without error and yet leaves out the catalogue (an update whose /Prev loops back, so the
    // older sections are never read; an update whose trailer lacks /Root). Rebuilt from the objects
    // in the file, as a repair does, such a file usually has its pages again.
    if (!root && !mDoc->repair_attempted && repairCrossReference())
        missing = findPageTree(rootRef, root);
    if (!root)
        throw HostException(HostError::badDocument,
                            mPath + ": " + missing + ", so its pages cannot be found");

    // Objects already reached, by object number, with a bit for each number of the cross-reference.
    int xrefLength = 0;
    if (!muPdfTry(mCtx, [&] { xrefLength = pdf_xref_len(mCtx, mDoc); }))
        xrefLength = 0; // every number then goes to the set
    ObjectsReached reached(xrefLength);
    auto damaged = [this](const std::string& why) {
        mDamagedPages[static_cast<int>(mPages.size())] = why;
        mPages.push_back(nullptr);
        mPageNumbers.push_back(0);
    };

    int rootNumber = 0;
    if (!muPdfTry(mCtx, [&] { rootNumber = pdf_to_num(mCtx, rootRef); }))
        rootNumber = 0; // a root without a number cannot be reached again
    reached.firstTime(rootNumber);
    std::vector<Node> stack(1);
    if (!readNode(root, stack.back()))
        failMuPdf(HostError::badDocument, mPath + ": cannot read the page tree");
    // Room for the pages the root's /Count promises, as far as the file has objects for them.
    if (stack.back().hasCount && stack.back().count > 0 && stack.back().count <= xrefLength) {
        mPages.reserve(static_cast<size_t>(stack.back().count));
        mPageNumbers.reserve(static_cast<size_t>(stack.back().count));
    }
    std::vector<WrongCount> wrongCounts;
    while (!stack.empty()) {
        if (mPages.size() >= static_cast<size_t>(std::numeric_limits<int>::max()))
            throw HostException(HostError::badDocument, mPath + ": the page tree holds too many pages");
        Node& top = stack.back();
        if (top.next >= top.length) {
            const size_t pages = mPages.size() - top.firstPage;
            const bool wrong = !top.hasCount || top.count != static_cast<double>(pages);
            if (wrong)
                wrongCounts.push_back(
                    WrongCount{top.dict, pages, top.hasCount, top.count}); // keeps its reference
            muPdfRelease(mCtx, [&] {
                pdf_drop_obj(mCtx, top.kids);
                if (!wrong)
                    pdf_drop_obj(mCtx, top.dict);
            });
            stack.pop_back();
            continue;
        }
        const int position = top.next++;
        pdf_obj* kid = nullptr;
        int number = 0;
        bool isDict = false;
        bool isNode = false;
        if (!muPdfTry(mCtx, [&] {
                pdf_obj* ref = pdf_array_get(mCtx, top.kids, position);
                number = pdf_is_indirect(mCtx, ref) ? pdf_to_num(mCtx, ref) : 0;
                kid = pdf_resolve_indirect_chain(mCtx, ref);
                isDict = pdf_is_dict(mCtx, kid);
                if (isDict) {
                    pdf_obj* type = pdf_dict_get(mCtx, kid, PDF_NAME(Type));
                    isNode = pdf_name_eq(mCtx, type, PDF_NAME(Pages)) ||
                             (!type && pdf_is_array(mCtx, pdf_dict_get(mCtx, kid, PDF_NAME(Kids))));
                }
            })) {
            damaged("the page tree's entry for it cannot be read: " + muPdfReason(mCtx));
            continue;
        }
        if (!reached.firstTime(number)) {
            damaged("the page tree reaches object " + std::to_string(number) +
                    " 0 R a second time (a loop, or a node with two parents)");
            continue;
        }
        if (!isDict) {
            damaged("the page tree's entry for it is not a dictionary");
            continue;
        }
        if (isNode) {
            Node node;
            node.firstPage = mPages.size();
            if (!readNode(kid, node)) {
                damaged("the page tree's entry for it cannot be read: " + muPdfReason(mCtx));
                continue;
            }
            stack.push_back(node); // `top` is not used after this
            mTreeDepth = std::max(mTreeDepth, stack.size());
            continue;
        }
        muPdfRelease(mCtx, [&] { pdf_keep_obj(mCtx, kid); });
        mPages.push_back(kid);
        mPageNumbers.push_back(number);
    }

    // Put every wrong /Count right, so MuPDF's own page look-ups (rendering) find the same pages.
    for (const WrongCount& wrong : wrongCounts) {
        if (!muPdfTry(mCtx, [&] {
                pdf_dict_put_int(mCtx, wrong.dict, PDF_NAME(Count), static_cast<int64_t>(wrong.pages));
            }))
            failMuPdf(HostError::badDocument, mPath + ": cannot correct the page tree's /Count");
        if (wrong.dict == root)
            mNotices.push_back(formatted(
                translatedPlural(
                    "the page tree's /Count says {1} but the tree holds {2} page; corrected to {2}",
                    "the page tree's /Count says {1} but the tree holds {2} pages; corrected to {2}",
                    static_cast<long>(wrong.pages)),
                {wrong.hasCount ? countText(wrong.count) : std::string(translated("nothing")),
                 std::to_string(wrong.pages)}));
    }
    const size_t innerWrong =
        wrongCounts.size() - (std::any_of(wrongCounts.begin(), wrongCounts.end(),
                                          [root](const WrongCount& w) { return w.dict == root; })
                                  ? 1
                                  : 0);
    for (const WrongCount& wrong : wrongCounts)
        muPdfRelease(mCtx, [&] { pdf_drop_obj(mCtx, wrong.dict); });
    if (innerWrong > 0)
        mNotices.push_back(formatted(translatedPlural("{1} inner /Pages node had a wrong /Count; corrected",
                                                      "{1} inner /Pages nodes had a wrong /Count; corrected",
                                                      static_cast<long>(innerWrong)),
                                     {std::to_string(innerWrong)}));
    if (!mDamagedPages.empty())
        mNotices.push_back(formatted(
            translatedPlural("{1} entry of the page tree is not a usable page; using it raises an error",
                             "{1} entries of the page tree are not usable pages; using one raises an error",
                             static_cast<long>(mDamagedPages.size())),
            {std::to_string(mDamagedPages.size())}));

    // The page map makes MuPDF's own look-ups (rendering) a table look-up. MuPDF 1.21 refuses to build
    // it when the tree holds anything but page and /Pages dictionaries; it is then left out. MuPDF
    // builds it by recursion, checking each node against all the nodes above it: a tree tens of
    // thousands of levels deep takes time that grows with the square of its depth and then overflows
    // the stack. Real trees are a few levels deep; a deeper one is walked by the host alone, and its
    // pages are not drawn, as MuPDF's look-ups would take as long.
    if (mTreeDepth > maxMuPdfTreeDepth)
        mNotices.push_back(
            formatted(translated("the page tree is {1} levels deep; its pages are read and cropped, "
                                 "but not drawn (deeper than {2} levels)"),
                      {std::to_string(mTreeDepth), std::to_string(maxMuPdfTreeDepth)}));
    else if (mDamagedPages.empty())
        mPageTreeLoaded = muPdfTry(mCtx, [&] { pdf_load_page_tree(mCtx, mDoc); });
}

std::string PdfDocument::findPageTree(pdf_obj*& rootRef, pdf_obj*& root) {
    rootRef = nullptr;
    root = nullptr;
    enum { noCatalogue, catalogueNotDictionary, noPages, found } state = noCatalogue;
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* catalogue = pdf_dict_get(mCtx, pdf_trailer(mCtx, mDoc), PDF_NAME(Root));
            if (!catalogue)
                return;
            state = catalogueNotDictionary;
            if (!pdf_is_dict(mCtx, pdf_resolve_indirect_chain(mCtx, catalogue)))
                return;
            state = noPages;
            rootRef = pdf_dict_get(mCtx, catalogue, PDF_NAME(Pages));
            root = pdf_resolve_indirect_chain(mCtx, rootRef);
            if (!pdf_is_dict(mCtx, root)) {
                root = nullptr;
                return;
            }
            state = found;
        }))
        failMuPdf(HostError::badDocument, mPath + ": cannot read the page tree");
    switch (state) {
    case noCatalogue:
        return "the file has no catalogue (no /Root in its trailer)";
    case catalogueNotDictionary:
        return "the file's catalogue (/Root) is missing or not a dictionary";
    case noPages:
        return "the file's catalogue has no page tree (its /Pages is missing or not a dictionary)";
    case found:
        break;
    }
    return std::string();
}

bool PdfDocument::repairCrossReference() {
    return muPdfTry(mCtx, [&] {
        // The steps MuPDF itself takes when it repairs a file on opening.
        if (mDoc->xref_index)
            std::memset(mDoc->xref_index, 0, sizeof(int) * static_cast<size_t>(mDoc->max_xref_len));
        pdf_repair_xref(mCtx, mDoc);
        pdf_repair_obj_stms(mCtx, mDoc);
        pdf_repair_trailer(mCtx, mDoc);
        // Objects read during the repair were not decrypted.
        if (mDoc->crypt)
            pdf_clear_xref(mCtx, mDoc);
    });
}

void PdfDocument::readSignatures() {
    // Taken as repaired when MuPDF cannot say: a full rewrite is then the save, which is always sound.
    if (!muPdfTry(mCtx, [&] { mSecurity.repaired = pdf_was_repaired(mCtx, mDoc); }))
        mSecurity.repaired = true;
    // A certification: /Perms /DocMDP in the catalog, a signature whose /Reference names the DocMDP
    // transform with its change level /P (2 when absent).
    int certification = 0;
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* signature = pdf_dict_getp(mCtx, pdf_trailer(mCtx, mDoc), "Root/Perms/DocMDP");
            pdf_obj* references = pdf_dict_get(mCtx, signature, PDF_NAME(Reference));
            const int count = pdf_array_len(mCtx, references);
            for (int i = 0; i < count && certification == 0; ++i) {
                pdf_obj* reference = pdf_array_get(mCtx, references, i);
                if (!pdf_name_eq(mCtx, pdf_dict_get(mCtx, reference, PDF_NAME(TransformMethod)),
                                 PDF_NAME(DocMDP)))
                    continue;
                pdf_obj* level = pdf_dict_getp(mCtx, reference, "TransformParams/P");
                certification = pdf_is_int(mCtx, level) ? pdf_to_int(mCtx, level) : 2;
            }
            if (certification == 0 && pdf_is_dict(mCtx, signature))
                certification = 2;
        }))
        certification = 0;
    mSecurity.certification = certification;

    // Signed signature fields: the field tree under /AcroForm /Fields, /FT inherited from the parent.
    struct Field {
        pdf_obj* dict;
        bool signatureType;
    };
    std::vector<Field> fields;
    ObjectsReached reached;
    auto addKids = [&](pdf_obj* array, bool signatureType) {
        int count = 0;
        if (!muPdfTry(mCtx, [&] { count = pdf_array_len(mCtx, array); }))
            count = 0;
        for (int i = 0; i < count; ++i) {
            pdf_obj* kid = nullptr;
            int number = 0;
            if (!muPdfTry(mCtx,
                          [&] {
                              pdf_obj* ref = pdf_array_get(mCtx, array, i);
                              number = pdf_is_indirect(mCtx, ref) ? pdf_to_num(mCtx, ref) : 0;
                              kid = pdf_resolve_indirect_chain(mCtx, ref);
                              if (!pdf_is_dict(mCtx, kid))
                                  kid = nullptr;
                          }) ||
                !kid || !reached.firstTime(number))
                continue;
            fields.push_back(Field{kid, signatureType});
        }
    };
    pdf_obj* top = nullptr;
    if (!muPdfTry(mCtx, [&] { top = pdf_dict_getp(mCtx, pdf_trailer(mCtx, mDoc), "Root/AcroForm/Fields"); }))
        top = nullptr; // no field can be read: none is counted as signed
    addKids(top, false);
    while (!fields.empty()) {
        const Field field = fields.back();
        fields.pop_back();
        bool signatureType = field.signatureType;
        bool signed_ = false;
        pdf_obj* kids = nullptr;
        if (!muPdfTry(mCtx, [&] {
                pdf_obj* type = pdf_dict_get(mCtx, field.dict, PDF_NAME(FT));
                if (type)
                    signatureType = pdf_name_eq(mCtx, type, PDF_NAME(Sig));
                signed_ = signatureType && pdf_is_dict(mCtx, pdf_dict_get(mCtx, field.dict, PDF_NAME(V)));
                kids = pdf_dict_get(mCtx, field.dict, PDF_NAME(Kids));
            }))
            continue; // a field that cannot be read is neither counted nor followed
        if (signed_)
            ++mSecurity.signatures;
        addKids(kids, signatureType);
    }
}

void PdfDocument::failMuPdf(HostError code, const std::string& what) const {
    throw HostException(code, what + ": " + muPdfReason(mCtx));
}

void PdfDocument::SavedFileCheck::fail(const std::string& what) const {
    throw HostException(HostError::fileWrite,
                        target + ": read back, the file as written " + what + "; it was not kept");
}

void PdfDocument::SavedFileCheck::failMuPdf(const std::string& what) const {
    fail(what + " (" + muPdfReason(ctx) + ")");
}

pdf_obj* PdfDocument::name(const char* key) {
    if (!key || !*key)
        throw HostException(HostError::badParameter, mPath + ": an empty key");
    const auto found = mNames.find(key);
    if (found != mNames.end())
        return found->second;
    pdf_obj* made = nullptr;
    if (!muPdfTry(mCtx, [&] { made = pdf_new_name(mCtx, key); }))
        failMuPdf(HostError::general, mPath + ": cannot make the name /" + key);
    mNames.emplace(key, made);
    return made;
}

CosObj PdfDocument::handOut(pdf_obj* obj) {
    bool isNull = true;
    if (!muPdfTry(mCtx, [&] { isNull = !obj || pdf_is_null(mCtx, pdf_resolve_indirect_chain(mCtx, obj)); }))
        failMuPdf(HostError::general, mPath + ": cannot read an object");
    if (isNull)
        return CosObj{nullptr, 0};
    if (mKept.insert(obj).second)
        muPdfRelease(mCtx, [&] { pdf_keep_obj(mCtx, obj); });
    return CosObj{static_cast<DocumentBackend*>(this), reinterpret_cast<uintptr_t>(obj)};
}

pdf_obj* PdfDocument::objectOf(CosObj obj) const {
    if (!obj.store && !obj.id)
        return nullptr;
    if (obj.store == static_cast<const DocumentBackend*>(this)) {
        if ((obj.id & pageTag) != 0) {
            const uintptr_t index = obj.id & ~pageTag;
            if (index < mPages.size() && mPages[index])
                return mPages[index];
        } else {
            pdf_obj* found = reinterpret_cast<pdf_obj*>(obj.id);
            if (mKept.count(found))
                return found;
        }
    }
    throw HostException(HostError::badParameter, mPath + ": not an object of this document");
}

pdf_obj* PdfDocument::dictionaryOf(CosObj obj, const char* operation) {
    pdf_obj* ref = objectOf(obj);
    pdf_obj* dict = nullptr;
    // A stream's indirect reference resolves to the stream's dictionary.
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* resolved = pdf_resolve_indirect_chain(mCtx, ref);
            if (pdf_is_dict(mCtx, resolved))
                dict = resolved;
        }))
        failMuPdf(HostError::general, mPath + ": cannot read an object");
    if (!dict)
        throw HostException(HostError::badParameter,
                            mPath + ": " + operation + " needs a dictionary or a stream");
    return dict;
}

pdf_obj* PdfDocument::pageDictionary(int index) {
    const int count = pageCount();
    if (index < 0 || index >= count)
        throw HostException(HostError::pageOutOfRange, mPath + ": no page index " + std::to_string(index) +
                                                           " in a document of " + std::to_string(count) +
                                                           " pages");
    const auto damage = mDamagedPages.find(index);
    if (damage != mDamagedPages.end())
        throw HostException(HostError::damagedPage, mPath + ": " + pageName(index) + ": " + damage->second);
    return mPages[static_cast<size_t>(index)];
}

int PdfDocument::pageCount() {
    return static_cast<int>(mPages.size());
}

void PdfDocument::loadPage(int index) {
    pageDictionary(index);
}

CosObj PdfDocument::pageObject(int index) {
    // A page's dictionary is kept for the document's life already; its object names the page
    // instead of joining the handed-out objects, which costs nothing per page.
    pageDictionary(index);
    return CosObj{static_cast<DocumentBackend*>(this), pageTag | static_cast<uintptr_t>(index)};
}

CosType PdfDocument::objectType(CosObj obj) {
    pdf_obj* ref = objectOf(obj);
    if (!ref)
        return CosNull;
    CosType type = CosNull;
    if (!muPdfTry(mCtx, [&] {
            // Only an indirect reference can be a stream: pdf_is_stream looks the object number up.
            if (pdf_is_indirect(mCtx, ref) && pdf_is_stream(mCtx, ref)) {
                type = CosStream;
                return;
            }
            pdf_obj* value = pdf_resolve_indirect_chain(mCtx, ref);
            if (pdf_is_bool(mCtx, value))
                type = CosBoolean;
            else if (pdf_is_int(mCtx, value))
                type = CosInteger;
            else if (pdf_is_real(mCtx, value))
                type = CosFixed;
            else if (pdf_is_name(mCtx, value))
                type = CosName;
            else if (pdf_is_string(mCtx, value))
                type = CosString;
            else if (pdf_is_array(mCtx, value))
                type = CosArray;
            else if (pdf_is_dict(mCtx, value))
                type = CosDict;
        }))
        failMuPdf(HostError::general, mPath + ": cannot read an object");
    return type;
}

bool PdfDocument::dictKnown(CosObj dict, const char* key) {
    // The same answer as dictGet's, without handing out (and keeping) the value just to look at it.
    pdf_obj* node = dictionaryOf(dict, "dictKnown");
    pdf_obj* keyName = name(key);
    bool known = false;
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* value = pdf_dict_get(mCtx, node, keyName);
            known = value && !pdf_is_null(mCtx, pdf_resolve_indirect_chain(mCtx, value));
        }))
        failMuPdf(HostError::general, mPath + ": cannot read /" + key);
    return known;
}

CosObj PdfDocument::dictGet(CosObj dict, const char* key) {
    pdf_obj* node = dictionaryOf(dict, "dictGet");
    pdf_obj* keyName = name(key);
    pdf_obj* value = nullptr;
    // pdf_dict_get reads the dictionary's own entries only; it never follows /Parent.
    if (!muPdfTry(mCtx, [&] { value = pdf_dict_get(mCtx, node, keyName); }))
        failMuPdf(HostError::general, mPath + ": cannot read /" + key);
    return handOut(value);
}

BoxEntry PdfDocument::findBox(int index, const char* boxName) {
    pdf_obj* page = pageDictionary(index);
    pdf_obj* key = name(boxName);

    BoxEntry box;
    double numbers[4] = {0, 0, 0, 0};
    // What is wrong with a malformed entry; `length` for wrongLength, `element` (from 1) for notANumber.
    enum class Problem { none, notAnArray, wrongLength, notANumber } problem = Problem::none;
    int length = 0;
    int element = 0;
    if (!muPdfTry(mCtx, [&] {
            bool own = false;
            pdf_obj* entry = nearestEntry(mCtx, page, key, own);
            if (!entry)
                return;
            box.source = own ? BoxEntry::Source::own : BoxEntry::Source::inherited;
            if (!pdf_is_array(mCtx, entry)) {
                problem = Problem::notAnArray;
                return;
            }
            length = pdf_array_len(mCtx, entry);
            if (length != 4) {
                problem = Problem::wrongLength;
                return;
            }
            for (int i = 0; i < 4; ++i) {
                pdf_obj* value = pdf_resolve_indirect_chain(mCtx, pdf_array_get(mCtx, entry, i));
                if (!pdf_is_number(mCtx, value)) {
                    problem = Problem::notANumber;
                    element = i + 1;
                    return;
                }
                numbers[i] = pdf_to_real(mCtx, value);
            }
        }))
        failMuPdf(HostError::damagedPage, mPath + ": " + pageName(index) + ": cannot read /" + boxName);
    box.malformed = problem != Problem::none;
    switch (problem) {
    case Problem::none:
        break;
    case Problem::notAnArray:
        box.problem = "not an array";
        break;
    case Problem::wrongLength:
        box.problem = std::to_string(length) + " elements, not 4";
        break;
    case Problem::notANumber:
        box.problem = "element " + std::to_string(element) + " is not a number";
        break;
    }
    if (box.source != BoxEntry::Source::missing && !box.malformed) {
        box.x0 = numbers[0];
        box.y0 = numbers[1];
        box.x1 = numbers[2];
        box.y1 = numbers[3];
    }
    return box;
}

void PdfDocument::setBox(int index, const char* boxName, const ASFixedRect& rect) {
    pdf_obj* page = pageDictionary(index);
    if (!mSecurity.changesAllowed)
        throw HostException(
            HostError::permissionDenied,
            mPath + ": " + pageName(index) + ": cannot write /" + boxName +
                ": the document's permissions do not allow changes without the owner password");
    pdf_obj* key = name(boxName);

    // [left bottom right top]; a whole number of points is written as an integer, anything else as
    // the shortest decimal that reads back as the same fixed value (see realFor).
    const ASFixed values[4] = {rect.left, rect.bottom, rect.right, rect.top};

    // A page whose own entry holds these four values already (as the host reads them) is left as it
    // is: setting a box to what it is changes nothing, so a second crop appends no revision.
    bool same = false;
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* current = pdf_resolve_indirect_chain(mCtx, pdf_dict_get(mCtx, page, key));
            if (!pdf_is_array(mCtx, current) || pdf_array_len(mCtx, current) != 4)
                return;
            for (int k = 0; k < 4; ++k) {
                pdf_obj* number = pdf_resolve_indirect_chain(mCtx, pdf_array_get(mCtx, current, k));
                if (!pdf_is_number(mCtx, number) ||
                    std::llround(static_cast<double>(pdf_to_real(mCtx, number)) * 65536.0) != values[k])
                    return;
            }
            same = true;
        }))
        failMuPdf(HostError::general, mPath + ": " + pageName(index) + ": cannot read /" + boxName);
    if (same)
        return;
    pdf_obj* array = nullptr;
    bool failed = false;
    fz_var(array);
    fz_try(mCtx) {
        array = pdf_new_array(mCtx, mDoc, 4);
        for (ASFixed v : values) {
            if (v % fixedOne == 0)
                pdf_array_push_int(mCtx, array, v / fixedOne);
            else
                pdf_array_push_real(mCtx, array, realFor(v));
        }
        pdf_dict_put(mCtx, page, key, array);
    }
    fz_always(mCtx) {
        pdf_drop_obj(mCtx, array);
    }
    fz_catch(mCtx) {
        failed = true;
    }
    if (failed)
        failMuPdf(HostError::general, mPath + ": " + pageName(index) + ": cannot write /" + boxName);
    mChanges.push_back(BoxChange{index, key, rect});
    mChangedPages.insert(index);
}

bool PdfDocument::boxesChanged(int index) {
    return mChangedPages.count(index) != 0;
}

int PdfDocument::pageRotation(int index) {
    pdf_obj* page = pageDictionary(index);
    int rotate = 0;
    // Up /Parent as findBox goes, with the same bound, instead of MuPDF's inheritable look-up, which
    // gives up with an error on a deep tree.
    if (!muPdfTry(mCtx, [&] {
            bool own = false;
            pdf_obj* value = nearestEntry(mCtx, page, PDF_NAME(Rotate), own);
            rotate = pdf_is_number(mCtx, value) ? pdf_to_int(mCtx, value) : 0;
        }))
        failMuPdf(HostError::damagedPage, mPath + ": " + pageName(index) + ": cannot read /Rotate");
    return rotate;
}

void PdfDocument::renderPage(int index, const Affine& toDevice, ViewSurface& surface, const AVDevRect& clip) {
    pdf_obj* pageObject = pageDictionary(index); // raises for a page out of range or damaged
    if (mTreeDepth > maxMuPdfTreeDepth)
        return; // MuPDF's look-up of the page would take time that grows with the square of the depth
    // MuPDF runs a page through its own page transform (crop box, /Rotate, y flip) and then the matrix
    // given; undoing its transform first leaves exactly the view's own.
    const fz_matrix view = {static_cast<float>(toDevice.a), static_cast<float>(toDevice.b),
                            static_cast<float>(toDevice.c), static_cast<float>(toDevice.d),
                            static_cast<float>(toDevice.e), static_cast<float>(toDevice.f)};
    const fz_irect bounds = {clip.left, clip.top, clip.right, clip.bottom};
    surface.beginDirectAccess();
    pdf_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    pdf_obj* loadedObject = nullptr;
    pdf_obj* reference = nullptr;
    fz_var(page);
    fz_var(pixmap);
    fz_var(device);
    fz_var(loadedObject);
    fz_var(reference);
    fz_try(mCtx) {
        // The host's page list is its own walk of the page tree and holds each page's dictionary; MuPDF
        // loads a page by its own page number, which it finds from the dictionary's object number.
        reference = pdf_new_indirect(mCtx, mDoc, pdf_obj_parent_num(mCtx, pageObject), 0);
        page = pdf_load_page(mCtx, mDoc, pdf_lookup_page_number(mCtx, mDoc, reference));
        loadedObject = page->obj;
        fz_rect mediaBox;
        fz_matrix pageTransform;
        pdf_page_transform(mCtx, page, &mediaBox, &pageTransform);
        const fz_matrix ctm = fz_concat(fz_invert_matrix(pageTransform), view);
        pixmap = fz_new_pixmap_with_data(mCtx, fz_device_bgr(mCtx), surface.width(), surface.height(),
                                         nullptr, 1, surface.stride(), surface.pixels());
        device = fz_new_draw_device_with_bbox(mCtx, fz_identity, pixmap, &bounds);
        pdf_run_page(mCtx, page, device, ctm, nullptr);
        fz_close_device(mCtx, device);
    }
    fz_always(mCtx) {
        fz_drop_device(mCtx, device);
        fz_drop_pixmap(mCtx, pixmap);
        fz_drop_page(mCtx, reinterpret_cast<fz_page*>(page));
        pdf_drop_obj(mCtx, reference);
        // pdf_load_page keeps the page object it looked up, and with the page map loaded MuPDF 1.21's
        // look-up handed out a reference of its own already: give that one back.
        if (loadedObject != nullptr && mPageTreeLoaded)
            pdf_drop_obj(mCtx, loadedObject);
    }
    fz_catch(mCtx) {
        // Whatever was drawn before the error stays; the rest of the page stays white.
    }
    surface.endDirectAccess();
}

int64_t PdfDocument::write(fz_output* out, SaveMode mode, const std::string& target) {
    const bool incremental = mode == SaveMode::incremental;
    if (incremental) {
        // MuPDF cannot append to a file it had to repair (its object offsets no longer match the
        // bytes), to one whose cross-reference mixes tables and streams, nor after some edits such as
        // redactions.
        bool possible = false;
        bool repaired = false;
        if (!muPdfTry(mCtx, [&] {
                possible = pdf_can_be_saved_incrementally(mCtx, mDoc);
                repaired = pdf_was_repaired(mCtx, mDoc);
            }))
            failMuPdf(HostError::fileWrite, target);
        if (!possible)
            throw HostException(
                HostError::fileWrite,
                target + ": " +
                    (repaired ? std::string("MuPDF repaired ") + mPath + " when opening it"
                              : std::string("MuPDF cannot append an update to ") + mPath) +
                    ", so it cannot be saved incrementally; save with a full rewrite instead");
    } else {
        restoreEncryptionDictionary(target);
        dropMalformedIdentifier();
    }

    pdf_write_options options = pdf_default_write_options;
    options.do_incremental = incremental ? 1 : 0;
    options.do_garbage = 0;
    // With do_incremental, pdf_write_document itself writes the original file's bytes first (from
    // the stream the document was opened on) and appends one update holding every change since
    // opening. Writing also moves doc->startxref to the written file's last xref, as if the document
    // now were that file, which would make the /Prev of a later incremental save point into bytes
    // that are not there. The document still reads the original file, so startxref is put back.
    const int64_t originalStartXref = mDoc->startxref;
    int64_t writtenStartXref = -1;
    bool failed = false;
    fz_try(mCtx) {
        pdf_write_document(mCtx, mDoc, out, &options);
        fz_close_output(mCtx, out);
    }
    fz_always(mCtx) {
        writtenStartXref = mDoc->startxref;
        mDoc->startxref = originalStartXref;
    }
    fz_catch(mCtx) {
        failed = true;
    }
    if (failed)
        failMuPdf(HostError::fileWrite, target);
    return incremental && writtenStartXref != originalStartXref ? writtenStartXref : -1;
}

bool PdfDocument::entryInFile(int number, XrefEntry& entry) {
    int type = 0;
    int64_t offset = 0;
    int generation = 0;
    if (!muPdfTry(mCtx, [&] {
            const pdf_xref_entry* found = pdf_get_xref_entry(mCtx, mDoc, number);
            type = found ? found->type : 0;
            offset = found ? found->ofs : 0;
            generation = found ? found->gen : 0;
        }))
        return false;
    if (offset < 0 || generation < 0 || generation > 65535)
        return false;
    switch (type) {
    case 'n':
        entry = XrefEntry{1, offset, generation};
        return true;
    case 'o': // in object stream `offset`, at index `generation`
        entry = XrefEntry{2, offset, generation};
        return true;
    case 'f':
        entry = XrefEntry{0, 0, generation};
        return true;
    case 0: // listed by no section: free
        entry = XrefEntry{0, 0, 65535};
        return true;
    default:
        return false;
    }
}

std::string PdfDocument::joinUpdateXref(const std::string& section) {
    if (section.compare(0, 5, "xref\n") != 0)
        return joinUpdateXrefStream(section);
    return joinXrefSubsections(section, [this](int number) {
        // Where the file already has the object: the entry the original's sections give it.
        XrefEntry entry;
        char text[32] = "";
        if (!entryInFile(number, entry) || entry.type == 2 || entry.field2 > 9999999999LL)
            return std::string(); // an object inside an object stream cannot be listed in a table
        std::snprintf(text, sizeof text, "%010lld %05d %c \n", static_cast<long long>(entry.field2),
                      entry.field3, entry.type == 1 ? 'n' : 'f');
        return std::string(text);
    });
}

std::string PdfDocument::joinUpdateXrefStream(const std::string& section) {
    // The update's cross-reference stream as MuPDF writes it: "N G obj", its dictionary, the entries
    // unfiltered, "endstream", "endobj", then startxref. Anything else is left as it is.
    pdf_obj* dict = nullptr;
    pdf_obj* joined = nullptr;
    fz_stream* stream = nullptr;
    fz_buffer* printed = nullptr;
    fz_output* out = nullptr;
    int number = 0;
    int generation = 0;
    int64_t dataStart = 0;
    std::vector<int> widths;
    std::vector<std::pair<int, int>> ranges; // first object, count
    int64_t length = -1;
    bool usable = false;
    if (!muPdfTry(mCtx, [&] {
            stream =
                fz_open_memory(mCtx, reinterpret_cast<const unsigned char*>(section.data()), section.size());
            dict = pdf_parse_ind_obj(mCtx, mDoc, stream, &number, &generation, &dataStart, nullptr);
            if (!pdf_name_eq(mCtx, pdf_dict_get(mCtx, dict, PDF_NAME(Type)), PDF_NAME(XRef)) ||
                pdf_dict_get(mCtx, dict, PDF_NAME(Filter)) || pdf_dict_get(mCtx, dict, PDF_NAME(DecodeParms)))
                return;
            pdf_obj* w = pdf_dict_get(mCtx, dict, PDF_NAME(W));
            pdf_obj* index = pdf_dict_get(mCtx, dict, PDF_NAME(Index));
            pdf_obj* lengthObj = pdf_dict_get(mCtx, dict, PDF_NAME(Length));
            if (pdf_array_len(mCtx, w) != 3 || !pdf_is_int(mCtx, lengthObj) ||
                pdf_array_len(mCtx, index) % 2 != 0)
                return;
            for (int i = 0; i < 3; ++i) {
                const int width = pdf_to_int(mCtx, pdf_array_get(mCtx, w, i));
                if (width < 0 || width > 8)
                    return;
                widths.push_back(width);
            }
            for (int i = 0; i + 1 < pdf_array_len(mCtx, index); i += 2)
                ranges.emplace_back(pdf_to_int(mCtx, pdf_array_get(mCtx, index, i)),
                                    pdf_to_int(mCtx, pdf_array_get(mCtx, index, i + 1)));
            length = pdf_to_int64(mCtx, lengthObj);
            usable = true;
        }))
        usable = false;
    auto release = [&] {
        muPdfRelease(mCtx, [&] {
            fz_drop_output(mCtx, out);
            fz_drop_buffer(mCtx, printed);
            pdf_drop_obj(mCtx, joined);
            pdf_drop_obj(mCtx, dict);
            fz_drop_stream(mCtx, stream);
        });
    };
    const size_t entrySize = usable ? static_cast<size_t>(widths[0] + widths[1] + widths[2]) : 0;
    if (!usable || ranges.size() < 2 || dataStart <= 0 || length < 0 || entrySize == 0 ||
        static_cast<uint64_t>(dataStart) + static_cast<uint64_t>(length) > section.size()) {
        release();
        return section;
    }
    const std::string data = section.substr(static_cast<size_t>(dataStart), static_cast<size_t>(length));
    const size_t objectEnd = section.find("endobj", static_cast<size_t>(dataStart + length));
    if (objectEnd == std::string::npos ||
        section.compare(static_cast<size_t>(dataStart + length), 10, "\nendstream") != 0) {
        release();
        return section;
    }
    const std::string rest = section.substr(section.find('\n', objectEnd) + 1);

    // The entries listed, in order of object number.
    std::vector<std::pair<int, XrefEntry>> listed;
    size_t at = 0;
    for (const auto& range : ranges) {
        for (int i = 0; i < range.second; ++i, at += entrySize) {
            if (at + entrySize > data.size() || range.first < 0) {
                release();
                return section;
            }
            int64_t fields[3] = {widths[0] == 0 ? 1 : 0, 0, 0};
            size_t byte = at;
            for (int f = 0; f < 3; ++f)
                for (int k = 0; k < widths[static_cast<size_t>(f)]; ++k)
                    fields[f] = (fields[f] << 8) | static_cast<unsigned char>(data[byte++]);
            listed.emplace_back(range.first + i, XrefEntry{static_cast<int>(fields[0]), fields[1],
                                                           static_cast<int>(fields[2])});
        }
    }
    for (size_t i = 1; i < listed.size(); ++i)
        if (listed[i].first <= listed[i - 1].first) {
            release();
            return section;
        }
    const int first = listed.front().first;
    const int last = listed.back().first;
    std::vector<XrefEntry> entries;
    entries.reserve(static_cast<size_t>(last - first + 1));
    size_t next = 0;
    for (int object = first; object <= last; ++object) {
        XrefEntry entry;
        if (listed[next].first == object)
            entry = listed[next++].second;
        else if (!entryInFile(object, entry)) {
            release();
            return section;
        }
        entries.push_back(entry);
    }
    // Widths wide enough for every entry.
    auto bytesFor = [](int64_t value) {
        int bytes = 1;
        while (bytes < 8 && (value >> (8 * bytes)) != 0)
            ++bytes;
        return bytes;
    };
    int width1 = 1;
    int width2 = 1;
    for (const XrefEntry& entry : entries) {
        width1 = std::max(width1, bytesFor(entry.field2));
        width2 = std::max(width2, bytesFor(entry.field3));
    }
    std::string newData;
    newData.reserve(entries.size() * static_cast<size_t>(1 + width1 + width2));
    for (const XrefEntry& entry : entries) {
        newData += static_cast<char>(entry.type);
        for (int k = width1 - 1; k >= 0; --k)
            newData += static_cast<char>((entry.field2 >> (8 * k)) & 0xff);
        for (int k = width2 - 1; k >= 0; --k)
            newData += static_cast<char>((entry.field3 >> (8 * k)) & 0xff);
    }

    // The same dictionary with the one subsection's /Index, the widths and the length.
    unsigned char* text = nullptr;
    size_t textLength = 0;
    if (!muPdfTry(mCtx, [&] {
            joined = pdf_copy_dict(mCtx, dict);
            pdf_obj* index = pdf_dict_put_array(mCtx, joined, PDF_NAME(Index), 2);
            pdf_array_push_int(mCtx, index, first);
            pdf_array_push_int(mCtx, index, last - first + 1);
            pdf_obj* w = pdf_dict_put_array(mCtx, joined, PDF_NAME(W), 3);
            pdf_array_push_int(mCtx, w, 1);
            pdf_array_push_int(mCtx, w, width1);
            pdf_array_push_int(mCtx, w, width2);
            pdf_dict_put_int(mCtx, joined, PDF_NAME(Length), static_cast<int64_t>(newData.size()));
            printed = fz_new_buffer(mCtx, 256);
            out = fz_new_output_with_buffer(mCtx, printed);
            pdf_print_obj(mCtx, out, joined, 1, 0);
            fz_close_output(mCtx, out);
            textLength = fz_buffer_storage(mCtx, printed, &text);
        })) {
        release();
        return section;
    }
    std::string result = std::to_string(number) + " " + std::to_string(generation) + " obj\n";
    result.append(reinterpret_cast<const char*>(text), textLength);
    release();
    result += "\nstream\n";
    result += newData;
    result += "\nendstream\nendobj\n";
    result += rest;
    return result;
}

void PdfDocument::restoreEncryptionDictionary(const std::string& target) {
    // MuPDF decrypts the strings of every object it loads from an encrypted file, except the
    // encryption dictionary, which it reads before it knows the key. A repair throws every loaded
    // object away, and the dictionary is then loaded again like any other: its /O, /U, /OE and /UE
    // come back "decrypted", that is garbled, and a full rewrite that keeps the encryption would write
    // them so, and the file would open with no password at all. The dictionary is read again from
    // the file's bytes without decryption and put in place before the whole file is written.
    pdf_obj* raw = nullptr;
    fz_var(raw);
    bool failed = false;
    fz_try(mCtx) {
        pdf_obj* entry = pdf_dict_get(mCtx, pdf_trailer(mCtx, mDoc), PDF_NAME(Encrypt));
        if (mDoc->crypt && pdf_is_indirect(mCtx, entry)) {
            const int number = pdf_to_num(mCtx, entry);
            raw = pdf_load_unencrypted_object(mCtx, mDoc, number);
            if (pdf_is_dict(mCtx, raw))
                pdf_update_object(mCtx, mDoc, number, raw);
        }
    }
    fz_always(mCtx) {
        pdf_drop_obj(mCtx, raw);
    }
    fz_catch(mCtx) {
        failed = true;
    }
    if (failed)
        failMuPdf(HostError::fileWrite, target + ": cannot read the file's encryption dictionary again");
}

void PdfDocument::dropMalformedIdentifier() {
    // A repaired file may carry a trailer /ID that is not two strings (a damaged one read as it
    // stands). MuPDF writes it on as it is, and other readers then stumble over the whole file. The
    // /ID only names the file; an unencrypted file does without one. An encrypted file's key may
    // depend on it, so there it stays as it is.
    if (!muPdfTry(mCtx, [&] {
            pdf_obj* trailer = pdf_trailer(mCtx, mDoc);
            pdf_obj* id = pdf_dict_get(mCtx, trailer, PDF_NAME(ID));
            if (!id || mDoc->crypt)
                return;
            const bool twoStrings = pdf_is_array(mCtx, id) && pdf_array_len(mCtx, id) == 2 &&
                                    pdf_is_string(mCtx, pdf_array_get(mCtx, id, 0)) &&
                                    pdf_is_string(mCtx, pdf_array_get(mCtx, id, 1));
            if (!twoStrings)
                pdf_dict_del(mCtx, trailer, PDF_NAME(ID));
        }))
        failMuPdf(HostError::fileWrite, mPath + ": cannot check the file identifier");
}

DocumentSecurity PdfDocument::security() {
    int repaired = 0;
    int appendable = 0;
    if (muPdfTry(mCtx, [&] {
            repaired = pdf_was_repaired(mCtx, mDoc);
            appendable = pdf_can_be_saved_incrementally(mCtx, mDoc);
        })) {
        mSecurity.repaired = repaired != 0;
        mSecurity.appendable = appendable != 0;
    }
    return mSecurity;
}

void PdfDocument::save(const std::string& path, SaveMode mode) {
    ReplacingFile file(path);
    fz_output* out = nullptr;
    // Opened for appending, MuPDF writes into the temporary as it is, owner-only, instead of removing
    // it and making a new one with the umask's permissions; it is empty, so nothing comes before.
    if (!muPdfTry(mCtx, [&] { out = fz_new_output_with_path(mCtx, file.path().c_str(), 1); }))
        failMuPdf(HostError::fileWrite, path); // the ReplacingFile removes the temporary
    int64_t updateXref = -1;
    try {
        updateXref = write(out, mode, path);
    } catch (...) {
        muPdfRelease(mCtx, [&] { fz_drop_output(mCtx, out); });
        throw;
    }
    muPdfRelease(mCtx, [&] { fz_drop_output(mCtx, out); });
    if (updateXref >= 0)
        joinUpdateXrefInFile(file.path(), updateXref, path);
    // Nothing replaces the target unless it reads back as written.
    checkSavedFile(file.path(), path);
    file.commit();
}

void PdfDocument::joinUpdateXrefInFile(const std::string& path, int64_t updateXref,
                                       const std::string& target) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        throw HostException(HostError::fileWrite,
                            target + ": cannot reopen the written file: " + std::strerror(errno));
    struct Close {
        std::FILE* file;
        ~Close() { std::fclose(file); }
    } close{file};
    std::string section;
    char chunk[65536];
    if (fseeko(file, static_cast<off_t>(updateXref), SEEK_SET) != 0)
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + std::strerror(errno));
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        section.append(chunk, n);
    if (std::ferror(file))
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + std::strerror(errno));
    const std::string joined = joinUpdateXref(section);
    if (joined == section)
        return;
    // The joined section is longer: it is written over the old one from the same place, so the
    // startxref at the end, which points at its start, stays right.
    if (fseeko(file, static_cast<off_t>(updateXref), SEEK_SET) != 0 ||
        std::fwrite(joined.data(), 1, joined.size(), file) != joined.size() || std::fflush(file) != 0)
        throw HostException(
            HostError::fileWrite,
            target + ": cannot write the written file's cross-reference again: " + std::strerror(errno));
}

void PdfDocument::checkSavedFile(const std::string& path, const std::string& target) {
    fz_stream* stream = nullptr;
    if (!muPdfTry(mCtx, [&] { stream = fz_open_file(mCtx, path.c_str()); }))
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + muPdfReason(mCtx));
    checkSavedStream(stream, target);
}

void PdfDocument::checkSavedStream(fz_stream* stream, const std::string& target) {
    // The saved file is a document of its own in this document's context, which shares nothing with
    // this document but the context's caches.
    fz_context* ctx = mCtx;
    pdf_document* doc = nullptr;
    struct Release {
        fz_context* ctx;
        pdf_document*& doc;
        ~Release() {
            muPdfRelease(ctx, [&] { pdf_drop_document(ctx, doc); });
        }
    } release{ctx, doc};
    const SavedFileCheck check{ctx, target};

    const bool opened = muPdfTry(ctx, [&] { doc = pdf_open_document_with_stream(ctx, stream); });
    muPdfRelease(ctx, [&] { fz_drop_stream(ctx, stream); }); // the document keeps its own reference
    if (!opened)
        check.failMuPdf("cannot be opened");

    // The same password opens it, with the same rights.
    bool needsPassword = false;
    bool encrypted = false;
    int granted = 0;
    if (!muPdfTry(ctx, [&] {
            needsPassword = pdf_needs_password(ctx, doc);
            encrypted = doc->crypt != nullptr;
            if (encrypted && !mPassword.empty())
                granted = pdf_authenticate_password(ctx, doc, mPassword.c_str());
        }))
        check.failMuPdf("has an encryption that cannot be read");
    if (encrypted != mSecurity.encrypted)
        check.fail(encrypted ? "is encrypted, and " + mPath + " is not" : "is no longer encrypted");
    if (needsPassword && mPassword.empty())
        check.fail("needs a password, and " + mPath + " opened without one");
    if (encrypted && !mPassword.empty() &&
        (granted == 0 || (mSecurity.ownerAuthenticated && (granted & 4) == 0)))
        check.fail("does not open with the password that opened " + mPath);

    int pages = 0;
    if (!muPdfTry(ctx, [&] { pages = pdf_count_pages(ctx, doc); }))
        check.failMuPdf("has no readable page count");
    if (pages != pageCount())
        check.fail("holds " + std::to_string(pages) + " pages instead of " + std::to_string(pageCount()));

    checkSavedBoxes(check, doc);

    // A file the writer got wrong may open only because MuPDF rebuilt its cross-reference on the way.
    int repaired = 0;
    if (!muPdfTry(ctx, [&] { repaired = pdf_was_repaired(ctx, doc); }))
        check.failMuPdf("cannot tell whether it opened only after a repair");
    if (repaired)
        check.fail("opens only after a repair of its cross-reference");
}

void PdfDocument::checkSavedBoxes(const SavedFileCheck& check, pdf_document* doc) {
    fz_context* ctx = check.ctx;
    // The last value set for each box of each changed page, in page order.
    std::vector<size_t> order(mChanges.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const BoxChange& x = mChanges[a];
        const BoxChange& y = mChanges[b];
        return x.index != y.index ? x.index < y.index : std::less<pdf_obj*>()(x.key, y.key);
    });

    // The page being checked; a page found by its object number is held and given back here.
    pdf_obj* page = nullptr;
    int pageIndex = -1;
    bool held = false;
    long pagesChecked = 0;
    auto release = [&] {
        if (held)
            muPdfRelease(ctx, [&] { pdf_drop_obj(ctx, page); });
        page = nullptr;
        held = false;
    };
    try {
        for (size_t i = 0; i < order.size(); ++i) {
            const BoxChange& change = mChanges[order[i]];
            if (i + 1 < order.size() && mChanges[order[i + 1]].index == change.index &&
                mChanges[order[i + 1]].key == change.key)
                continue; // a later change of the same box supersedes this one
            if (change.index != pageIndex) {
                release();
                // MuPDF keeps every object it loaded; letting the checked pages go now and then keeps
                // the check's memory small on a large file.
                if (++pagesChecked % 4096 == 0)
                    muPdfRelease(ctx, [&] { pdf_clear_xref(ctx, doc); });
                pageIndex = change.index;
                // By its object number, which a full rewrite keeps too; a page that is a direct
                // object has none and is found by its place in the tree.
                const int number = mPageNumbers[static_cast<size_t>(pageIndex)];
                pdf_obj* found = nullptr;
                if (!muPdfTry(ctx, [&] {
                        found = number > 0 ? pdf_load_object(ctx, doc, number)
                                           : pdf_lookup_page_obj(ctx, doc, pageIndex);
                    }))
                    check.failMuPdf("cannot read " + pageName(pageIndex));
                page = found;
                held = number > 0;
                if (!page)
                    check.fail("has no " + pageName(pageIndex));
            }
            checkSavedBox(check, page, pageIndex, change);
        }
    } catch (...) {
        release();
        throw;
    }
    release();
}

void PdfDocument::checkSavedBox(const SavedFileCheck& check, pdf_obj* page, int pageIndex,
                                const BoxChange& change) const {
    fz_context* ctx = check.ctx;
    double read[4] = {0, 0, 0, 0};
    bool fourNumbers = false;
    if (!muPdfTry(ctx, [&] {
            pdf_obj* box = pdf_resolve_indirect_chain(ctx, pdf_dict_get(ctx, page, change.key));
            if (!pdf_is_array(ctx, box) || pdf_array_len(ctx, box) != 4)
                return;
            for (int k = 0; k < 4; ++k) {
                pdf_obj* number = pdf_resolve_indirect_chain(ctx, pdf_array_get(ctx, box, k));
                if (!pdf_is_number(ctx, number))
                    return;
                read[k] = pdf_to_real(ctx, number);
            }
            fourNumbers = true;
        }))
        check.failMuPdf("cannot read " + pageName(pageIndex));
    const std::string boxName = std::string("/") + pdf_to_name(mCtx, change.key);
    if (!fourNumbers)
        check.fail("has no four numbers in " + pageName(pageIndex) + "'s " + boxName);
    const double expected[4] = {change.rect.left / 65536.0, change.rect.bottom / 65536.0,
                                change.rect.right / 65536.0, change.rect.top / 65536.0};
    for (int k = 0; k < 4; ++k) {
        // A fraction is written as a decimal that reads back as the same fixed value (within one
        // fixed step of it), or where single precision is coarser than that, as the nearest float;
        // anything further off is another box.
        if (std::fabs(read[k] - expected[k]) > 1.0 / 65536 + std::fabs(expected[k]) * 1.2e-7)
            check.fail("holds " + boxName + " " + numbersText(read) + " on " + pageName(pageIndex) +
                       " instead of " + numbersText(expected));
    }
}

std::string PdfDocument::saveToBytes(SaveMode mode) {
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    MemoryFile file{nullptr, 0};
    if (!muPdfTry(mCtx, [&] {
            buffer = fz_new_buffer(mCtx, 4096);
            file.buffer = buffer;
            out = fz_new_output(mCtx, 0, &file, memoryFileWrite, nullptr, nullptr);
            out->seek = memoryFileSeek;
            out->tell = memoryFileTell;
            out->truncate = memoryFileTruncate;
            out->as_stream = memoryFileRead;
        })) {
        muPdfRelease(mCtx, [&] { fz_drop_buffer(mCtx, buffer); });
        failMuPdf(HostError::fileWrite, mPath + " in memory");
    }
    auto release = [&] {
        muPdfRelease(mCtx, [&] {
            fz_drop_output(mCtx, out);
            fz_drop_buffer(mCtx, buffer);
        });
    };
    int64_t updateXref = -1;
    try {
        updateXref = write(out, mode, mPath + " in memory");
    } catch (...) {
        release();
        throw;
    }
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!muPdfTry(mCtx, [&] { size = fz_buffer_storage(mCtx, buffer, &data); })) {
        const std::string reason = muPdfReason(mCtx);
        release();
        throw HostException(HostError::fileWrite, mPath + " in memory: " + reason);
    }
    std::string bytes(reinterpret_cast<const char*>(data), size);
    release();
    if (updateXref >= 0 && static_cast<uint64_t>(updateXref) < bytes.size())
        bytes.replace(static_cast<size_t>(updateXref), std::string::npos,
                      joinUpdateXref(bytes.substr(static_cast<size_t>(updateXref))));
    checkSavedBytes(bytes, mPath + " in memory");
    return bytes;
}

void PdfDocument::checkSavedBytes(const std::string& bytes, const std::string& target) {
    fz_stream* stream = openBytes(mCtx, bytes);
    if (!stream)
        throw HostException(HostError::fileWrite,
                            target + ": cannot read the written file back: " + muPdfReason(mCtx));
    checkSavedStream(stream, target);
}

} // namespace host
