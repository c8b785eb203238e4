#include <algorithm>

#include "data/firebird/status.h"
#include "platform/text.h"

namespace fb {

namespace {

// Over TCP a segment longer than 64 KiB is cut without an error; half of
// that leaves room for the protocol.
constexpr size_t kSegmentSize = 32 * 1024;

// A text blob (sub-type 1) written as given: no filter, no character set.
constexpr unsigned char kTextBlobParameters[] = {isc_bpb_version1, isc_bpb_source_type, 1, isc_blob_text,
                                                  isc_bpb_target_type, 1, isc_blob_text};

}  // namespace

BlobId WriteTextBlob(Transaction& tx, const std::string& text) {
    if (!tx.active()) throw Error(platform::Latin1("Firebird: blob sem transação ativa"));
    Library& lib = tx.attachment().library();
    detail::Status status(lib.master());
    ISC_QUAD id{};
    detail::Owned<Firebird::IBlob> blob(tx.attachment().handle()->createBlob(
        status.get(), tx.handle(), &id, sizeof kTextBlobParameters, kTextBlobParameters));
    status.check();
    for (size_t at = 0; at < text.size(); at += kSegmentSize) {
        const size_t length = std::min(kSegmentSize, text.size() - at);
        blob->putSegment(status.get(), static_cast<unsigned>(length), text.data() + at);
        if (status.failed()) {
            Error error = status.error();
            blob->cancel(status.get());  // the unfinished blob is dropped
            if (!status.failed()) blob.take();  // a successful cancel released it
            throw error;
        }
    }
    blob->close(status.get());
    status.check();  // a failed close leaves the reference to the owner
    blob.take();     // a successful close released it
    return detail::BlobIdOf(id);
}

std::string ReadTextBlob(Transaction& tx, BlobId id) {
    if (id.empty()) return {};
    if (!tx.active()) throw Error(platform::Latin1("Firebird: blob sem transação ativa"));
    Library& lib = tx.attachment().library();
    detail::Status status(lib.master());
    ISC_QUAD quad = detail::QuadOf(id);
    detail::Owned<Firebird::IBlob> blob(tx.attachment().handle()->openBlob(status.get(), tx.handle(), &quad, 0, nullptr));
    status.check();
    std::string text;
    std::vector<char> segment(kSegmentSize);
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(status.get(), static_cast<unsigned>(segment.size()), segment.data(), &got);
        // RESULT_SEGMENT: the segment did not fit and continues on the next read.
        if (result == Firebird::IStatus::RESULT_OK || result == Firebird::IStatus::RESULT_SEGMENT) {
            text.append(segment.data(), got);
            continue;
        }
        if (result == Firebird::IStatus::RESULT_NO_DATA) break;
        throw status.error();
    }
    blob->close(status.get());
    // Everything was read: a failed close changes nothing, and leaves the
    // reference to the owner.
    if (!status.failed()) blob.take();
    return text;
}

}  // namespace fb
