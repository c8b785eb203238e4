/*
 * Wraps the Firebird client's object interfaces. Parameter blocks built by the library describe
 * how to attach, create or start a transaction, and every call reports through a detail::Status
 * whose check() turns a failure into an exception. An Attachment owns its handle and keeps its SQL
 * dialect for immediate statements. A Transaction needs an attached Attachment and ends through
 * commit or rollback, or, when neither succeeded, a quiet rollback in its destructor. Quiet
 * closing calls serve destructors and moves; throwing ones forget the handle even when the server
 * refuses.
 */
#include <utility>

#include "data/firebird/status.h"
#include "platform/text.h"

namespace fb {

namespace {

// A parameter block (DPB, TPB) built by the client library itself.
class ParameterBlock {
public:
    // builder_ is assigned before the check, but a failure throws from the constructor, so the
    // destructor never runs for that object.
    ParameterBlock(Library& lib, detail::Status& status, unsigned kind) : status_(status) {
        builder_ = lib.master()->getUtilInterface()->getXpbBuilder(status.get(), kind, nullptr, 0);
        status.check();
    }
    ~ParameterBlock() {
        // Skipped when no builder was obtained and once detail::ProvidersShutDown() reports true.
        if (builder_ && !detail::ProvidersShutDown()) builder_->dispose();
    }
    ParameterBlock(const ParameterBlock&) = delete;
    ParameterBlock& operator=(const ParameterBlock&) = delete;

