#pragma once
// The Firebird client layer: the only code that includes Firebird headers.
// One move-only RAII class per handle kind; destructors roll back / detach
// and never throw; every failure becomes fb::Error with the server's text and
// status codes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/firebird/values.h"
#include "platform/errors.h"

namespace Firebird {
class IMaster;
class IProvider;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace fb {

namespace detail {
struct ServiceCalls;
}

// A database failure with the server's full text (one line per status
// entry) and its codes (isc_* gds codes, in order).
class Error : public platform::EDatabaseError {
public:
    Error(const std::string& message, std::vector<intptr_t> codes = {})
        : platform::EDatabaseError(message), codes_(std::move(codes)) {}
    const std::vector<intptr_t>& codes() const noexcept { return codes_; }
    // The same failure, its message followed by what was being done and the
    // statement it was done to, so that a user's report says what failed
    // (long statements are shortened).
    Error withStatement(const std::string& operation, const std::string& sql) const;
    bool hasCode(intptr_t code) const;
    // An update conflict or lock timeout: another transaction holds the row.
    bool isLockConflict() const;
    // A primary or unique key the row would share with a stored one.
    bool isKeyTaken() const;
    // The attachment is of no more use: the connection to the server broke
    // (a network read or write failed, the server cannot be reached) or the
    // database or the attachment was shut down.
    bool isConnectionLost() const;
    // A blob id that points at nothing: the version of the row it was read
    // with was replaced and collected since.
    bool isBlobGone() const;

private:
    std::vector<intptr_t> codes_;
};

// A client library loaded with dlopen, never unloaded. Libraries are shared
// by path for the whole process; their providers are shut down at exit.
class Library {
public:
    // candidates: file names or paths tried in order ("libfbclient.so.2" goes
    // through the system search path). Throws fb::Error naming what was tried.
    static Library& load(const std::vector<std::string>& candidates);
    // Firebird's client library from the system's library search path.
    static Library& system();
    // Shut every loaded provider down (registered with atexit on first load).
    static void shutdownAll() noexcept;

    Firebird::IMaster* master() const { return master_; }
    Firebird::IProvider* provider() const { return provider_; }
    const std::string& path() const { return path_; }
    // The library's service-manager calls (the ones gbak and gfix use);
    // null when the library lacks them.
    const detail::ServiceCalls* serviceCalls() const { return serviceCalls_; }

    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() = default;

private:
    Library() = default;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
    const detail::ServiceCalls* serviceCalls_ = nullptr;
    std::string path_;
};

struct AttachParams {
    std::string user = "sysdba";
    std::string password = "gravellin";
    std::string role = "RoleName";
    int dialect = 3;
    // No character set is named: text goes both ways as raw bytes (NONE).
    // Seconds to wait for the server while connecting and logging in
    // (0: the client library's own bound, which is minutes long).
    int connectTimeoutSeconds = 0;
    // Only for create(): false lets the operating system delay writes
    // (test databases; a crash may then corrupt the file).
    bool forcedWrites = true;
};

class Transaction;

// Ends, from another thread, the call that runs on an attachment: the
// client library closes the attachment's connection at once, so a call
// waiting on a server that does not answer fails with a network error. It
// holds no reference: use it only while the attachment stays attached.
class CallAbort {
public:
    CallAbort() = default;
    void operator()() const noexcept;

private:
    friend class Attachment;
    CallAbort(Firebird::IMaster* master, Firebird::IAttachment* handle) : master_(master), handle_(handle) {}
    Firebird::IMaster* master_ = nullptr;
    Firebird::IAttachment* handle_ = nullptr;
};

class Attachment {
public:
    Attachment() = default;
    // database: "host:path" for a server, a plain file path for the embedded
    // engine (opened in-process).
    static Attachment attach(Library& lib, const std::string& database, const AttachParams& params = {});
    // CREATE DATABASE with default character set NONE, dialect 3.
    static Attachment create(Library& lib, const std::string& database, const AttachParams& params = {},
                             int pageSize = 8192);

    Attachment(Attachment&& other) noexcept;
    Attachment& operator=(Attachment&& other) noexcept;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    ~Attachment();

    bool attached() const { return handle_ != nullptr; }
    void detach();        // throws on failure; the handle is released anyway
    // Lets go of an attachment whose connection broke without waiting on
    // the server: the connection is closed first, then the handle released.
    void abandon() noexcept;
    CallAbort callAbort() const;
    // One round trip that does nothing: fails as any call would when the
    // connection broke or the server went away since the last call.
    void ping();
    void dropDatabase();  // drops the attached database file

    // One statement in its own transaction, committed (DDL, DELETE ...).
    void executeImmediate(const std::string& sql);
    // One statement with bound parameters in its own transaction, committed.
    // Returns the number of rows it changed. Waits on locks as Transaction
    // does, for its default bound or the one given.
    uint64_t execute(const std::string& sql, const std::vector<Value>& params);
    uint64_t execute(const std::string& sql, const std::vector<Value>& params, int lockTimeoutSeconds);

