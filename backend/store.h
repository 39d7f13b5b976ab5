#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace party {

// One prepared statement; parameters are 1-based as in SQLite, columns 0-based.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bindNull(int index);

    template <class... Args> Statement& bindAll(const Args&... args)
    {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    // True while a row is available; false once the statement is done.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Db {
public:
    explicit Db(const std::filesystem::path& file);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void exec(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(handle_, sql); }
    std::int64_t lastInsertId() const;
    int changes() const;

private:
    sqlite3* handle_ = nullptr;
};

// Rolls back unless committed, so an exception half-way leaves no partial write.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};

using Clock = std::function<std::chrono::system_clock::time_point()>;

// Timestamps are stored as local "YYYY-MM-DD HH:MM:SS" text: it sorts as time
// does and is exactly what the client shows.
std::string formatTimestamp(std::chrono::system_clock::time_point t);

// The single SQLite connection of the server. httplib runs handlers on a
// pool of worker threads, so every use of the connection goes through run().
class Store {
public:
    explicit Store(const std::filesystem::path& file, Clock clock = std::chrono::system_clock::now);

    template <class F> decltype(auto) run(F&& work)
    {
        std::lock_guard lock(mutex_);
        return work(db_);
    }

    std::chrono::system_clock::time_point now() const;
    std::string nowText() const { return formatTimestamp(now()); }
    void setClock(Clock clock);

private:
    mutable std::mutex mutex_;
    mutable std::mutex clockMutex_;
    Db db_;
    Clock clock_;
};

} // namespace party
