/*
 * Wraps one SQLite connection in owning C++ types and turns SQLite errors into std::runtime_error.
 * Opening a Store opens its Db, which creates missing tables and then missing columns before any
 * query can run. Queries go through a Statement: bind from index 1, step, then read columns from
 * index 0. A Transaction groups several of them and undoes the group unless commit() is reached.
 * Statements must be destroyed before their Db, since SQLite refuses to close a connection that
 * still has unfinalized ones. The Store also holds a replaceable clock under its own mutex.
 */
#include "store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <stdexcept>

namespace party {

namespace {

// SQLite keeps only the latest error of a connection, so call this before anything else touches
// the handle. A duplicate mobile, for instance, gives "step: UNIQUE constraint failed:
// parties.mobile".
[[noreturn]] void fail(sqlite3* db, std::string_view what)
{
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Runs at every opening, so each statement must tolerate what already exists. IF NOT EXISTS leaves
// an existing table as it is: a column added here alone never reaches older databases and belongs
// in kAddedColumns. Deleting a sale takes its wallet entries along, while a party with sales
// cannot be deleted, because that reference has no cascade. Several parties may lack a party_code,
// as UNIQUE lets NULL repeat.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS parties (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  mobile TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  role TEXT NOT NULL,
  party_code TEXT UNIQUE,
  parent_id INTEGER REFERENCES parties(id),
  status TEXT NOT NULL DEFAULT 'active',
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS commission_settings (
  id INTEGER PRIMARY KEY,
  party_id INTEGER NOT NULL REFERENCES parties(id) ON DELETE CASCADE,
  category TEXT NOT NULL,
  percent REAL NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE (party_id, category)
);
CREATE TABLE IF NOT EXISTS customers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  mobile TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL DEFAULT '',
  registered_by INTEGER REFERENCES parties(id),
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS customers_registered_by ON customers(registered_by);
CREATE TABLE IF NOT EXISTS sales (
  id INTEGER PRIMARY KEY,
  party_id INTEGER NOT NULL REFERENCES parties(id),
  customer_id INTEGER NOT NULL REFERENCES customers(id),
  billno TEXT NOT NULL,
  amount REAL NOT NULL,
  paid_amount REAL NOT NULL,
  buying_item TEXT NOT NULL DEFAULT '',
  category TEXT NOT NULL DEFAULT '',
  points REAL NOT NULL DEFAULT 0,
  settled INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS sales_party_time ON sales(party_id, created_at);
CREATE INDEX IF NOT EXISTS sales_customer ON sales(customer_id);
CREATE INDEX IF NOT EXISTS sales_pending ON sales(settled, category);
CREATE TABLE IF NOT EXISTS wallet_entries (
  id INTEGER PRIMARY KEY,
  party_id INTEGER NOT NULL REFERENCES parties(id),
  sale_id INTEGER REFERENCES sales(id) ON DELETE CASCADE,
  company_amount REAL NOT NULL DEFAULT 0,
  withdraw_amount REAL NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS wallet_entries_party ON wallet_entries(party_id, created_at);
CREATE INDEX IF NOT EXISTS wallet_entries_sale ON wallet_entries(sale_id);
CREATE TABLE IF NOT EXISTS redemptions (
  id INTEGER PRIMARY KEY,
  party_id INTEGER NOT NULL REFERENCES parties(id),
  customer_id INTEGER NOT NULL REFERENCES customers(id),
  points REAL NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS redemptions_party ON redemptions(party_id, customer_id);
CREATE TABLE IF NOT EXISTS offers (
  id INTEGER PRIMARY KEY,
  party_id INTEGER REFERENCES parties(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  discount_value REAL NOT NULL DEFAULT 0,
  min_purchase REAL NOT NULL DEFAULT 0,
  start_date TEXT NOT NULL DEFAULT '',
  end_date TEXT NOT NULL DEFAULT '',
  image TEXT NOT NULL DEFAULT '',
  video TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS offers_party ON offers(party_id, created_at);
CREATE TABLE IF NOT EXISTS notifications (
  id INTEGER PRIMARY KEY,
  customer_id INTEGER REFERENCES customers(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  image TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS party_details (
  party_id INTEGER PRIMARY KEY REFERENCES parties(id) ON DELETE CASCADE,
  established_year TEXT NOT NULL DEFAULT '',
  no_of_shops TEXT NOT NULL DEFAULT '',
  business_info TEXT NOT NULL DEFAULT '',
  company_specialization TEXT NOT NULL DEFAULT '',
  any_description TEXT NOT NULL DEFAULT '',
  updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS party_closures (
  id INTEGER PRIMARY KEY,
  party_id INTEGER NOT NULL REFERENCES parties(id),
  limit_name TEXT NOT NULL,
  available REAL NOT NULL,
  created_at TEXT NOT NULL
);
-- Strict mode's sessions, recovery codes and reset tickets: only digests of
-- the secrets, with expiry times in seconds since the epoch.
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  party_id INTEGER NOT NULL REFERENCES parties(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_party ON sessions(party_id);
CREATE TABLE IF NOT EXISTS reset_codes (
  mobile TEXT PRIMARY KEY,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS reset_tickets (
  ticket_hash TEXT PRIMARY KEY,
  mobile TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
)sql";

// Columns added after the first release: a database made before them gets
// them on opening.
constexpr std::array<std::array<std::string_view, 3>, 16> kAddedColumns{{
    {"parties", "contact_person", "TEXT NOT NULL DEFAULT ''"},
    {"parties", "city", "TEXT NOT NULL DEFAULT ''"},
    {"parties", "state", "TEXT NOT NULL DEFAULT ''"},
    {"parties", "pincode", "TEXT NOT NULL DEFAULT ''"},
    {"parties", "gst_number", "TEXT NOT NULL DEFAULT ''"},
    {"parties", "pan_number", "TEXT"},
    {"parties", "aadhar_number", "TEXT"},
    {"parties", "logo", "TEXT NOT NULL DEFAULT ''"},
    {"parties", "pan_image", "TEXT NOT NULL DEFAULT ''"},
    {"parties", "aadhar_image", "TEXT NOT NULL DEFAULT ''"},
    {"parties", "updated_at", "TEXT"},
    {"customers", "dob", "TEXT"},
    {"customers", "anniversary_date", "TEXT"},
    {"commission_settings", "company_percentage", "REAL NOT NULL DEFAULT 0"},
    {"commission_settings", "customer_percentage", "REAL NOT NULL DEFAULT 0"},
    {"commission_settings", "divide_by", "REAL NOT NULL DEFAULT 0"},
}};

} // namespace

// The length is passed, so the view needs no terminating zero. Only the first statement in the
// text is compiled; use Db::exec for several.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db)
{
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        fail(db, "prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Returns the statement so that calls can be chained. A statement that has been stepped must be
// reset before it is bound again, or SQLite reports misuse and this throws.
Statement& Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    // An empty view may have no data pointer, which SQLite would store as NULL.
    const char* data = value.data() ? value.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's string may go away
    // before step().
    if (sqlite3_bind_text(stmt_, index, data, static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        fail(db_, "bind");
    return *this;
}

// True means a row is ready to read, false that the statement is finished. Everything else throws,
// including a broken constraint or a lock still held when the busy timeout ends.
bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(db_, "step");
}

// Steps to the end and drops any rows, for statements run only for their effect.
void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    // The result is ignored because sqlite3_reset repeats the error of the last step, which step()
    // has already thrown.
    sqlite3_reset(stmt_);
    // A reset alone keeps the old values. Clearing them makes a forgotten parameter NULL instead
    // of a leftover from the previous use.
    sqlite3_clear_bindings(stmt_);
}

// A NULL column reads as 0 here and in real(); use isNull() where the difference matters.
std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const
{
    const auto* p = sqlite3_column_text(stmt_, column);
    if (!p)
        return {};
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its length. Using the count also keeps embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

// Ask this before reading the column with another getter, because a conversion leaves the reported
// type undefined.
bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Db::Db(const std::filesystem::path& file)
{
    // Password hashes and every party's records: readable by the server's own
    // user only. SQLite gives its journal and WAL files the database's mode.
    if (const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    if (sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message lives in that
        // handle, so it is copied before the close, and the close is done here because the
        // destructor does not run when a constructor throws.
        const std::string message = handle_ ? sqlite3_errmsg(handle_) : "out of memory";
        sqlite3_close(handle_);
        throw std::runtime_error("cannot open database " + file.string() + ": " + message);
    }
    // Another process on the same file (a backup, a second server) makes
    // SQLite answer "busy"; wait for it a while instead of failing the request.
    sqlite3_busy_timeout(handle_, 5000);
    // Foreign keys are off by default and set per connection; without this the schema's references
    // and cascades would do nothing.
    exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
    exec(kSchema);
    // SQLite refuses to add a NOT NULL column without a non-null default, so such entries must
    // carry one.
    for (const auto& [table, column, declaration] : kAddedColumns) {
        auto q = prepare("SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
        q.bindAll(table, column);
        if (!q.step())
            exec("ALTER TABLE " + std::string(table) + " ADD COLUMN " + std::string(column) + " " +
                 std::string(declaration));
    }
}

Db::~Db() { sqlite3_close(handle_); }

void Db::exec(std::string_view sql)
{
    // sqlite3_exec needs a terminated string, which a view does not promise. It runs the
    // statements in order and stops at the first failure.
    const std::string copy(sql);
    if (sqlite3_exec(handle_, copy.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(handle_, "exec");
}

std::int64_t Db::lastInsertId() const { return sqlite3_last_insert_rowid(handle_); }

// Counts rows the latest INSERT, UPDATE or DELETE touched directly; rows removed by a cascade are
// not included.
int Db::changes() const { return sqlite3_changes(handle_); }

// Taking the write lock at the start puts any wait for another process here, rather than at a
// later write after data has been read. Transactions do not nest: a second BEGIN on the connection
// throws.
Transaction::Transaction(Db& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (const std::exception&) {
            // Nothing more can be done from a destructor; SQLite rolls back on close.
        }
    }
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    // Set only once COMMIT has succeeded, so a commit that throws still leads to a rollback in the
    // destructor.
    done_ = true;
}

// Gives local time as fixed-width text such as "2024-03-05 09:07:00", so comparing strings also
// compares times.
std::string formatTimestamp(std::chrono::system_clock::time_point t)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

Store::Store(const std::filesystem::path& file, Clock clock) : db_(file), clock_(std::move(clock)) {}

std::chrono::system_clock::time_point Store::now() const
{
    std::lock_guard lock(clockMutex_);
    // The clock runs with the mutex held, so it must not call now() or setClock() on the same
    // store.
    return clock_();
}

void Store::setClock(Clock clock)
{
    std::lock_guard lock(clockMutex_);
    clock_ = std::move(clock);
}

} // namespace party