    Library& library() const { return *lib_; }
    Firebird::IAttachment* handle() const { return handle_; }
    int dialect() const { return dialect_; }

private:
    Attachment(Library* lib, Firebird::IAttachment* h) : lib_(lib), handle_(h) {}
    void release() noexcept;
    Library* lib_ = nullptr;
    Firebird::IAttachment* handle_ = nullptr;
    int dialect_ = 3;
};

// How a transaction sees what other transactions commit while it runs.
enum class Isolation {
    // Each statement reads what is committed when it reads (record versions);
    // it may change rows.
    ReadCommitted,
    // Every statement reads the database as it was when the transaction
    // started, and nothing is changed: a read of many rows, or several
    // statements, that must agree with each other.
    SnapshotReadOnly,
};

// Read committed (record versions) unless told otherwise, waits on locks
// for at most lockTimeoutSeconds: an endless wait would freeze the window
// while another workstation holds a row (0 or less: no wait at all). A wait
// that ends because the other transaction committed still fails with an
// update conflict (Error::isLockConflict). Rolled back when destroyed
// uncommitted.
class Transaction {
public:
    static constexpr int kDefaultLockTimeout = 30;
    explicit Transaction(Attachment& att, int lockTimeoutSeconds = kDefaultLockTimeout,
                         Isolation isolation = Isolation::ReadCommitted);
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    bool active() const { return handle_ != nullptr; }
    void commit();    // ends the transaction (no retaining)
    void rollback();  // ends the transaction
    Attachment& attachment() const { return *att_; }
    Firebird::ITransaction* handle() const { return handle_; }

    // The transaction's number, and the oldest transaction that was still
    // active when it started (for a snapshot: every transaction numbered
    // below it had ended then). One round trip through a server.
    struct Numbers {
        uint64_t id = 0;
        uint64_t oldestActive = 0;
    };
    Numbers numbers();

private:
    void release() noexcept;
    Attachment* att_ = nullptr;
    Library* lib_ = nullptr;  // kept apart: ending needs no Attachment object
    Firebird::ITransaction* handle_ = nullptr;
};

enum class ColumnType { Text, SmallInt, Integer, BigInt, Decimal, Double, Date, Time, Timestamp, Blob, Other };

struct Column {
    std::string name;        // field name (alias when the select gives one)
    std::string relation;    // table, empty for expressions
    ColumnType type = ColumnType::Other;
    bool fixedChar = false;  // CHAR: comes back blank-padded
    unsigned length = 0;     // bytes for text, storage size otherwise
    int scale = 0;           // digits after the point for Decimal
    int blobSubType = 0;     // 1 = text
    bool nullable = true;
};

// A prepared statement on one transaction. Parameters are bound by position
// (0-based) and converted to the parameter's type: text, integers, exact
// decimals, doubles, dates, timestamps, text into blobs; a null keeps the
// type. After open(), fetch() moves through the rows; the accessors read the
// current row without copying more than asked. In a select or a delete,
// whose parameters are only compared with columns, a text wider than its
// parameter's column equals nothing: the select gives no row and the delete
// changes none, where the server would refuse the value. Elsewhere (an
// insert, an update) the server's refusal stands: the value would be cut.
class Statement {
public:
    Statement(Transaction& tx, const std::string& sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    const std::vector<Column>& columns() const;
    size_t parameterCount() const;
    // The parameters as the server described them (no names).
    std::vector<Column> parameters() const;
    void bind(size_t index, const Value& value);
    void bindAll(const std::vector<Value>& values);

    // A statement without a result set; returns the rows it changed.
    uint64_t execute();
    // An UPDATE or DELETE of at most one row with a RETURNING clause: true
    // when it found its row (the first returned value is not null). Unlike
    // execute() it asks the server nothing more than the statement, which
    // through a server saves a round trip.
    bool executeFindsRow();
    // A select: opens its cursor.
    void open();
    bool fetch();  // false at the end (and the cursor is closed)
    void closeCursor();

    bool isNull(size_t col) const;
    std::string_view text(size_t col) const;  // Text columns; CHAR with its trailing blanks
    int64_t integer(size_t col) const;        // SmallInt / Integer / BigInt (and Decimal units)
    Decimal decimal(size_t col) const;        // Decimal, and integers with scale 0
    double real(size_t col) const;            // Double
    Date date(size_t col) const;
    uint32_t time(size_t col) const;
    Timestamp timestamp(size_t col) const;
    BlobId blob(size_t col) const;
    Value value(size_t col) const;            // any column; a blob gives its BlobId,
                                              // a TIME a Timestamp on day 0

    Transaction& transaction() const { return *tx_; }
    // Runs the statement, prepared once, in another transaction of the same
    // attachment from now on (an open cursor is closed).
    void setTransaction(Transaction& tx);
    const std::string& sql() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Transaction* tx_ = nullptr;
};

// A connection to the engine's service manager, the one gbak and gfix use:
// it runs one task at a time (a backup, a restore, a validation) inside the
// engine that holds the database, and hands its text output back line by
// line. Detached when destroyed.
class Service {
public:
    Service() = default;
    // host empty: the embedded engine's service manager, in this process;
    // otherwise the server at host.
    static Service attach(Library& lib, const std::string& host, const AttachParams& params = {});
    Service(Service&& other) noexcept;
    Service& operator=(Service&& other) noexcept;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    ~Service();

    bool attached() const { return handle_ != 0; }
    void detach();

    // database and file as the engine that runs the task sees them (on the
    // server's machine when the service is the server's). Each reports what
    // it does line by line through nextLine().
    void startBackup(const std::string& database, const std::string& backupFile);
    // replace: an existing database file is overwritten (otherwise the
    // restore refuses it).
    void startRestore(const std::string& backupFile, const std::string& database, bool replace);
    // Reads every page and record and reports what is wrong, changing
    // nothing.
    void startValidation(const std::string& database);

    // The next line the running task wrote, waiting for it; false once the
    // task ended. A task that failed throws fb::Error with its text here.
    bool nextLine(std::string& line);

private:
    void start(const std::string& request);
    void waitUntilFinished();
    Library* lib_ = nullptr;
    unsigned handle_ = 0;
};

// Text blobs, written in segments of at most 32 KiB (larger ones are cut
// silently over TCP) and read to the end.
BlobId WriteTextBlob(Transaction& tx, const std::string& text);
std::string ReadTextBlob(Transaction& tx, BlobId id);

}  // namespace fb
