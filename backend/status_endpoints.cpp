// Commission settings per category; the side menu reads a party as active
// when any of these answers carries settings.
#include "categories.h"
#include "endpoint.h"

namespace party {

namespace {

// At most one row comes back, since the schema makes party and category unique together. The row
// holds only the percentage, so the display name and minimum bill come from the category table. A
// key that table lacks is shown as it stands, with a minimum of 0.
Json settingsOf(Db& db, std::int64_t partyId, std::string_view key)
{
    Json list = Json::array();
    auto q = db.prepare("SELECT id, category, percent, created_at FROM commission_settings "
                        "WHERE party_id = ? AND category = ? ORDER BY id");
    q.bindAll(partyId, key);
    const auto category = categoryByKey(key);
    while (q.step())
        list.push_back(Json{{"id", q.integer(0)},
                            {"franchise_id", partyId},
                            {"category", category ? category->name : key},
                            {"commission", q.real(2)},
                            {"minimum_amount", category ? category->minimumBill : 0.0},
                            {"created_at", q.text(3)}});
    return list;
}

// The three form endpoints answer under "general" whatever their category.
Handler categoryEndpoint(std::string key)
{
    // The key is captured by value because the router keeps this handler long after
    // categoryEndpoint has returned.
    return [key](const Input& in, Store& store) {
        const auto id = in.id("franchise_id");
        return store.run([&](Db& db) {
            requireParty(db, id);
            Json list = settingsOf(db, id, key);
            // Emptiness is tested before the list is moved away below. A refusal therefore still
            // carries "general", as an empty array.
            Json answer = list.empty() ? refusal("No commission settings found") : success();
            answer["general"] = std::move(list);
            return answer;
        });
    };
}

Json diamondShow(const Input& in, Store& store)
{
    const auto id = in.id("franchise_id");
    return store.run([&](Db& db) {
        requireParty(db, id);
        // Same lookup as the form endpoints, but this answer puts its rows under "data".
        Json list = settingsOf(db, id, "diamond");
        Json answer = list.empty() ? refusal("No diamond settings found") : success();
        answer["data"] = std::move(list);
        return answer;
    });
}

} // namespace

// The field named in each access rule must be the one its handler reads, because access is checked
// on that field before the handler runs.
void addStatusEndpoints(Router& router)
{
    router.add("fetch_general_commission", categoryEndpoint("general"), Access::reads("franchise_id"));
    router.add("fetch_silver_commission", categoryEndpoint("silver"), Access::reads("franchise_id"));
    router.add("fetch_gold_commission", categoryEndpoint("gold"), Access::reads("franchise_id"));
    router.add("diamond_show", diamondShow, Access::reads("franchise_id"));
}

} // namespace party
