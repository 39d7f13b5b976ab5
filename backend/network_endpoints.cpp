// The party network: registration of new parties, sub-parties with their
// commission settings, the party profile and its business details.
#include "categories.h"
#include "endpoint.h"
#include "media.h"
#include "passwords.h"

#include <array>

namespace party {

namespace {

// Turns form fields into rows of parties, commission_settings and party_details, and reads those
// rows back as JSON. Both ways of creating a party take the same path: fields are checked, the
// password is hashed, uploads are moved into this folder, and createParty inserts the row inside a
// transaction. KeptFiles ties the uploads to that row, deleting them again unless its commit is
// reached after the transaction's. A sub-party also brings commission groups, which forEachSetting
// expands into categories, once to compare them with the parent and once to store them. Input that
// fails a check ends in a thrown Refusal.
constexpr std::string_view kPartyFolder = "franchise";

// Filled by registerParty and addSubParty and read by createParty. The password here is the
// client's plain text; createParty takes the hash as a separate argument and does not read this
// member.
struct NewParty {
    std::string name, code, contactPerson, mobile, address, city, state, pincode, gst, password;
    // Unset for a sub-party, whose form does not ask for them; createParty then stores NULL and
    // the profile shows null.
    std::optional<std::string> pan, aadhar;
    // 0 means no parent and is stored as NULL.
    std::int64_t parentId = 0;
};

// New accounts are parties of the panel only: the role the client sends is
// always "franchise", and no other role can be created from outside.
void requireFranchiseRole(const Input& in)
{
    // The value is only compared, not passed on: createParty writes the role as a literal in its
    // INSERT.
    if (in.required("role") != "franchise")
        throw Refusal("Invalid role");
}

// A part that was sent but holds no bytes counts as missing. Callers run this before any keep(),
// so a refusal here has moved nothing into the media folder.
void requireFile(const Input& in, std::string_view field)
{
    const auto* file = in.file(field);
    if (!file || file->size == 0)
        throw Refusal(std::string(field) + " is required");
}

// Checks, files and insert of a new party; the password is hashed before the
// database is locked. Returns the new party's id.
std::int64_t createParty(Db& db, const NewParty& p, const std::string& hash, const std::string& logo,
                         const std::string& panImage, const std::string& aadharImage, const std::string& now)
{
    // The two lookups give the client a message that names the clashing field. They have no
    // condition on role or status, so an inactive party still holds its mobile number and code.
    auto mobile = db.prepare("SELECT 1 FROM parties WHERE mobile = ?");
    mobile.bindAll(p.mobile);
    if (mobile.step())
        throw Refusal("Mobile number already registered");
    auto code = db.prepare("SELECT 1 FROM parties WHERE party_code = ?");
    code.bindAll(p.code);
    if (code.step())
        throw Refusal("Party code already in use");

    // Role and status are literals and take no parameter number, so parameters and columns do not
    // line up: party_code is the fifth column but parameter 4, and created_at is the eighth column
    // but parameter 6. A new column means renumbering the binds below it.
    auto q = db.prepare("INSERT INTO parties (name, mobile, password_hash, role, party_code, parent_id, status, "
                        "created_at, updated_at, contact_person, address, city, state, pincode, gst_number, "
                        "pan_number, aadhar_number, logo, pan_image, aadhar_image) "
                        "VALUES (?, ?, ?, 'franchise', ?, ?, 'active', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Fills parameters 1 to 4; the rest are bound by number because some of them may be NULL.
    q.bindAll(p.name, p.mobile, hash, p.code);
    // NULL keeps a party without a parent out of every subParties list, which selects by
    // parent_id.
    if (p.parentId > 0)
        q.bind(5, p.parentId);
    else
        q.bindNull(5);
    q.bind(6, now).bind(7, now).bind(8, p.contactPerson).bind(9, p.address).bind(10, p.city).bind(11, p.state);
    q.bind(12, p.pincode).bind(13, p.gst);
    if (p.pan)
        q.bind(14, *p.pan);
    else
        q.bindNull(14);
    if (p.aadhar)
        q.bind(15, *p.aadhar);
    else
        q.bindNull(15);
    // For a sub-party the two document images arrive as empty strings, so these columns hold ''
    // and not NULL.
    q.bind(16, logo).bind(17, panImage).bind(18, aadharImage);
    q.run();
    // Read before anything else is inserted: addSubParty goes on to insert commission rows that
    // need this id.
    return db.lastInsertId();
}

// Runs from the cheap checks to the costly steps: fields and files first, then the hash, then
// moving the files, and the database last.
Json registerParty(const Input& in, Store& store, const Media& media)
{
    NewParty p;
    p.name = in.required("franchise_name");
    p.code = in.required("franchise_code");
    p.address = in.required("address");
    p.city = in.required("city");
    p.state = in.required("state");
    p.pincode = in.required("pincode");
    p.gst = in.required("gst_number");
    p.mobile = in.required("mobile");
    p.password = in.required("password");
    p.contactPerson = in.required("contactpersonname");
    requireFranchiseRole(in);
    p.pan = in.required("pannumber");
    p.aadhar = in.required("aadharnumber");
    // All three files must be present before the first one is kept.
    for (const auto* field : {"logo", "panimage", "aadharimage"})
        requireFile(in, field);

    // Placed after the field checks, so a form refused by them costs no hash.
    const std::string hash = hashPassword(p.password, PasswordCost::interactive());
    const std::string now = store.nowText();
    // Declared outside store.run so that it outlives the transaction: when createParty throws, for
    // example on a mobile number already in use, its destructor removes the files kept below.
    KeptFiles kept(media);
    const std::string logo = kept.keep(in.file("logo"), kPartyFolder);
    const std::string pan = kept.keep(in.file("panimage"), kPartyFolder);
    const std::string aadhar = kept.keep(in.file("aadharimage"), kPartyFolder);
    // The uniqueness lookups and the insert share one transaction, and a Refusal from createParty
    // skips tx.commit(). The lambda's result, the new id, comes back through store.run.
    const auto id = store.run([&](Db& db) {
        Transaction tx(db);
        const auto newId = createParty(db, p, hash, logo, pan, aadhar, now);
        tx.commit();
        return newId;
    });
    // Only now does a stored row name the files. Called earlier, a failed insert would leave them
    // behind; left out, the destructor would delete the files of a registered party.
    kept.commit();
    Json answer = success();
    answer["message"] = "Party registered successfully";
    answer["data"] = Json{{"id", id}};
    return answer;
}

// The three commission records relayed for a sub-party, by the names the
// client sends them under; silver stands for silver and diamond.
struct CommissionGroup {
    // The start of the form's field names, joined to a member with "_", as in
    // "gold_company_percentage". It is also used in refusals, so it must match what the client
    // sends.
    const char* prefix;
    // Category keys as stored in commission_settings. A null second entry means the group covers a
    // single category.
    std::array<const char*, 2> categories;
};
// The position of a group here is the first index into CommissionValues, so the array's size of 3
// must follow any change in the number of groups.
constexpr std::array<CommissionGroup, 3> kCommissionGroups{{
    {"general", {"general", nullptr}},
    {"gold", {"gold", nullptr}},
    {"silver", {"silver", "diamond"}},
}};
// The position of a member is the second index into CommissionValues: 0 is the commission itself
// and 3 the divisor. Code below relies on those numbers, and commissionForSubParty selects its
// columns in this same order, so a reordering has to be made in all of these places.
constexpr std::array<const char*, 4> kCommissionMembers{"commission", "company_percentage", "customer_percentage",
                                                        "divide_by"};

using CommissionValues = std::array<std::array<double, 4>, 3>;

// Each category a sub-party gets a setting for, with its group's index: the
// categories of the groups whose commission is above 0.
template <class Visit> void forEachSetting(const CommissionValues& commission, Visit visit)
{
    // Both the ceiling check and the insert go through this loop, so the categories stored are
    // exactly those that were checked.
    for (size_t g = 0; g < kCommissionGroups.size(); ++g) {
        // Without a commission the group gets no row at all, and any shares or divisor sent with
        // it are dropped.
        if (commission[g][0] <= 0)
            continue;
        // With a silver commission of 2.5 and the others 0, the visitor is called twice, with (2,
        // "silver") and (2, "diamond"), and both get the same four values.
        for (const char* category : kCommissionGroups[g].categories)
            if (category)
                visit(g, category);
    }
}

// A sub-party earns its customers no more than its parent would: each
// category's commission is at most the parent's for that category (none
// counts as 0).
void requireWithinParentCommission(Db& db, std::int64_t parent, const CommissionValues& commission)
{
    // One statement serves all categories; it is reset before each new pair of values is bound.
    auto q = db.prepare("SELECT percent FROM commission_settings WHERE party_id = ? AND category = ?");
    forEachSetting(commission, [&](size_t g, const char* category) {
        q.reset();
        q.bindAll(parent, category);
        // A parent with no row for the category allows nothing above 0, and only groups above 0
        // are visited, so such a category is refused.
        const double ceiling = q.step() ? q.real(0) : 0;
        // An equal value passes. The comparison is made per category, not per group: if the parent
        // has 3 for silver and 2 for diamond, a silver commission of 2.5 passes for silver and is
        // refused for diamond. The message takes the category's name from categoryByKey, so a key
        // added to kCommissionGroups must be known there too.
        if (commission[g][0] > ceiling)
            throw Refusal(std::string(kCommissionGroups[g].prefix) +
                          "_commission cannot be higher than the parent party's " +
                          std::string(categoryByKey(category)->name) + " commission of " + decimalText(ceiling) + "%");
    });
}

// Differs from registerParty in three ways: the party has a parent, only the logo is required as a
// file, and its commission settings are stored together with it.
Json addSubParty(const Input& in, Store& store, const Media& media)
{
    NewParty p;
    p.parentId = in.id("main_franchise_id");
    p.name = in.required("franchise_name");
    p.code = in.required("franchise_code");
    p.address = in.required("address");
    p.city = in.required("city");
    p.state = in.required("state");
    p.pincode = in.required("pincode");
    p.gst = in.required("gst_number");
    p.mobile = in.required("mobile");
    p.contactPerson = in.required("contact_person");
    p.password = in.required("password");
    requireFranchiseRole(in);
    // Each value arrives as text; "0" (also sent for an unknown record) means
    // none. The commission and the two shares are percentages; "divide_by"
    // is a divisor the client relays and the points rule does not use.
    CommissionValues commission{};
    // Builds the twelve field names from the two tables, so a group or member added there is read
    // here without further code.
    for (size_t g = 0; g < kCommissionGroups.size(); ++g)
        for (size_t m = 0; m < kCommissionMembers.size(); ++m) {
            const std::string key = std::string(kCommissionGroups[g].prefix) + "_" + kCommissionMembers[m];
            const std::string text = trimmed(in.text(key).value_or(""));
            // A missing or blank field becomes 0, while text that is not a number gives no value
            // and is refused.
            const auto value = text.empty() ? std::optional<double>(0) : parseDecimal(text);
            // The bound of 1e6 matters only for the divisor, because the other members are held to
            // 100 just below.
            if (!value || *value < 0 || *value > 1e6)
                throw Refusal("Invalid " + key);
            // Index 3 is "divide_by", the one member that is not a percentage: 150 is accepted for
            // "gold_divide_by" but refused for "gold_commission".
            if (m != 3 && *value > 100)
                throw Refusal(key + " must be a percentage from 0 to 100");
            commission[g][m] = *value;
        }
    requireFile(in, "logo");

    const std::string hash = hashPassword(p.password, PasswordCost::interactive());
    const std::string now = store.nowText();
    KeptFiles kept(media);
    const std::string logo = kept.keep(in.file("logo"), kPartyFolder);
    store.run([&](Db& db) {
        // The parent is checked before its settings are read; otherwise an id without a party
        // would look like a parent whose commissions are all 0.
        requireParty(db, p.parentId);
        requireWithinParentCommission(db, p.parentId, commission);
        // Covers the party and its settings together, so a failure while storing a setting does
        // not leave a party without its commission.
        Transaction tx(db);
        const auto id = createParty(db, p, hash, logo, "", "", now);
        auto setting = db.prepare("INSERT INTO commission_settings (party_id, category, percent, company_percentage, "
                                  "customer_percentage, divide_by, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // The visitor gives each category a row of its own; silver and diamond receive equal
        // values from the one group.
        forEachSetting(commission, [&](size_t g, const char* category) {
            setting.reset();
            // The value sent as "commission" goes into the percent column, which is the one
            // compared when this party later adds sub-parties itself.
            setting.bindAll(id, category, commission[g][0], commission[g][1], commission[g][2], commission[g][3], now);
            setting.run();
        });
        tx.commit();
    });
    kept.commit();
    Json answer = success();
    answer["message"] = "Sub party added successfully";
    return answer;
}

// The settings a sub-party inherits, each value as text.
Json commissionForSubParty(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    return store.run([&](Db& db) {
        requireParty(db, id);
        auto q = db.prepare("SELECT percent, company_percentage, customer_percentage, divide_by "
                            "FROM commission_settings WHERE party_id = ? AND category = ?");
        // Returns no value when the party has no row for the category, which lets the caller leave
        // the member out instead of sending zeros.
        const auto record = [&](const char* category) -> std::optional<Json> {
            q.reset();
            q.bindAll(id, category);
            if (!q.step())
                return std::nullopt;
            Json r = Json::object();
            // Column m of the SELECT belongs to kCommissionMembers[m]; the percent column is
            // therefore answered as "commission".
            for (int m = 0; m < 4; ++m)
                r[kCommissionMembers[static_cast<size_t>(m)]] = decimalText(q.real(m));
            return r;
        };
        Json data = Json::object();
        if (auto r = record("general"))
            data["general"] = *r;
        if (auto r = record("gold"))
            data["gold"] = *r;
        // The client gets silver and diamond as one record. Silver's row is used when there is
        // one, and diamond's only when there is not, so differing values for the two would show as
        // silver's.
        if (auto r = record("silver"))
            data["silver_diamond"] = *r;
        else if (auto d = record("diamond"))
            data["silver_diamond"] = *d;
        Json answer = success();
        answer["data"] = std::move(data);
        return answer;
    });
}

Json subParties(const Input& in, Store& store)
{
    const auto id = in.id("main_franchise_id");
    return store.run([&](Db& db) {
        requireParty(db, id);
        Json list = Json::array();
        // Lists direct children only, whatever their status. The id breaks ties between equal
        // names, which keeps the order stable from call to call.
        auto q = db.prepare("SELECT id, name, COALESCE(party_code, ''), contact_person, mobile, email, address, city, "
                            "state, pincode, gst_number, logo, status, created_at FROM parties "
                            "WHERE parent_id = ? ORDER BY name, id");
        q.bindAll(id);
        while (q.step())
            list.push_back(Json{{"id", q.integer(0)},
                                {"main_franchise_id", id},
                                {"franchise_name", q.text(1)},
                                {"franchise_code", q.text(2)},
                                {"contact_person", q.text(3)},
                                {"mobile", q.text(4)},
                                {"email", q.text(5)},
                                {"address", q.text(6)},
                                {"city", q.text(7)},
                                {"state", q.text(8)},
                                {"pincode", q.text(9)},
                                {"gst_number", q.text(10)},
                                {"logo", q.text(11)},
                                {"status", q.text(12)},
                                {"created_at", q.text(13)}});
        Json answer = success();
        answer["data"] = std::move(list);
        return answer;
    });
}

// Keeps NULL apart from an empty text: a number that was not asked for is shown as null, not as
// "".
Json nullableText(const Statement& q, int column) { return q.isNull(column) ? Json(nullptr) : Json(q.text(column)); }

// The profile record: the client shows the members it does not hide in the
// record's own order, so the order here is the order on screen.
Json profile(const Input& in, Store& store)
{
    const auto id = in.id("id");
    return store.run([&](Db& db) {
        auto q = db.prepare("SELECT id, parent_id, name, COALESCE(party_code, ''), contact_person, mobile, email, "
                            "address, city, state, pincode, gst_number, pan_number, aadhar_number, logo, pan_image, "
                            "aadhar_image, role, status, created_at, COALESCE(updated_at, created_at) "
                            "FROM parties WHERE id = ?");
        q.bindAll(id);
        if (!q.step())
            throw Refusal("Party not found");
        // The numbers are column positions in the SELECT above, so a column added in the middle
        // shifts all those after it.
        Json record{{"id", q.integer(0)},
                    {"main_franchise_id", q.isNull(1) ? Json(nullptr) : Json(q.integer(1))},
                    {"franchise_name", q.text(2)},
                    {"franchise_code", q.text(3)},
                    {"contactpersonname", q.text(4)},
                    {"mobile", q.text(5)},
                    {"email", q.text(6)},
                    {"address", q.text(7)},
                    {"city", q.text(8)},
                    {"state", q.text(9)},
                    {"pincode", q.text(10)},
                    {"gst_number", q.text(11)},
                    {"pannumber", nullableText(q, 12)},
                    {"aadharnumber", nullableText(q, 13)},
                    {"logo", q.text(14)},
                    {"panimage", q.text(15)},
                    {"aadharimage", q.text(16)},
                    // The member exists in the record; the hash never leaves the server.
                    {"password", nullptr},
                    {"role", q.text(17)},
                    {"status", q.text(18)},
                    {"created_at", q.text(19)},
                    {"updated_at", q.text(20)}};
        // Column 19 is created_at; it is repeated below as the wallet's date.
        const std::string joined = q.text(19);
        // One wallet: the party's available points since it joined.
        auto w = db.prepare("SELECT COALESCE(SUM(company_amount), 0) - COALESCE(SUM(withdraw_amount), 0) "
                            "FROM wallet_entries WHERE party_id = ?");
        // A sum without GROUP BY gives exactly one row even when there are no entries, so the
        // result of step() needs no check, and COALESCE turns the missing sums into 0. Company
        // amounts of 100 and 50 with a withdrawal of 30 give 120.
        w.bindAll(id);
        w.step();
        Json answer = success();
        answer["franchise"] = std::move(record);
        answer["wallet"] = Json::array({Json{{"franchise_amount", money(w.real(0))}, {"created_at", joined}}});
        return answer;
    });
}

// Serves as both JSON names and form fields. The order must match the SELECT in detailsShow and
// the column list in detailsSave, since both work by position.
constexpr std::array<const char*, 5> kDetailMembers{"established_year", "no_of_shops", "business_info",
                                                    "company_specialization", "any_description"};

Json detailsShow(const Input& in, Store& store)
{
    const auto id = in.id("party_id");
    return store.run([&](Db& db) {
        requireParty(db, id);
        auto q = db.prepare("SELECT established_year, no_of_shops, business_info, company_specialization, "
                            "any_description, updated_at FROM party_details WHERE party_id = ?");
        q.bindAll(id);
        // A party that has saved nothing yet still gets a full record, with empty texts and a null
        // updated_at, so the client can fill its form without a special case.
        const bool stored = q.step();
        Json data{{"party_id", id}};
        for (size_t i = 0; i < kDetailMembers.size(); ++i)
            data[kDetailMembers[i]] = stored ? q.text(static_cast<int>(i)) : std::string();
        data["updated_at"] = stored ? Json(q.text(5)) : Json(nullptr);
        Json answer = success();
        answer["data"] = std::move(data);
        return answer;
    });
}

// Kept as typed: the texts are free, none is required.
Json detailsSave(const Input& in, Store& store)
{
    // "insert" is the only action taken, and it serves for later changes as well, because the
    // statement below updates an existing row.
    if (in.required("action") != "insert")
        throw Refusal("Invalid action");
    const auto id = in.id("party_id");
    std::array<std::string, 5> values;
    // A field that is not sent becomes empty, and a save replaces all five texts, so leaving one
    // out clears what was stored.
    for (size_t i = 0; i < kDetailMembers.size(); ++i)
        values[i] = in.text(kDetailMembers[i]).value_or("");
    const std::string now = store.nowText();
    store.run([&](Db& db) {
        requireParty(db, id);
        // Keeps one row per party: the conflict on party_id turns a second insert into an update,
        // where "excluded" stands for the values just offered. SQL needs a unique constraint on
        // party_id for this.
        auto q = db.prepare("INSERT INTO party_details (party_id, established_year, no_of_shops, business_info, "
                            "company_specialization, any_description, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?) "
                            "ON CONFLICT (party_id) DO UPDATE SET established_year = excluded.established_year, "
                            "no_of_shops = excluded.no_of_shops, business_info = excluded.business_info, "
                            "company_specialization = excluded.company_specialization, any_description = "
                            "excluded.any_description, "
                            "updated_at = excluded.updated_at");
        q.bindAll(id, values[0], values[1], values[2], values[3], values[4], now);
        q.run();
    });
    Json answer = success();
    answer["message"] = "Party details saved";
    return answer;
}

} // namespace

// The field named in an access rule is the one the handler reads its party id from, so the two
// must be renamed together. The lambdas hold media by reference, so it has to outlive the router.
void addNetworkEndpoints(Router& router, const Media& media)
{
    // Registration is how a new party comes in: it needs no session.
    router.add("addfranchise",
               Endpoint{[&media](const Input& in, Store& store) { return registerParty(in, store, media); }, true, 200,
                        Access::open()});
    router.add("addsubfranchise",
               Endpoint{[&media](const Input& in, Store& store) { return addSubParty(in, store, media); }, true, 200,
                        Access::writes("main_franchise_id")});
    router.add("commision_for_subadmin", commissionForSubParty, Access::reads("franchise_id"));
    router.add("get_subfranchise", subParties, Access::reads("main_franchise_id"));
    router.add("onefranchiseshow", profile, Access::reads("id"));
    router.add("party_detail_show", detailsShow, Access::reads("party_id"));
    router.add("party_detail_save", detailsSave, Access::writes("party_id"));
}

} // namespace party
