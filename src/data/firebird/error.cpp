#include <algorithm>
#include <string_view>
#include <vector>

#include "data/firebird/status.h"
#include "platform/text.h"

namespace fb {

bool Error::hasCode(intptr_t code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool Error::isLockConflict() const {
    // A wait that timed out, a no-wait conflict, or a wait that ended when
    // the other transaction committed its change to the same row.
    static constexpr intptr_t kConflicts[] = {isc_lock_conflict, isc_lock_timeout, isc_deadlock,
                                              isc_update_conflict, isc_concurrent_transaction};
    return std::any_of(std::begin(kConflicts), std::end(kConflicts), [this](intptr_t c) { return hasCode(c); });
}

Error Error::withStatement(const std::string& operation, const std::string& sql) const {
    constexpr size_t kShown = 240;
    const std::string shown = sql.size() > kShown ? sql.substr(0, kShown) + "..." : sql;
    return Error(std::string(what()) + "\r\r" + platform::Latin1("Comando (") + operation + "): " + shown, codes_);
}

bool Error::isKeyTaken() const { return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup); }

bool Error::isConnectionLost() const {
    static constexpr intptr_t kLost[] = {
        isc_network_error,   isc_net_read_err,        isc_net_write_err,  isc_net_connect_err,
        isc_net_lookup_err,  isc_net_connect_listen_err, isc_lost_db_connection, isc_conn_lost,
        isc_shutdown,        isc_shutinprog,          isc_att_shutdown,   isc_net_server_shutdown};
    return std::any_of(std::begin(kLost), std::end(kLost), [this](intptr_t c) { return hasCode(c); });
}

bool Error::isBlobGone() const {
    // The engine reports a collected blob with its generic code and this
    // text, not with a code of its own.
    if (hasCode(isc_bad_segstr_id)) return true;
    return hasCode(isc_random) && std::string_view(what()).find("BLOB not found") != std::string_view::npos;
}

namespace detail {

namespace {

// The gds codes of a status vector, in order. Each entry is a tag followed
// by its argument (two arguments for a counted string).
std::vector<intptr_t> GdsCodes(const intptr_t* vector) {
    std::vector<intptr_t> codes;
    if (!vector) return codes;
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t tag = *p++;
        if (tag == isc_arg_gds) codes.push_back(*p);
        p += tag == isc_arg_cstring ? 2 : 1;
    }
    return codes;
}

std::string FormattedText(Firebird::IMaster* master, Firebird::IStatus* status) {
    std::vector<char> buffer(4096);
    Firebird::IUtil* util = master->getUtilInterface();
    for (;;) {
        const unsigned length = util->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
        if (length < buffer.size() - 1 || buffer.size() >= (1u << 20))
            return std::string(buffer.data(), std::min<size_t>(length, buffer.size()));
        buffer.resize(buffer.size() * 4);
    }
}

}  // namespace

Status::Status(Firebird::IMaster* master) : master_(master), wrapper_(master->getStatus()) {}

Status::~Status() {
    if (!ProvidersShutDown()) wrapper_.dispose();
}

Error Status::error() {
    std::vector<intptr_t> codes = GdsCodes(wrapper_.getErrors());
    std::string text = FormattedText(master_, &wrapper_);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) text = "Erro " + (codes.empty() ? std::string("?") : std::to_string(codes.front())) + " do Firebird";
    wrapper_.init();
    return Error(text, std::move(codes));
}

}  // namespace detail

}  // namespace fb
