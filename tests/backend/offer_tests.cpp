/*
 * Drives the offer endpoints over HTTP and checks both their JSON answers and the files they leave
 * in storage. SetUp fetches the demo party's id, and offerParts builds a valid set of text parts
 * that a test then extends with files or spoils in one field. Inserted offers are read back
 * through fetch_offer and the media address, so the record, the reported path and the served bytes
 * have to agree. Listings from storedFiles, taken around the requests, show whether a refusal or a
 * deletion left a file behind.
 */
#include "backend_fixture.h"

#include "seed.h"

#include <fstream>
#include <limits>
#include <regex>

namespace party::test {
namespace {

class OfferTest : public BackendTest {
protected:
    // The base set-up runs first, so that loginId finds the fixture ready. The id is kept as text
    // because it is sent as a form field.
    void SetUp() override {
        BackendTest::SetUp();
        party_ = std::to_string(loginId(kDemoMobile));
    }

    // Gives a complete offer that the server accepts as it stands. The empty file name and content
    // type make these parts plain text fields. Callers append file parts or overwrite one field by
    // name, so a refusal can be traced to that change.
    httplib::MultipartFormDataItems offerParts(const std::string& title) const {
        return {{"title", title, "", ""},
                {"description", "Twenty off", "", ""},
                {"discount_value", "20", "", ""},
                {"min_purchase", "1500", "", ""},
                {"start_date", "2024-05-01", "", ""},
                {"end_date", "2024-05-31", "", ""},
                {"franchise_id", party_, "", ""}};
    }

    Json offers() { return postForm("fetch_offer", {{"franchise_id", party_}}); }

    // Takes a path below /API/ without a leading slash. A failed request and a status other than
    // 200 both give "<missing>", so tests can compare the result directly, whether they expect the
    // bytes or their absence.
    std::string fetchMedia(const std::string& relative) {
        const auto result = client_->Get(("/API/" + relative).c_str());
        return result && result->status == 200 ? result->body : std::string("<missing>");
    }

