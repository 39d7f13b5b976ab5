#pragma once

#include "store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace party {

using Json = nlohmann::ordered_json;

// A refusal the user should read: the dispatcher turns it into
// {"success": false, "message": ...} with HTTP 200.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A request the server will not serve at all: answered with its own HTTP
// status (401, 403, 429, 503) and {"success": false, "message": ...}.
class Denied : public std::runtime_error {
public:
    Denied(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// Who sent a request, as its bearer token tells (strict mode only).
struct Caller {
    enum class Token { None, Unknown, Valid };
    Token token = Token::None;
    std::int64_t party = 0;
    std::string tokenHash; // the session's key, to tell it from the party's other sessions
};

// A file part of a multipart request, already written to a temporary file
// below the media folder; the server removes it after the request unless an
// endpoint has kept it.
struct UploadedFile {
    std::string field;
    std::string fileName; // as the client named it; never used as a path
    std::filesystem::path path;
    std::uintmax_t size = 0;
};

// The fields of one request, whichever way the client sent them: a JSON
// object body, form fields or query parameters. Values are read as text;
// JSON numbers are accepted where text is expected, since clients send
// identifiers both ways.
class Input {
public:
    static Input fromJson(Json body) { return Input(std::move(body)); }

    std::optional<std::string> text(std::string_view key) const;

    // Trimmed, non-empty text or a Refusal naming the field.
    std::string required(std::string_view key) const;
    // A positive whole number (database identifiers).
    std::int64_t id(std::string_view key) const;
    // A finite decimal amount in rupees.
    double amount(std::string_view key) const;
    // An optional non-negative whole number ("limit", "offset").
    std::optional<std::int64_t> count(std::string_view key) const;

    // The first file part of that name, or nullptr.
    const UploadedFile* file(std::string_view field) const;
    void setFiles(std::vector<UploadedFile> files) { files_ = std::move(files); }

    // "http://host:port" as the client addressed the server, or empty when
    // the request named no usable host; for answers that carry full addresses.
    const std::string& origin() const { return origin_; }
    void setOrigin(std::string origin) { origin_ = std::move(origin); }

    // The address of the connection the request came on, for limits per client.
    const std::string& remoteAddress() const { return remoteAddress_; }
    void setRemoteAddress(std::string address) { remoteAddress_ = std::move(address); }

    const Caller& caller() const { return caller_; }
    void setCaller(Caller caller) { caller_ = std::move(caller); }

private:
    explicit Input(Json fields) : fields_(std::move(fields)) {}
    Json fields_;
    std::vector<UploadedFile> files_;
    std::string origin_;
    std::string remoteAddress_;
    Caller caller_;
};

std::string trimmed(std::string_view s);
std::optional<double> parseDecimal(std::string_view s);
// Amounts are kept in rupees with paise; sums of REAL columns are rounded
// so that 0.1 + 0.2 is answered as 0.3.
double money(double value);
// A calendar date written "YYYY-MM-DD", or nothing.
struct Date {
    int year, month, day;
    auto operator<=>(const Date&) const = default;
};
std::optional<Date> parseDate(std::string_view s);
// Shortest text that reads back as the same number: 2 gives "2", 2.5 "2.5".
std::string decimalText(double value);

Json success();
Json refusal(std::string_view message);

// The party row an endpoint acts for, or a Refusal when it does not exist.
struct PartyRow {
    std::int64_t id;
    std::string name;
    std::string mobile;
    std::string role;
    std::string partyCode;
    std::string status;
};
PartyRow requireParty(Db& db, std::int64_t id);

using Handler = std::function<Json(const Input&, Store&)>;

// Whom an endpoint serves in strict mode. Reads of a party's records are open
// to the party and to its parent; writes to the party alone; a request naming
// an object (a sale, an offer) is judged by the party that owns it.
struct Access {
    enum class Kind {
        Open,  // no token needed: login, registration, recovery
        Token, // any logged-in party: the request names no party
        Read,
        Write,
    };
    Kind kind = Kind::Token;
    std::string field; // the request field naming the party or the object
    // For a field naming an object: the party owning it (0 for none, such as a
    // scheme offer), or nothing when there is no such object.
    std::function<std::optional<std::int64_t>(Db&, std::int64_t)> owner;
    bool optionalField = false; // without the field the request acts for no party

    static Access open() { return {Kind::Open, {}, {}, false}; }
    static Access token() { return {}; }
    static Access reads(std::string field) { return {Kind::Read, std::move(field), {}, false}; }
    static Access writes(std::string field) { return {Kind::Write, std::move(field), {}, false}; }
    static Access readsIfGiven(std::string field) { return {Kind::Read, std::move(field), {}, true}; }
    static Access writesOwned(std::string field, std::function<std::optional<std::int64_t>(Db&, std::int64_t)> owner)
    {
        return {Kind::Write, std::move(field), std::move(owner), false};
    }
};

struct Endpoint {
    Handler handler;
    // Only endpoints that take files get the file parts of a multipart body
    // written to disk; others have them discarded unread.
    bool takesFiles = false;
    // HTTP status of a refusal. 200 by our convention; an endpoint whose
    // client reads only the status needs a failure status instead.
    int refusalStatus = 200;
    Access access;
};

class Router {
public:
    void add(std::string name, Handler handler, Access access)
    {
        endpoints_[std::move(name)] = Endpoint{std::move(handler), false, 200, std::move(access)};
    }
    void add(std::string name, Endpoint endpoint) { endpoints_[std::move(name)] = std::move(endpoint); }
    const Endpoint* find(const std::string& name) const;

private:
    std::map<std::string, Endpoint, std::less<>> endpoints_;
};

class Media;
class Auth;

void addAuthEndpoints(Router& router, Auth& auth);
void addStatusEndpoints(Router& router);
void addSalesEndpoints(Router& router);
void addWalletEndpoints(Router& router);
void addOfferEndpoints(Router& router, const Media& media);
void addEngagementEndpoints(Router& router, const Media& media);
void addNetworkEndpoints(Router& router, const Media& media);

} // namespace party
