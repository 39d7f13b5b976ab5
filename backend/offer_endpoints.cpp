// Offers a party publishes to its customers, and the scheme's own offers
// (stored without a party).
#include "endpoint.h"
#include "media.h"

namespace party {

namespace {

// Stores, lists and deletes offers, whose rows hold only bare file names while the files lie in
// one folder for images and one for videos. An insert moves the uploads first and then writes the
// row, with KeptFiles removing them if that fails; a delete works the other way round, row first
// and files after. Whether party_id is NULL decides which side an offer belongs to: the party
// handlers work on rows with a party, and schemeOffers reads those without. Paths are rebuilt from
// the bare names whenever an answer needs them.
constexpr std::string_view kOfferFolder = "offer";
// Both folder names appear again as plain text where paths are rebuilt or removed, so a change
// here must be made there too.
constexpr std::string_view kVideoFolder = "video";

// An optional non-negative decimal: an empty field counts as 0.
double optionalAmount(const Input& in, std::string_view key, double maximum)
{
    // Missing and blank fields both give 0. The maximum itself is allowed: with a limit of 100, a
    // value of 100 passes and 100.5 is refused.
    const auto value = in.text(key);
    if (!value || trimmed(*value).empty())
        return 0;
    const auto number = parseDecimal(*value);
    if (!number || *number < 0 || *number > maximum)
        throw Refusal("Invalid " + std::string(key));
    return *number;
}

// An optional date: empty, or "YYYY-MM-DD".
std::string optionalDate(const Input& in, std::string_view key)
{
    // Trimmed before the check, so a field of spaces counts as no date. The text is stored as
    // sent, without conversion.
    const std::string value = trimmed(in.text(key).value_or(""));
    if (!value.empty() && !parseDate(value))
        throw Refusal("Invalid " + std::string(key));
    return value;
}

// Stored media paths are "uploads/<folder>/<name>"; offers keep the name.
std::string fileNameOf(const std::string& relative)
{
    // "uploads/offer/ab.png" becomes "ab.png". Empty stays empty, which is how an offer without a
    // file is stored.
    return relative.empty() ? relative : relative.substr(relative.rfind('/') + 1);
}

// The reverse of fileNameOf: puts the folder back in front, or gives null when there is no file.
Json nameOrNull(const std::string& folder, const std::string& name)
{
    return name.empty() ? Json(nullptr) : Json("uploads/" + folder + "/" + name);
}

Json offerInsert(const Input& in, Store& store, const Media& media)
{
    const auto partyId = in.id("franchise_id");
    const std::string title = trimmed(in.text("title").value_or(""));
    if (title.empty())
        throw Refusal("title is required");
    const std::string description = trimmed(in.text("description").value_or(""));
    const double discount = optionalAmount(in, "discount_value", 100);
    const double minimum = optionalAmount(in, "min_purchase", 1e12);
    const std::string start = optionalDate(in, "start_date");
    const std::string end = optionalDate(in, "end_date");
    const std::string now = store.nowText();

    // The party is checked in a run of its own before any file is moved, so files are kept only
    // for a party that passed.
    store.run([&](Db& db) { requireParty(db, partyId); });
    KeptFiles kept(media);
    // Both files are optional. KeptFiles remembers the full relative path itself, so shortening
    // the name here does not affect its cleanup.
    const std::string image = fileNameOf(kept.keep(in.file("image"), kOfferFolder));
    const std::string video = fileNameOf(kept.keep(in.file("video"), kVideoFolder));
    const auto id = store.run([&](Db& db) {
        auto q = db.prepare("INSERT INTO offers (party_id, title, description, discount_value, min_purchase, "
                            "start_date, end_date, image, video, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q.bindAll(partyId, title, description, discount, minimum, start, end, image, video, now);
        q.run();
        return db.lastInsertId();
    });
    // Reached only once the row is stored; an exception before this point removes both files
    // again.
    kept.commit();

    Json answer = success();
    answer["message"] = "Offer added successfully";
    // An absent image is answered as an empty string but an absent video as null, the same shape
    // fetchOffers gives.
    answer["data"] =
        Json{{"id", id},
             {"image", image},
             {"video", video.empty() ? Json(nullptr) : Json(video)},
             {"uploads", Json{{"image", nameOrNull("offer", image)}, {"video", nameOrNull("video", video)}}}};
    return answer;
}

Json fetchOffers(const Input& in, Store& store)
{
    const auto partyId = in.id("franchise_id");
    return store.run([&](Db& db) {
        requireParty(db, partyId);
        Json list = Json::array();
        auto q =
            db.prepare("SELECT id, title, description, discount_value, min_purchase, start_date, end_date, "
                       "image, video, created_at FROM offers WHERE party_id = ? ORDER BY created_at DESC, id DESC");
        q.bindAll(partyId);
        while (q.step()) {
            const std::string image = q.text(7);
            const std::string video = q.text(8);
            list.push_back(
                Json{{"id", q.integer(0)},
                     {"franchise_id", partyId},
                     {"title", q.text(1)},
                     {"description", q.text(2)},
                     {"discount_value", q.real(3)},
                     {"min_purchase", q.real(4)},
                     {"start_date", q.text(5).empty() ? Json(nullptr) : Json(q.text(5))},
                     {"end_date", q.text(6).empty() ? Json(nullptr) : Json(q.text(6))},
                     {"image", image},
                     {"video", video.empty() ? Json(nullptr) : Json(video)},
                     {"uploads", Json{{"image", nameOrNull("offer", image)}, {"video", nameOrNull("video", video)}}},
                     {"created_at", q.text(9)}});
        }
        Json answer = success();
        answer["data"] = std::move(list);
        return answer;
    });
}

Json deleteOffer(const Input& in, Store& store, const Media& media)
{
    const auto offerId = in.id("offer_id");
    // The names must be read before the row goes, since nothing else records them. They are handed
    // out of the run so that the files are removed only after the delete has succeeded.
    const auto files = store.run([&](Db& db) {
        // The scheme's own offers are not a party's to delete.
        auto q = db.prepare("SELECT image, video FROM offers WHERE id = ? AND party_id IS NOT NULL");
        q.bindAll(offerId);
        if (!q.step())
            throw Refusal("Offer not found");
        std::pair<std::string, std::string> names{q.text(0), q.text(1)};
        // Deletes by id alone; the lookup above has already ruled out the scheme's offers.
        auto del = db.prepare("DELETE FROM offers WHERE id = ?");
        del.bindAll(offerId);
        del.run();
        return names;
    });
    // The check keeps an offer without a file from asking for the removal of the bare folder path.
    if (!files.first.empty())
        media.remove("uploads/offer/" + files.first);
    if (!files.second.empty())
        media.remove("uploads/video/" + files.second);
    Json answer = success();
    answer["message"] = "Offer deleted successfully";
    return answer;
}

// The scheme's offers carry full addresses: the client shows them as given.
Json schemeOffers(const Input& in, Store& store)
{
    // Without an origin the base is empty, and the client gets the relative path
    // "uploads/offer/..." instead of a full address.
    const std::string base = in.origin().empty() ? std::string() : in.origin() + "/API/";
    return store.run([&](Db& db) {
        Json list = Json::array();
        auto q = db.prepare("SELECT id, title, description, start_date, end_date, image, video, created_at "
                            "FROM offers WHERE party_id IS NULL ORDER BY created_at DESC, id DESC");
        while (q.step()) {
            const std::string image = q.text(5);
            const std::string video = q.text(6);
            // rfind with position 0 can match only at the start, so this tests for a prefix. A
            // video may be stored as a link elsewhere, which is passed on unchanged; an image is
            // treated as a stored file name.
            const bool videoIsLink = video.rfind("http://", 0) == 0 || video.rfind("https://", 0) == 0;
            list.push_back(Json{{"id", q.integer(0)},
                                {"title", q.text(1)},
                                {"description", q.text(2)},
                                {"image", image.empty() ? image : base + "uploads/offer/" + image},
                                {"video", video.empty() || videoIsLink ? video : base + "uploads/video/" + video},
                                {"start_date", q.text(3).empty() ? Json(nullptr) : Json(q.text(3))},
                                {"end_date", q.text(4).empty() ? Json(nullptr) : Json(q.text(4))},
                                {"created_at", q.text(7)}});
        }
        Json answer = success();
        answer["offers"] = std::move(list);
        return answer;
    });
}

// The party a party offer belongs to; 0 for the scheme's own offers.
std::optional<std::int64_t> offerOwner(Db& db, std::int64_t offer)
{
    // Tells two cases apart: an unknown offer gives no value, while a scheme offer gives 0.
    auto q = db.prepare("SELECT COALESCE(party_id, 0) FROM offers WHERE id = ?");
    q.bindAll(offer);
    return q.step() ? std::optional<std::int64_t>(q.integer(0)) : std::nullopt;
}

} // namespace

void addOfferEndpoints(Router& router, const Media& media)
{
    router.add("offer_insert",
               Endpoint{[&media](const Input& in, Store& store) { return offerInsert(in, store, media); }, true, 200,
                        Access::writes("franchise_id")});
    router.add("fetch_offer", fetchOffers, Access::reads("franchise_id"));
    // The request names an offer and not a party, so the access rule is given offerOwner to find
    // the party behind it.
    router.add(
        "delete_offer", [&media](const Input& in, Store& store) { return deleteOffer(in, store, media); },
        Access::writesOwned("offer_id", offerOwner));
    router.add("admin_offer_fetch", schemeOffers, Access::token());
}

} // namespace party
