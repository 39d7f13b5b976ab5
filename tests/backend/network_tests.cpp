#include "backend_fixture.h"

#include "seed.h"

namespace party::test {
namespace {

class NetworkTest : public BackendTest {
protected:
    // The base must run first: the login below needs the server and client it creates.
    void SetUp() override {
        BackendTest::SetUp();
        party_ = std::to_string(loginId(kDemoMobile));
    }

    // Mobile and code are parameters because both must be unused for a registration to succeed.
    // Each part holds name, content, file name and content type; the last two are filled only for
    // the three pictures.
    static httplib::MultipartFormDataItems registration(const std::string& mobile, const std::string& code) {
        return {{"franchise_name", "Lakshmi Stores", "", ""},
                {"franchise_code", code, "", ""},
                {"address", "7 Temple Street", "", ""},
                {"city", "Madurai", "", ""},
                {"state", "Tamil Nadu", "", ""},
                {"pincode", "625001", "", ""},
                {"gst_number", "33AAAAA0000A1Z5", "", ""},
                {"mobile", mobile, "", ""},
                {"password", "lakshmi99", "", ""},
                {"contactpersonname", "Lakshmi Devi", "", ""},
                {"role", "franchise", "", ""},
                {"pannumber", "AAAAA0000A", "", ""},
                {"aadharnumber", "999988887777", "", ""},
                {"logo", "logo bytes", "logo.png", "application/octet-stream"},
                {"panimage", "pan bytes", "pan.jpg", "application/octet-stream"},
                {"aadharimage", "aadhar bytes", "../aadhar.jpeg", "application/octet-stream"}};
    }

    // Not static, unlike the builder above: it asks the server for the main party's commission
    // each time and needs party_ for that.
    httplib::MultipartFormDataItems subParty(const std::string& mobile, const std::string& code) {
        httplib::MultipartFormDataItems parts{{"main_franchise_id", party_, "", ""},
                                              {"franchise_name", "Anand Provisions", "", ""},
                                              {"franchise_code", code, "", ""},
                                              {"address", "3 Market Road", "", ""},
                                              {"city", "Mysuru", "", ""},
                                              {"state", "Karnataka", "", ""},
                                              {"pincode", "570001", "", ""},
                                              {"gst_number", "29BBBBB1111B1Z5", "", ""},
                                              {"mobile", mobile, "", ""},
                                              {"contact_person", "Anand K", "", ""},
                                              {"password", "anand123", "", ""},
                                              {"role", "franchise", "", ""}};
        // The demo store's settings, relayed as the client does.
        const Json commission = postForm("commision_for_subadmin", {{"franchise_id", party_}})["data"];
        // The first name is the prefix of the form's fields, the second the key in the commission
        // answer. They differ for silver, whose single group of values serves silver and diamond
        // alike.
        const std::pair<const char*, const char*> groups[] = {
            {"general", "general"}, {"gold", "gold"}, {"silver", "silver_diamond"}};
        // Sends four fields for each of the three groups, twelve in all, for example
        // gold_divide_by. The answer holds these values as text, so they pass on unchanged; a
        // group it lacks is sent as "0" in all four fields.
        for (const auto& [prefix, key] : groups)
            for (const char* member :
                 {"commission", "company_percentage", "customer_percentage", "divide_by"})
                parts.push_back({std::string(prefix) + "_" + member,
                                 commission.contains(key) ? commission[key][member].get<std::string>() : "0",
                                 "", ""});
        parts.push_back({"logo", "sub logo", "shop.webp", "application/octet-stream"});
        return parts;
    }

    // Works on its own copy of the parts. An empty value means that the field is left out, not
    // sent empty, so a test for a blank field has to pass spaces.
    static httplib::MultipartFormDataItems with(httplib::MultipartFormDataItems parts,
                                                const std::string& name, const std::string& value) {
        // Removing the old part first keeps the name from being sent twice.
        std::erase_if(parts, [&](const auto& p) { return p.name == name; });
        if (!value.empty())
            parts.push_back({name, value, "", ""});
        return parts;
    }

