#pragma once

#include "store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace party {

using Json = nlohmann::ordered_json;

// A refusal the user should read: the dispatcher turns it into
// {"success": false, "message": ...} with HTTP 200.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

private:
    explicit Input(Json fields) : fields_(std::move(fields)) {}
    Json fields_;
};

std::string trimmed(std::string_view s);
std::optional<double> parseDecimal(std::string_view s);
// Amounts are kept in rupees with paise; sums of REAL columns are rounded
// so that 0.1 + 0.2 is answered as 0.3.
double money(double value);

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

class Router {
public:
    void add(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }
    const Handler* find(const std::string& name) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

void addAuthEndpoints(Router& router);
void addStatusEndpoints(Router& router);
void addSalesEndpoints(Router& router);
void addWalletEndpoints(Router& router);

} // namespace party