    std::string party_;
};

// Opens with the eight-byte PNG signature; the rest is no real image. It is built from a C string,
// so a zero byte added here would cut it short.
const std::string kPicture = "\x89PNG\r\n\x1a\n picture bytes";
const std::string kVideo(300 * 1024, 'v');

// Every round removes the offer it added, which is why the checks at the end of a round can expect
// an empty video folder rather than compare with an earlier listing.
TEST_F(OfferTest, InsertedOfferIsFetchedWithItsFilesAndDeletedWithThem) {
    struct Case {
        const char* what;
        bool image, video;
    };
    const Case cases[] = {
        {"no files", false, false}, {"picture", true, false}, {"picture and video", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parts = offerParts(c.what);
        // The upper-case extension and the generic content type are deliberate: the stored name
        // must still end in ".png", so the ending comes from the client's file name in lower case
        // and not from the declared type.
        if (c.image)
            parts.push_back({"image", kPicture, "poster.PNG", "application/octet-stream"});
        if (c.video)
            parts.push_back({"video", kVideo, "promo.mp4", "application/octet-stream"});
        const Json added = postMultipart("offer_insert", parts);
        ASSERT_EQ(added["success"], true) << added.dump();
        EXPECT_EQ(added["message"], "Offer added successfully");
        const auto id = added["data"]["id"].get<std::int64_t>();

        // Stays null unless the new id is in the list, so the is_object check below stops the test
        // before the fields of a missing record are read.
        Json record;
        const Json listed = offers();
        for (const auto& o : listed["data"])
            if (o["id"] == id)
                record = o;
        ASSERT_TRUE(record.is_object());
        EXPECT_EQ(record["title"], c.what);
        // The values went out as the text "20" and "1500" and must come back as JSON numbers; a
        // string "20" would not equal 20.0.
        EXPECT_EQ(record["discount_value"], 20.0);
        EXPECT_EQ(record["min_purchase"], 1500.0);
        EXPECT_EQ(record["start_date"], "2024-05-01");
        EXPECT_EQ(record["end_date"], "2024-05-31");
        const std::string image = record["image"];
        if (c.image) {
            EXPECT_TRUE(std::regex_match(image, std::regex("[0-9a-f]{32}\\.png"))) << image;
            EXPECT_EQ(record["uploads"]["image"], "uploads/offer/" + image);
            EXPECT_EQ(fetchMedia("uploads/offer/" + image), kPicture);
        } else {
            EXPECT_EQ(image, "");
        }
        if (c.video) {
            const std::string video = record["uploads"]["video"];
            // The record holds the bare name and "uploads" the whole path. Cutting after the last
            // slash turns a path ending in "/abc.mp4" into "abc.mp4".
            EXPECT_EQ(record["video"], video.substr(video.rfind('/') + 1));
            EXPECT_EQ(fetchMedia(video), kVideo);
        } else {
            // An absent video is null, whereas an absent picture is an empty string; both forms
            // are part of what is checked.
            EXPECT_TRUE(record["video"].is_null());
            EXPECT_TRUE(record["uploads"]["video"].is_null());
        }

        const Json deleted = postForm("delete_offer", {{"offer_id", std::to_string(id)}});
        EXPECT_EQ(deleted["success"], true) << deleted.dump();
        const Json remaining = offers();
        for (const auto& o : remaining["data"])
            EXPECT_NE(o["id"], id);
        if (c.image) {
            EXPECT_EQ(fetchMedia("uploads/offer/" + image), "<missing>");
        }
        EXPECT_TRUE(storedFiles("video").empty());
        // A second deletion of the same id must find nothing, which shows that the row is gone as
        // well as its files.
        EXPECT_EQ(postForm("delete_offer", {{"offer_id", std::to_string(id)}})["message"], "Offer not found");
    }
    EXPECT_TRUE(storedFiles("../.incoming").empty()) << "upload leftovers";
}

TEST_F(OfferTest, ClientFileNamesNeverBecomePaths) {
    struct Case {
        const char* fileName;
        const char* extension;
    };
    // The second column is the ending the stored name must keep. Accepted endings survive in lower
    // case, so "evil.JPG" gives ".jpg"; for the others, such as ".gz" or ".svg", the upload still
    // succeeds but is stored with no ending at all.
    const Case cases[] = {
        {"../../x.png", ".png"},
        {"..\\..\\evil.JPG", ".jpg"},
        {"/etc/passwd", ""},
        {"a/b/../../../y.gif", ".gif"},
        {".hidden", ""},
        {"name.tar.gz", ""},
        {"photo.jpeg;rm -rf", ""},
        {"drawing.svg", ""},
        {"page.HTML", ""},
        {"run.exe", ""},
        {"still.webp", ".webp"},
        {"scan.TIFF", ".tiff"},
        {"clip.mpg", ".mpg"},
        {"clip.superlongext", ""},
        {"", ""},
    };
    const auto before = storedFiles("offer");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        auto parts = offerParts("Name test");
        parts.push_back({"image", kPicture, c.fileName, "application/octet-stream"});
        const Json added = postMultipart("offer_insert", parts);
        ASSERT_EQ(added["success"], true) << added.dump();
        const std::string image = added["data"]["image"];
        // An empty file name makes the part a text field: no file at all.
        if (*c.fileName == '\0') {
            EXPECT_EQ(image, "");
            continue;
        }
        // regex_match has to cover the whole name, so with an empty extension only the 32 hex
        // digits are accepted and a leftover such as ".exe" fails.
        EXPECT_TRUE(std::regex_match(image, std::regex(std::string("[0-9a-f]{32}") + c.extension))) << image;
        EXPECT_EQ(fetchMedia("uploads/offer/" + image), kPicture);
    }
    // One file per case except the last, whose empty file name stores nothing: 15 cases add 14
    // files. Two uploads sharing a name would make the count fall short.
    EXPECT_EQ(storedFiles("offer").size(), before.size() + std::size(cases) - 1);
    // These are the places a climbing name could reach: the data folder, the media folder in it
    // and the folder above both.
    for (const char* escaped : {"x.png", "y.gif", "evil.JPG"}) {
        EXPECT_FALSE(std::filesystem::exists(dir_ / escaped));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "media" / escaped));
        EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / escaped));
    }
}

// A picture and a video go along with every refused offer, so each case has uploads that must be
// cleared away once the text fields are found invalid.
TEST_F(OfferTest, RefusedOfferLeavesNoFiles) {
    struct Case {
        const char* what;
        const char* field;
        const char* value;
        const char* message;
    };
    // Each case replaces one field of a valid offer, so the message can only be about that field.
    // "2024-02-30" has the right form but names no day, as February 2024 ended on the 29th;
    // checking the pattern alone would let it through.
    const Case cases[] = {
        {"no party", "franchise_id", "N/A", "Invalid franchise_id"},
        {"unknown party", "franchise_id", "9999", "Party not found"},
        {"blank title", "title", "   ", "title is required"},
        {"discount not a number", "discount_value", "ten", "Invalid discount_value"},
        {"discount above 100", "discount_value", "120", "Invalid discount_value"},
        {"negative minimum", "min_purchase", "-5", "Invalid min_purchase"},
        {"date in another form", "end_date", "31/05/2024", "Invalid end_date"},
        {"no such day", "start_date", "2024-02-30", "Invalid start_date"},
    };
    const auto before = storedFiles("offer");
    const size_t offersBefore = offers()["data"].size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parts = offerParts("Refused");
        for (auto& p : parts)
            if (p.name == c.field)
                p.content = c.value;
        parts.push_back({"image", kPicture, "poster.png", "application/octet-stream"});
        parts.push_back({"video", kVideo, "promo.mp4", "application/octet-stream"});
        const Json answer = postMultipart("offer_insert", parts);
        EXPECT_EQ(answer["success"], false);
        EXPECT_EQ(answer["message"], c.message);
    }
    // Compares the listings themselves and not just their sizes, so a file swapped for another
    // would show too.
    EXPECT_EQ(storedFiles("offer"), before);
    EXPECT_TRUE(storedFiles("video").empty());
    EXPECT_TRUE(storedFiles("../.incoming").empty());
    EXPECT_EQ(offers()["data"].size(), offersBefore);
}