    // Id of the demo party, kept as text because form fields and query strings need it so.
    std::string party_;
};

TEST_F(NetworkTest, ResetPasswordThenLogInWithTheNewOne) {
    const Json reset =
        postJson("forgot_password_franchise", {{"mobile", kDemoMobile}, {"new_password", "fresh pass  "}});
    ASSERT_EQ(reset["success"], true) << reset.dump();
    EXPECT_EQ(login(kDemoMobile, kDemoPassword)["success"], false);
    // The login trims the password it sends; so does the reset.
    EXPECT_EQ(login(kDemoMobile, "fresh pass")["success"], true);

    // The second number belongs to the administrator, yet gets the same answer as one nobody has:
    // this reset serves only parties. A password of spaces counts as missing, which fits the
    // trimming above.
    const std::pair<Json, const char*> refusals[] = {
        {Json{{"mobile", "9000000099"}, {"new_password", "whatever1"}}, "Mobile number not registered"},
        {Json{{"mobile", "9123456780"}, {"new_password", "whatever1"}}, "Mobile number not registered"},
        {Json{{"mobile", kDemoMobile}, {"new_password", "   "}}, "new_password is required"},
        {Json{{"new_password", "whatever1"}}, "mobile is required"},
    };
    for (const auto& [body, message] : refusals) {
        SCOPED_TRACE(body.dump());
        const Json answer = postJson("forgot_password_franchise", body);
        EXPECT_EQ(answer["success"], false);
        EXPECT_EQ(answer["message"], message);
    }
    EXPECT_EQ(login("9123456780", kDemoPassword)["success"], true) << "the administrator keeps its password";
}

TEST_F(NetworkTest, RegisteredPartyLogsInAtOnce) {
    const Json added = postMultipart("addfranchise", registration("9555000001", "LAK2001"));
    ASSERT_EQ(added["success"], true) << added.dump();
    // No approval or other step lies between registering and this login.
    const Json session = login("9555000001", "lakshmi99");
    ASSERT_EQ(session["success"], true) << session.dump();
    EXPECT_EQ(session["data"]["role"], "franchise");
    EXPECT_EQ(session["data"]["party_code"], "LAK2001");
    // A party registered on its own has no parent; a sub-party would show its main party's id
    // here.
    EXPECT_TRUE(session["data"]["parent_id"].is_null());
    // Four files are in the folder before the test registers anyone, and the accepted registration
    // adds its three pictures.
    EXPECT_EQ(storedFiles("franchise").size(), 4u + 3u);

    // Posts one faulty registration and expects exactly this message. Apart from the "taken"
    // cases, each call uses a mobile and code of its own, so that the named fault is the only one.
    const auto refused = [&](const char* what, const httplib::MultipartFormDataItems& parts,
                             const char* message) {
        SCOPED_TRACE(what);
        const Json answer = postMultipart("addfranchise", parts);
        EXPECT_EQ(answer["success"], false);
        EXPECT_EQ(answer["message"], message);
    };
    refused("mobile taken", registration("9555000001", "LAK2002"), "Mobile number already registered");
    // KIV1001 is a code the demo data already uses, whereas the mobile is new.
    refused("code taken", registration("9555000002", "KIV1001"), "Party code already in use");
    refused("other role", with(registration("9555000003", "LAK2003"), "role", "admin"), "Invalid role");
    // The empty value drops the whole picture part from the form.
    refused("no PAN picture", with(registration("9555000004", "LAK2004"), "panimage", ""),
            "panimage is required");
    // Here the field is sent, but with two spaces, and is treated as if it were missing.
    refused("blank city", with(registration("9555000005", "LAK2005"), "city", "  "), "city is required");
    EXPECT_EQ(storedFiles("franchise").size(), 4u + 3u) << "refused registrations keep no pictures";
    // The number from the refused "admin" registration must not have become an account.
    EXPECT_EQ(login("9555000003", "lakshmi99")["success"], false);
}

TEST_F(NetworkTest, SubPartyIsListedWithItsLogoAndInheritedCommission) {
    const Json added = postMultipart("addsubfranchise", subParty("9555000010", "ANP3001"));
    ASSERT_EQ(added["success"], true) << added.dump();
    EXPECT_EQ(added["message"], "Sub party added successfully");

    const Json list = postForm("get_subfranchise", {{"main_franchise_id", party_}});
    ASSERT_EQ(list["success"], true);
    std::vector<std::string> names;
    // Stays null if the new code is not in the list, which the is_object check after the loop
    // reports before the members are read.
    Json sub;
    for (const auto& s : list["data"]) {
        names.push_back(s["franchise_name"]);
        if (s["franchise_code"] == "ANP3001")
            sub = s;
    }
    // The new party is expected ahead of the one from the demo data, so the order counts as well
    // as the content.
    EXPECT_EQ(names, (std::vector<std::string>{"Anand Provisions", "Sharma Kirana"}));
    ASSERT_TRUE(sub.is_object());
    for (const char* key : {"franchise_code", "address", "city", "state", "pincode", "gst_number", "mobile"})
        EXPECT_TRUE(sub[key].is_string()) << key;
    // The stored logo is a path relative to /API/, not a full address. Fetching it proves that the
    // path works and that the uploaded bytes came back unaltered.
    const auto logo = client_->Get(("/API/" + sub["logo"].get<std::string>()).c_str());
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->body, "sub logo");