    void tag(unsigned char tag) {
        builder_->insertTag(status_.get(), tag);
        status_.check();
    }
    void integer(unsigned char tag, int value) {
        builder_->insertInt(status_.get(), tag, value);
        status_.check();
    }
    void text(unsigned char tag, const std::string& value) {
        builder_->insertString(status_.get(), tag, value.c_str());
        status_.check();
    }
    // The attach, create and transaction calls read data() and length() only after the last
    // insert, so both describe the finished block.
    const unsigned char* data() {
        const unsigned char* buffer = builder_->getBuffer(status_.get());
        status_.check();
        return buffer;
    }
    unsigned length() {
        const unsigned length = builder_->getBufferLength(status_.get());
        status_.check();
        return length;
    }

private:
    detail::Status& status_;
    Firebird::IXpbBuilder* builder_ = nullptr;
};

// No isc_dpb_lc_ctype: with no character set named, text travels as the
// raw bytes the columns hold.
void AddCredentials(ParameterBlock& dpb, const AttachParams& params) {
    if (!params.user.empty()) dpb.text(isc_dpb_user_name, params.user);
    if (!params.password.empty()) dpb.text(isc_dpb_password, params.password);
    if (!params.role.empty()) dpb.text(isc_dpb_sql_role_name, params.role);
    dpb.integer(isc_dpb_sql_dialect, params.dialect);
    if (params.connectTimeoutSeconds > 0) dpb.integer(isc_dpb_connect_timeout, params.connectTimeoutSeconds);
}

// Ends a handle with its closing call (detach, rollback) and forgets it,
// whatever the call says: after a failed call the reference is released and
// the failure raised. A successful call released the reference itself.
template <class Interface, class ClosingCall>
void EndOrThrow(Interface*& handle, Library* lib, ClosingCall closingCall) {
    if (!handle) return;
    // The handle is cleared before the closing call, so it is forgotten even when the call fails.
    detail::Owned<Interface> owned(std::exchange(handle, nullptr));
    detail::Status status(lib->master());
    closingCall(*owned.get(), status.get());
    // On success the owner lets go without releasing; on failure it releases the reference while
    // unwinding from the check() that throws.
    if (!status.failed()) owned.take();
    status.check();
}

}  // namespace

Attachment Attachment::attach(Library& lib, const std::string& database, const AttachParams& params) {
    detail::Status status(lib.master());
    ParameterBlock dpb(lib, status, Firebird::IXpbBuilder::DPB);
    AddCredentials(dpb, params);
    Firebird::IAttachment* handle =
        lib.provider()->attachDatabase(status.get(), database.c_str(), dpb.length(), dpb.data());
    // Runs right after the attach and before the status is checked, so it happens whether or not
    // the attach succeeded.
    detail::RestoreTerminationSignals();
    status.check();
    Attachment attachment(&lib, handle);
    // Kept for executeImmediate, which passes it to the server with each statement.
    attachment.dialect_ = params.dialect;
    return attachment;
}

Attachment Attachment::create(Library& lib, const std::string& database, const AttachParams& params,
                              int pageSize) {
    detail::Status status(lib.master());
    ParameterBlock dpb(lib, status, Firebird::IXpbBuilder::DPB);
    AddCredentials(dpb, params);
    // A new database gets the requested page size and the NONE character set; forced writes are
    // switched off only when params.forcedWrites is false, otherwise no such item is sent.
    dpb.integer(isc_dpb_page_size, pageSize);
    dpb.text(isc_dpb_set_db_charset, "NONE");
    if (!params.forcedWrites) dpb.integer(isc_dpb_force_write, 0);
    Firebird::IAttachment* handle =
        lib.provider()->createDatabase(status.get(), database.c_str(), dpb.length(), dpb.data());
    detail::RestoreTerminationSignals();
    status.check();
    Attachment attachment(&lib, handle);
    attachment.dialect_ = params.dialect;
    return attachment;
}

Attachment::Attachment(Attachment&& other) noexcept
    : lib_(std::exchange(other.lib_, nullptr)),
      handle_(std::exchange(other.handle_, nullptr)),
      dialect_(other.dialect_) {}

Attachment& Attachment::operator=(Attachment&& other) noexcept {
    if (this != &other) {
        // Ends this object's own attachment quietly before taking over the other's.
        release();
        lib_ = std::exchange(other.lib_, nullptr);
        handle_ = std::exchange(other.handle_, nullptr);
        dialect_ = other.dialect_;
    }
    return *this;
}

Attachment::~Attachment() { release(); }

// Quiet detach for destructors and moves; unlike detach(), it cannot throw.
void Attachment::release() noexcept {
    detail::EndQuietly(handle_, lib_, [](Firebird::IAttachment& h, auto* status) { h.detach(status); });
}

void Attachment::detach() {
    EndOrThrow(handle_, lib_, [](Firebird::IAttachment& h, auto* status) { h.detach(status); });
}

// Aborts any operation still running on the attachment, then detaches quietly; does nothing when
// not attached.
void Attachment::abandon() noexcept {
    if (!handle_) return;
    callAbort()();
    release();
}

void Attachment::ping() {
    if (!handle_) throw Error("not attached");
    detail::Status status(lib_->master());
    handle_->ping(status.get());
    status.check();
}

// When not attached, the returned CallAbort is empty and does nothing when called.
CallAbort Attachment::callAbort() const { return handle_ ? CallAbort(lib_->master(), handle_) : CallAbort(); }

void CallAbort::operator()() const noexcept {
    // Any failure of the cancel is swallowed, as the operator is noexcept.
    if (!handle_ || detail::ProvidersShutDown()) return;
    try {
        detail::Status status(master_);
        handle_->cancelOperation(status.get(), fb_cancel_abort);
    } catch (...) {
    }
}

void Attachment::dropDatabase() {
    if (!handle_) throw Error("Firebird: nenhum banco de dados conectado para apagar");
    detail::Status status(lib_->master());
    handle_->dropDatabase(status.get());
    status.check();  // still attached when the drop was refused
    // Once the drop succeeds, the handle is forgotten without a detach.
    handle_ = nullptr;
}

void Attachment::executeImmediate(const std::string& sql) {
    // Runs in its own transaction: if the statement fails, check() throws before the commit and
    // the transaction's destructor rolls it back.
    Transaction tx(*this);
    detail::Status status(lib_->master());
    handle_->execute(status.get(), tx.handle(), static_cast<unsigned>(sql.size()), sql.data(),
                     static_cast<unsigned>(dialect_), nullptr, nullptr, nullptr, nullptr);
    status.check();
    tx.commit();
}

uint64_t Attachment::execute(const std::string& sql, const std::vector<Value>& params) {
    return execute(sql, params, Transaction::kDefaultLockTimeout);
}

uint64_t Attachment::execute(const std::string& sql, const std::vector<Value>& params, int lockTimeoutSeconds) {
    Transaction tx(*this, lockTimeoutSeconds);
    uint64_t changed = 0;
    {
        Statement statement(tx, sql);
        statement.bindAll(params);
        changed = statement.execute();
    }
    tx.commit();
    return changed;
}

Transaction::Transaction(Attachment& att, int lockTimeoutSeconds, Isolation isolation) : att_(&att) {
    if (!att.attached()) throw Error("Firebird: banco de dados desconectado");
    Library& lib = att.library();
    lib_ = &lib;
    detail::Status status(lib.master());
    ParameterBlock tpb(lib, status, Firebird::IXpbBuilder::TPB);
    // SnapshotReadOnly reads one consistent view and may not write; every other isolation is read
    // committed with record versions and may write.
    if (isolation == Isolation::SnapshotReadOnly) {
        tpb.tag(isc_tpb_concurrency);
        tpb.tag(isc_tpb_read);
    } else {
        tpb.tag(isc_tpb_read_committed);
        tpb.tag(isc_tpb_rec_version);
        tpb.tag(isc_tpb_write);
    }
    // A positive timeout waits up to that many seconds for a conflicting lock, for example 30 with
    // the default; zero or a negative value fails at once on a conflict.
    if (lockTimeoutSeconds > 0) {
        tpb.tag(isc_tpb_wait);
        tpb.integer(isc_tpb_lock_timeout, lockTimeoutSeconds);
    } else {
        tpb.tag(isc_tpb_nowait);
    }
    handle_ = att.handle()->startTransaction(status.get(), tpb.length(), tpb.data());
    status.check();
}

Transaction::Transaction(Transaction&& other) noexcept
    : att_(std::exchange(other.att_, nullptr)),
      lib_(std::exchange(other.lib_, nullptr)),
      handle_(std::exchange(other.handle_, nullptr)) {}

Transaction& Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        release();
        att_ = std::exchange(other.att_, nullptr);
        lib_ = std::exchange(other.lib_, nullptr);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Transaction::~Transaction() { release(); }

void Transaction::release() noexcept {
    detail::EndQuietly(handle_, lib_, [](Firebird::ITransaction& h, auto* status) { h.rollback(status); });
}

void Transaction::commit() {
    if (!handle_) throw Error(platform::Latin1("Firebird: a transação já terminou"));
    detail::Status status(lib_->master());
    handle_->commit(status.get());
    // A refused commit leaves the transaction open; the destructor rolls it back.
    status.check();
    handle_ = nullptr;
}

Transaction::Numbers Transaction::numbers() {
    if (!handle_) throw Error(platform::Latin1("Firebird: a transação já terminou"));
    const unsigned char items[] = {isc_info_tra_id, isc_info_tra_oldest_active};
    unsigned char buffer[64] = {};
    detail::Status status(lib_->master());
    handle_->getInfo(status.get(), sizeof items, items, sizeof buffer, buffer);
    status.check();
    Numbers numbers;
    // Each answer: its item, a two-byte length, then the number, all
    // least significant byte first.
    for (size_t at = 0; at + 3 <= sizeof buffer && buffer[at] != isc_info_end;) {
        const unsigned char item = buffer[at];
        // For example, length bytes 04 00 give 4, and value bytes 2A 00 00 00 then give 42.
        const size_t length = buffer[at + 1] | (static_cast<size_t>(buffer[at + 2]) << 8);
        // Stops at a truncated answer or one too wide for 64 bits; an item not asked for is
        // skipped by its length.
        if (at + 3 + length > sizeof buffer || length > 8) break;
        uint64_t value = 0;
        for (size_t i = 0; i < length; ++i) value |= static_cast<uint64_t>(buffer[at + 3 + i]) << (8 * i);
        if (item == isc_info_tra_id) numbers.id = value;
        if (item == isc_info_tra_oldest_active) numbers.oldestActive = value;
        at += 3 + length;
    }
    // A zero id means the server's answer held no transaction number.
    if (numbers.id == 0) throw Error(platform::Latin1("Firebird: o servidor não informou o número da transação"));
    return numbers;
}

void Transaction::rollback() {
    // Throws after forgetting the handle, so a failed rollback leaves no transaction to end again.
    EndOrThrow(handle_, lib_, [](Firebird::ITransaction& h, auto* status) { h.rollback(status); });
}

}  // namespace fb