TEST_F(OfferTest, SchemeOffersCarryFullAddressesAndCannotBeDeletedByAParty) {
    const Json answer = get("admin_offer_fetch.php");
    ASSERT_EQ(answer["success"], true);
    ASSERT_EQ(answer["offers"].size(), 2u);
    const std::string origin = "http://127.0.0.1:" + std::to_string(port_);
    int videos = 0;
    for (const auto& o : answer["offers"]) {
        const std::string image = o["image"];
        ASSERT_EQ(image.rfind(origin + "/API/uploads/offer/", 0), 0u) << image;
        // Skipping the origin and the five characters of "/API/" leaves the relative path that
        // fetchMedia expects, since it puts "/API/" in front again. Only the eight signature bytes
        // are compared.
        EXPECT_EQ(fetchMedia(image.substr(origin.size() + 5)).substr(0, 8), "\x89PNG\r\n\x1a\n");
        // Adds the truth value of the prefix test, so this counts the offers whose video is an
        // https address: one of the two.
        videos += o["video"].get<std::string>().rfind("https://", 0) == 0;
        // The refusal reads the same as for an id that does not exist. The final count confirms
        // that both offers are still there.
        EXPECT_EQ(
            postForm("delete_offer", {{"offer_id", std::to_string(o["id"].get<std::int64_t>())}})["message"],
            "Offer not found");
    }
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(get("admin_offer_fetch.php")["offers"].size(), 2u);
}

// Each file part is held to its cap on the bytes actually written: the
// request's own length says nothing about how its parts divide it.
TEST_F(OfferTest, UploadsAreCappedPerFileOnTheBytesWritten) {
    UploadLimits limits;
    limits.picture = 1000;
    limits.video = 4000;
    server_->setUploadLimits(limits);
    const size_t before = storedFiles("offer").size() + storedFiles("video").size();
    struct Case {
        const char* field;
        size_t size;
        bool kept;
    };
    // The caps are inclusive: 1000 bytes of picture pass and 1001 do not, likewise 4000 and 4001
    // for video. The last case, 307201 bytes, goes far beyond the cap instead of just over it.
    const Case cases[] = {
        {"image", 1000, true},  {"image", 1001, false},           {"video", 4000, true},
        {"video", 4001, false}, {"image", 300 * 1024 + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(c.size));
        auto parts = offerParts("Capped");
        // Both fields use the name "file.mp4", so the cap must follow the form field: an image of
        // 1001 bytes is refused although it would fit the video cap.
        parts.push_back({c.field, std::string(c.size, 'x'), "file.mp4", "application/octet-stream"});
        httplib::Client fresh("127.0.0.1", port_);
        const auto result = fresh.Post("/API/offer_insert.php", parts);
        ASSERT_TRUE(result);
        const Json answer = parseAnswer(result);
        EXPECT_EQ(answer["success"], c.kept) << answer.dump();
        if (!c.kept) {
            EXPECT_EQ(result->status, 413);
            EXPECT_EQ(answer["message"], "File too large");
        }
        EXPECT_TRUE(storedFiles("../.incoming").empty()) << "upload leftovers";
    }
    // Only the two cases at exactly their cap, 1000 and 4000 bytes, leave a file.
    EXPECT_EQ(storedFiles("offer").size() + storedFiles("video").size(), before + 2);
}

// Under the free-space floor no file part is written; requests without files
// go on as before.
TEST_F(OfferTest, UploadsAreRefusedUnderTheFreeSpaceFloor) {
    UploadLimits limits;
    // No disk can have this much free, so the refusal is certain without filling one up.
    limits.freeSpaceFloor = std::numeric_limits<std::uintmax_t>::max();
    server_->setUploadLimits(limits);
    const auto before = storedFiles("offer");
    auto parts = offerParts("No room");
    parts.push_back({"image", kPicture, "poster.png", "application/octet-stream"});
    const auto result = client_->Post("/API/offer_insert.php", parts);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 507);
    EXPECT_EQ(parseAnswer(result)["message"], "The server is out of disk space; try again later");
    EXPECT_EQ(storedFiles("offer"), before);
    EXPECT_TRUE(storedFiles("../.incoming").empty());

    // The impossible floor is still in force here, which shows that it is applied to file parts
    // and not to the request as a whole.
    EXPECT_EQ(postMultipart("offer_insert", offerParts("Text only"))["success"], true);
}

} // namespace
} // namespace party::test