    const Json session = login("9555000010", "anand123");
    ASSERT_EQ(session["success"], true);
    // The session gives the parent as a number while party_ is text, hence the conversion.
    EXPECT_EQ(session["data"]["parent_id"], std::stoll(party_));
    const std::string subId = std::to_string(session["data"]["id"].get<std::int64_t>());
    // These figures are the main party's, relayed through the form and now stored as the
    // sub-party's own. Diamond gives 3.0 like silver because both come from the one silver group.
    EXPECT_EQ(postForm("fetch_general_commission", {{"franchise_id", subId}})["general"][0]["commission"],
              2.0);
    EXPECT_EQ(postForm("fetch_gold_commission", {{"franchise_id", subId}})["general"][0]["commission"], 4.0);
    EXPECT_EQ(postForm("fetch_silver_commission", {{"franchise_id", subId}})["general"][0]["commission"],
              3.0);
    EXPECT_EQ(get("diamond_show.php?franchise_id=" + subId)["data"][0]["commission"], 3.0);
    // The sub-party can pass its settings on in turn. Here the values are text, "40", while the
    // fetch endpoints above give numbers.
    const Json relayed = postForm("commision_for_subadmin", {{"franchise_id", subId}});
    EXPECT_EQ(relayed["data"]["gold"]["company_percentage"], "40");

    // Sent when the commission answer never came: no settings at all.
    const Json bare = postMultipart(
        "addsubfranchise",
        with(with(with(subParty("9555000011", "ANP3002"), "general_commission", "0"), "gold_commission", "0"),
             "silver_commission", "0"));
    // Only the three commission fields were set to "0"; the percentages and divisors were still
    // sent. A zero commission is therefore enough for a group not to be stored, and the relayed
    // data is an empty object.
    ASSERT_EQ(bare["success"], true) << bare.dump();
    EXPECT_EQ(postForm("commision_for_subadmin",
                       {{"franchise_id",
                         std::to_string(
                             login("9555000011", "anand123")["data"]["id"].get<std::int64_t>())}})["data"],
              Json::object());
    // A divisor that is no number refuses the whole request, and the message names the field.
    EXPECT_EQ(postMultipart("addsubfranchise",
                            with(subParty("9555000012", "ANP3003"), "gold_divide_by", "x"))["message"],
              "Invalid gold_divide_by");
    EXPECT_EQ(
        postMultipart("addsubfranchise", with(subParty("9555000013", "ANP3004"), "logo", ""))["message"],
        "logo is required");
    // An id of 0 is refused as invalid rather than answered with an empty list.
    EXPECT_EQ(postForm("get_subfranchise", {{"main_franchise_id", "0"}})["message"],
              "Invalid main_franchise_id");
}

TEST_F(NetworkTest, ProfileRecordKeepsItsMemberOrderAndHidesThePassword) {
    const Json answer = get("onefranchiseshow.php?id=" + party_);
    ASSERT_EQ(answer["success"], true) << answer.dump();
    const Json& record = answer["franchise"];
    // The expected order is not alphabetical, so this passes only if the JSON type keeps members
    // in the order they were added and the server adds them in this one. Adding or moving a member
    // means changing the list below.
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items())
        keys.push_back(key);
    const std::vector<std::string> expected{"id",
                                            "main_franchise_id",
                                            "franchise_name",
                                            "franchise_code",
                                            "contactpersonname",
                                            "mobile",
                                            "email",
                                            "address",
                                            "city",
                                            "state",
                                            "pincode",
                                            "gst_number",
                                            "pannumber",
                                            "aadharnumber",
                                            "logo",
                                            "panimage",
                                            "aadharimage",
                                            "password",
                                            "role",
                                            "status",
                                            "created_at",
                                            "updated_at"};
    EXPECT_EQ(keys, expected);
    // The member itself must stay, with null as its value, since the key list above includes it.
    EXPECT_TRUE(record["password"].is_null());
    // Searches the whole answer, so a hash would be found under any other member too.
    EXPECT_EQ(answer.dump().find("$argon2"), std::string::npos);
    for (const char* picture : {"logo", "panimage", "aadharimage"}) {
        // Each picture member is a path below /API/ that must lead to a file served with the right
        // type.
        const auto served = client_->Get(("/API/" + record[picture].get<std::string>()).c_str());
        ASSERT_TRUE(served);
        EXPECT_EQ(served->get_header_value("Content-Type"), "image/png") << picture;
    }
    // The wallet is a list even for a single record, and its amount is a number, not text.
    ASSERT_EQ(answer["wallet"].size(), 1u);
    EXPECT_EQ(answer["wallet"][0]["franchise_amount"], 21250.0);

    // Party 3 is a sub-party of the demo party. A document number it never gave is null, not an
    // empty text.
    const Json sub = get("onefranchiseshow.php?id=3");
    EXPECT_TRUE(sub["franchise"]["pannumber"].is_null());
    EXPECT_EQ(sub["franchise"]["main_franchise_id"], std::stoll(party_));
    EXPECT_EQ(get("onefranchiseshow.php?id=999")["message"], "Party not found");
}

TEST_F(NetworkTest, DetailsSavedThenShown) {
    // The trailing space, the line break, the empty text and the surrounding spaces are there on
    // purpose: unlike passwords, these fields must come back exactly as sent.
    const Json saved = postJson("party_detail_save", {{"action", "insert"},
                                                      {"party_id", party_},
                                                      {"established_year", "since 1998 "},
                                                      {"no_of_shops", "4"},
                                                      {"business_info", "Groceries\nand more"},
                                                      {"company_specialization", ""},
                                                      {"any_description", "  spaced  "}});
    ASSERT_EQ(saved["success"], true) << saved.dump();
    // "insert" again updates what is stored.
    ASSERT_EQ(postJson("party_detail_save", {{"action", "insert"},
                                             {"party_id", party_},
                                             {"established_year", "since 1998 "},
                                             {"no_of_shops", "5"},
                                             {"business_info", "Groceries\nand more"},
                                             {"company_specialization", ""},
                                             {"any_description", "  spaced  "}})["success"],
              true);
    // Shows the second save, with 5 shops instead of 4, so the repeated "insert" neither failed
    // nor left the older record in front.
    const Json shown = get("party_detail_show.php?party_id=" + party_);
    ASSERT_EQ(shown["success"], true);
    const Json& d = shown["data"];
    EXPECT_EQ(d["established_year"], "since 1998 ");
    // The number of shops is kept and returned as text.
    EXPECT_EQ(d["no_of_shops"], "5");
    EXPECT_EQ(d["business_info"], "Groceries\nand more");
    EXPECT_EQ(d["company_specialization"], "");
    EXPECT_EQ(d["any_description"], "  spaced  ");

    // A party that has saved nothing still gets a record, with empty text in it, so a form can be
    // filled from it without a special case.
    const Json empty = get("party_detail_show.php?party_id=3");
    EXPECT_EQ(empty["data"]["business_info"], "");
    // The party is valid here, so the refusal can only be about the action.
    EXPECT_EQ(postJson("party_detail_save", {{"action", "delete"}, {"party_id", party_}})["message"],
              "Invalid action");
    // The action is valid here, and an empty id is reported as missing rather than as an unknown
    // party.
    EXPECT_EQ(postJson("party_detail_save", {{"action", "insert"}, {"party_id", ""}})["message"],
              "party_id is required");
}

// Commissions are percentages, and a sub-party's no higher than its parent's
// (the demo store: General 2, Silver 3, Gold 4, Diamond 5): a sub-party of a
// million per cent would credit a Rs 2,000 sale twenty million points.
TEST_F(NetworkTest, SubPartyCommissionIsAPercentageWithinItsParents) {
    struct Case {
        const char* field;
        const char* value;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"general_commission", "1000000", "general_commission must be a percentage from 0 to 100"},
        {"gold_commission", "100.5", "gold_commission must be a percentage from 0 to 100"},
        {"silver_company_percentage", "101", "silver_company_percentage must be a percentage from 0 to 100"},
        {"general_customer_percentage", "250",
         "general_customer_percentage must be a percentage from 0 to 100"},
        {"general_commission", "2.5",
         "general_commission cannot be higher than the parent party's General commission of 2%"},
        {"gold_commission", "5",
         "gold_commission cannot be higher than the parent party's Gold commission of 4%"},
        {"silver_commission", "4",
         "silver_commission cannot be higher than the parent party's Silver commission of 3%"},
        {"general_commission", "2", ""},
        {"gold_company_percentage", "100", ""},
        {"general_commission", "0", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        ++n;
        const std::string mobile = "95550200" + std::to_string(10 + n);
        const Json answer = postMultipart(
            "addsubfranchise", with(subParty(mobile, "CAP" + std::to_string(n)), c.field, c.value));
        EXPECT_EQ(answer["success"], *c.message == '\0') << answer.dump();
        if (*c.message) {
            EXPECT_EQ(answer["message"], c.message);
            EXPECT_EQ(login(mobile, "anand123")["success"], false) << "no party was made";
        }
    }
}

} // namespace
} // namespace party::test
