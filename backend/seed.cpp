/*
 * Fills a database with a demo franchise and, on request, with bulk customers and sales for load
 * tests. seedDemo() prepares pictures and password hashes first, then writes its rows in one
 * transaction, parties before customers, sales and wallet entries, because later rows refer to the
 * ids of earlier ones. seedBench() adds to that franchise, which it finds by mobile number, so
 * seedDemo() has to have run before it. Both take points from one commission table, and both place
 * their dates relative to the store's clock.
 */
#include "seed.h"

#include "categories.h"
#include "endpoint.h"
#include "media.h"

#include <array>
#include <random>
#include <stdexcept>

namespace party {

namespace {

using namespace std::chrono;

// One bill of the demo franchise. Its position in the table matters too: the index gives the bill
// number, the customer and the time of day.
struct DemoSale {
    int daysAgo; // 0: earlier today
    double amount;
    const char* item;
};

// The rows with 0 days must stay in the first three places: seedDemo() spreads them over today by
// index, and a row further down would land at midnight or on the day before.
constexpr std::array<DemoSale, 24> kDemoSales{{
    {0, 2500, "General"},   {0, 7200, "Silver"},      {0, 21000, "Gold"},     {2, 3400, "General"},
    {4, 1800, "Groceries"}, {6, 5600, "Silver"},      {9, 26000, "Diamond"},  {13, 2200, "General"},
    {17, 9800, "Silver"},   {21, 4100, "General"},    {26, 32000, "Gold"},    {32, 2750, "General"},
    {38, 6400, "Silver"},   {45, 2900, "General"},    {52, 24500, "Diamond"}, {60, 3300, "General"},
    {68, 5100, "Silver"},   {75, 1200, "Stationery"}, {83, 22800, "Gold"},    {91, 4600, "General"},
    {104, 8700, "Silver"},  {118, 2050, "General"},   {133, 27500, "Gold"},   {150, 3900, "General"},
}};

// The flag chooses which of the two franchises is stored as having registered the customer.
struct DemoCustomer {
    const char* name;
    const char* mobile;
    bool registeredByDemo;
};

// Sales are dealt out to the first ten entries only, so the last two, registered by the second
// franchise, have no bills with the demo franchise. The order has to match kDemoCelebrations.
constexpr std::array<DemoCustomer, 12> kDemoCustomers{{
    {"Aarav Sharma", "9811000001", true},
    {"Priya Patel", "9811000002", true},
    {"Rohan Mehta", "9811000003", true},
    {"Ananya Iyer", "9811000004", true},
    {"Vikram Singh", "9811000005", true},
    {"Sneha Reddy", "9811000006", true},
    {"Arjun Nair", "9811000007", true},
    {"Kavya Menon", "9811000008", true},
    {"Rahul Gupta", "9811000009", true},
    {"Meera Joshi", "9811000010", true},
    {"Siddharth Rao", "9811000011", false},
    {"Ishita Banerjee", "9811000012", false},
}};

// The demo franchise's commission per category, in percent of the bill.
constexpr std::array<std::pair<const char*, double>, 4> kDemoCommission{
    {{"general", 2}, {"silver", 3}, {"gold", 4}, {"diamond", 5}}};

// Available wallet balance the demo franchise starts with: between the
// General approach threshold and the limit, so the warning shows.
constexpr double kDemoAvailable = 21250;

// Looks up the percentage used for both demo and bench points. A key that is not in the table, the
// empty one included, gives 0 and so no points.
double demoPercent(std::string_view key)
{
    for (const auto& [k, p] : kDemoCommission)
        if (key == k)
            return p;
    return 0;
}

// Inserts one active party and returns its id. A null code and a parent of 0 are stored as NULL,
// which is how a party without a code or at the top of the tree is passed in.
std::int64_t insertParty(Db& db, const char* name, const char* mobile, const char* email, const char* address,
                         const std::string& hash, const char* role, const char* code, std::int64_t parent,
                         const std::string& now)
{
    auto q = db.prepare("INSERT INTO parties (name, mobile, email, address, password_hash, role, party_code, "
                        "parent_id, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'active', ?)");
    // Fills the first six placeholders only; the code, the parent and the timestamp are bound by
    // number below because two of them may be NULL.
    q.bindAll(name, mobile, email, address, hash, role);
    if (code)
        q.bind(7, code);
    else
        q.bindNull(7);
    if (parent > 0)
        q.bind(8, parent);
    else
        q.bindNull(8);
    q.bind(9, now);
    q.run();
    return db.lastInsertId();
}

// Birthdays and anniversaries of the demo customers, in days from the seed
// date (nullopt: none known): two birthdays and an anniversary today, more
// within the week and the month, some later.
struct DemoCelebration {
    // Days are counted from the seed date: 0 is today, and a negative number is a day already
    // past.
    std::optional<int> birthday;
    std::optional<int> anniversary;
};
// Matched to kDemoCustomers by index, so an entry added to or moved in one table needs the same
// change in the other. An empty pair stands for a customer without known dates.
constexpr std::array<DemoCelebration, 12> kDemoCelebrations{{
    {0, std::nullopt},
    {0, 3},
    {12, 0},
    {1, std::nullopt},
    {-20, 40},
    {200, std::nullopt},
    {std::nullopt, 9},
    {},
    {},
    {},
    {2, std::nullopt},
    {},
}};

// A date "YYYY-MM-DD" on the day `days` from `now`, `yearsBack` years
// earlier (a multiple of four, so that 29 February stays a date).
std::string celebrationDate(system_clock::time_point now, int days, int yearsBack)
{
    const std::time_t s = system_clock::to_time_t(now);
    std::tm t{};
    localtime_r(&s, &t);
    // Noon keeps the date steady when a daylight saving change falls between the two days: an hour
    // more or less does not cross midnight. The -1 below lets mktime() work out whether daylight
    // saving applies.
    t.tm_hour = 12;
    t.tm_isdst = -1;
    // The day may run past the end of the month or below 1; mktime() then normalises the fields.
    // 30 January plus 3 becomes 33 January, which it turns into 2 February.
    t.tm_mday += days;
    std::mktime(&t);
    char buffer[48];
    // The years are taken off after normalising, so the month and day stay those of the target
    // day: 29 February 2024 less 28 years is 29 February 1996.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.tm_year + 1900 - yearsBack, t.tm_mon + 1, t.tm_mday);
    return buffer;
}

// Keeps the first ten characters, relying on formatTimestamp() to begin with a date of the form
// YYYY-MM-DD.
std::string dateOnly(system_clock::time_point t) { return formatTimestamp(t).substr(0, 10); }

} // namespace

// Judges by the parties table alone: one party of whatever role makes the database count as used.
bool isNewDatabase(Store& store)
{
    return store.run([](Db& db) {
        auto q = db.prepare("SELECT COUNT(*) FROM parties");
        q.step();
        return q.integer(0) == 0;
    });
}

// Writes the whole demo data set. It does not check for existing rows; isNewDatabase() is there to
// answer that beforehand.
void seedDemo(Store& store, PasswordCost cost, const std::filesystem::path& mediaDir)
{
    // Pictures first: generated, so the demo shows real images without assets.
    const Media media(mediaDir);
    // Writes one generated picture into the given folder and returns what Media::write() reports,
    // which is what the rows below store or shorten.
    const auto picture = [&](std::string_view folder, unsigned from, unsigned to) {
        return media.write(makePng(160, 120, from, to), folder, ".png");
    };
    const std::string demoLogo = picture("franchise", 0x0A4D3C, 0x8FD3B6);
    const std::string demoPan = picture("franchise", 0x1A0A72, 0xB9B3F0);
    const std::string demoAadhar = picture("franchise", 0x7A3E00, 0xF5C98B);
    const std::string secondLogo = picture("franchise", 0x8C1C13, 0xF2A65A);
    const std::string ownOffer = picture("offer", 0xC2185B, 0xFFD1DC);
    const std::string festiveOffer = picture("offer", 0x0A4D3C, 0xFFD54F);
    const std::string weekendOffer = picture("offer", 0x283593, 0x80DEEA);

    // Hash before taking the database lock; each account gets its own salt.
    const std::string demoHash = hashPassword(kDemoPassword, cost);
    const std::string adminHash = hashPassword(kDemoPassword, cost);
    const std::string secondHash = hashPassword(kDemoPassword, cost);
    // Read once, so that the dates below are all measured from the same moment.
    const auto now = store.now();
    const auto at = [&](system_clock::time_point t) { return formatTimestamp(t); };

    // "Earlier today" stays on today's date whatever the time of day.
    const auto sinceMidnight = [&] {
        // Local clock time since midnight in seconds; at 12:00 this gives 43200.
        const std::time_t s = system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&s, &local);
        return seconds(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    }();

    store.run([&](Db& db) {
        Transaction tx(db);
        // 200 days back lies before the opening balance at 190 days and the oldest sale at 150, so
        // that no activity predates the accounts.
        const std::string created = at(now - days(200));
        const auto demo =
            insertParty(db, "Kivora Demo Store", kDemoMobile, kDemoEmail, "12 MG Road, Bengaluru, Karnataka 560001",
                        demoHash, "franchise", kDemoPartyCode, 0, created);
        insertParty(db, "Scheme Administrator", "9123456780", "admin@example.com", "Head Office, Mumbai", adminHash,
                    "admin", nullptr, 0, created);
        // Its parent is the demo franchise, which makes it a sub-party, so the demo party has to
        // be inserted first to supply the id.
        const auto second =
            insertParty(db, "Sharma Kirana", "9000000001", "sharma.kirana@example.com",
                        "45 Station Road, Jaipur, Rajasthan 302006", secondHash, "franchise", "KIV1002", demo, created);

        auto profile = db.prepare("UPDATE parties SET contact_person = ?, city = ?, state = ?, pincode = ?, "
                                  "gst_number = ?, pan_number = ?, aadhar_number = ?, logo = ?, pan_image = ?, "
                                  "aadhar_image = ?, updated_at = ? WHERE id = ?");
        profile.bindAll("Kiran Rao", "Bengaluru", "Karnataka", "560001", "29ABCDE1234F1Z5", "ABCDE1234F",
                        "123412341234", demoLogo, demoPan, demoAadhar, created, demo);
        profile.run();
        // Resets the statement so that the second franchise can go through the same one.
        profile.reset();
        profile.bindAll("Ramesh Sharma", "Jaipur", "Rajasthan", "302006", "08PQRSX5678K1Z2");
        // bindAll() above covered five placeholders. The remaining seven are bound by number: no
        // PAN or Aadhaar number, a logo, and empty names for the two document pictures.
        profile.bindNull(6).bindNull(7).bind(8, secondLogo).bind(9, "").bind(10, "").bind(11, created).bind(12, second);
        profile.run();

        // Company and customer shares and the divisor are relayed to
        // sub-parties; the points rule uses the percentage alone.
        auto setting = db.prepare("INSERT INTO commission_settings (party_id, category, percent, company_percentage, "
                                  "customer_percentage, divide_by, created_at) VALUES (?, ?, ?, 40, 60, 1, ?)");
        // Only the demo franchise gets commission rows. They come from the table demoPercent()
        // reads, so the points of the seeded sales agree with the stored settings.
        for (const auto& [key, percent] : kDemoCommission) {
            setting.reset();
            setting.bindAll(demo, key, percent, created);
            setting.run();
        }

        auto details = db.prepare("INSERT INTO party_details (party_id, established_year, no_of_shops, "
                                  "business_info, company_specialization, any_description, updated_at) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)");
        details.bindAll(demo, "2012", "3", "Family-run general store with groceries and household goods.",
                        "Fresh produce and festive gift hampers", "Open every day from 8 am to 10 pm.", created);
        details.run();

        auto offer =
            db.prepare("INSERT INTO offers (party_id, title, description, discount_value, min_purchase, "
                       "start_date, end_date, image, video, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Keeps the part after the last slash, since offers store a bare file name. Without a
        // slash, rfind() gives npos, and npos + 1 wraps to 0, so the whole text is kept.
        const auto fileName = [](const std::string& relative) { return relative.substr(relative.rfind('/') + 1); };
        offer.bindAll(demo, "Weekend Grocery Saver", "10% off on groceries above ₹1,500 every weekend.", 10.0, 1500.0,
                      dateOnly(now - days(3)), dateOnly(now + days(27)), fileName(ownOffer), "", at(now - days(3)));
        offer.run();
        offer.reset();
        // A NULL party ties the offer to no franchise, unlike the first one, which belongs to the
        // demo franchise.
        offer.bindNull(1);
        offer.bind(2, "Festive Bonus Points").bind(3, "Earn double points on every bill this festive season.");
        offer.bind(4, 0.0).bind(5, 0.0).bind(6, dateOnly(now - days(5))).bind(7, dateOnly(now + days(25)));
        offer.bind(8, fileName(festiveOffer)).bind(9, "https://videos.example.com/kivora/festive-bonus.mp4");
        offer.bind(10, at(now - days(5)));
        offer.run();
        offer.reset();
        offer.bindNull(1);
        offer.bind(2, "Member Weekend").bind(3, "Members get 5% extra points on Saturdays and Sundays.");
        // Starts two days from now, so the demo also holds an offer that has not begun yet.
        offer.bind(4, 5.0).bind(5, 1000.0).bind(6, dateOnly(now + days(2))).bind(7, dateOnly(now + days(60)));
        offer.bind(8, fileName(weekendOffer)).bind(9, "").bind(10, at(now - days(1)));
        offer.run();

        std::vector<std::int64_t> customerIds;
        auto customer = db.prepare("INSERT INTO customers (name, mobile, registered_by, created_at, dob, "
                                   "anniversary_date) VALUES (?, ?, ?, ?, ?, ?)");
        // One index walks the customers and their celebrations together.
        for (size_t i = 0; i < kDemoCustomers.size(); ++i) {
            const auto& c = kDemoCustomers[i];
            const auto& when = kDemoCelebrations[i];
            customer.reset();
            customer.bindAll(c.name, c.mobile);
            if (c.registeredByDemo)
                customer.bind(3, demo);
            else
                customer.bind(3, second);
            customer.bind(4, created);
            // Goes back 28, 32 or 36 years depending on the index, each a multiple of four as
            // celebrationDate() asks. An absent date is left unbound, so the row depends on
            // reset() dropping the value bound for the customer before.
            if (when.birthday)
                customer.bind(5, celebrationDate(now, *when.birthday, 28 + 4 * static_cast<int>(i % 3)));
            // Anniversaries go back 8 or 12 years in turn, again multiples of four.
            if (when.anniversary)
                customer.bind(6, celebrationDate(now, *when.anniversary, 8 + 4 * static_cast<int>(i % 2)));
            customer.run();
            // Kept in table order, so that sales and redemptions can name a customer by index.
            customerIds.push_back(db.lastInsertId());
        }

        // Demo sales are already settled: each has its wallet credit.
        auto sale = db.prepare("INSERT INTO sales (party_id, customer_id, billno, amount, paid_amount, buying_item, "
                               "category, points, settled, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
        auto credit = db.prepare("INSERT INTO wallet_entries (party_id, sale_id, company_amount, note, created_at) "
                                 "VALUES (?, ?, ?, ?, ?)");
        double credited = 0;
        for (size_t i = 0; i < kDemoSales.size(); ++i) {
            const auto& s = kDemoSales[i];
            // Today's three sales fall a quarter, a half and three quarters of the way back to
            // midnight: seeded at 12:00, they are at 09:00, 06:00 and 03:00. Older ones go back
            // whole days plus 0 to 4 hours, so that their times differ.
            const auto when = s.daysAgo == 0 ? now - sinceMidnight * static_cast<int>(i + 1) / 4
                                             : now - days(s.daysAgo) - hours(static_cast<int>(i % 5));
            const auto category = categoryOf(s.item);
            const std::string key = category ? std::string(category->key) : std::string();
            // The same formula as for a real sale: 2500 at 2 percent gives 50 points.
            const double points = money(s.amount * demoPercent(key) / 100.0);
            const std::string billno = "BILL-" + std::to_string(1001 + i);
            sale.reset();
            // The remainder by 10 deals the bills out in turn: the eleventh goes to the first
            // customer again.
            sale.bindAll(demo, customerIds[i % 10], billno, s.amount, s.amount, s.item, key, points, at(when));
            sale.run();
            // As in the cron run, a sale without points gets no wallet entry.
            if (points > 0) {
                credit.reset();
                // lastInsertId() still names the sale here, because nothing has been inserted
                // since. The credit carries the sale's own date.
                credit.bindAll(demo, db.lastInsertId(), points, "Points for bill " + billno, at(when));
                credit.run();
                credited += points;
            }
        }

        auto entry = db.prepare("INSERT INTO wallet_entries (party_id, company_amount, withdraw_amount, note, "
                                "created_at) VALUES (?, ?, ?, ?, ?)");
        // Chosen so that the wallet entries add up to kDemoAvailable whatever the sales earned.
        // With 8000 credited, the opening is 21250 - 8000 + 8000 = 21250, and adding the credits
        // and taking off the two payments gives 21250 again. The 5000 and 3000 must match the
        // payments listed below.
        const double opening = money(kDemoAvailable - credited + 5000 + 3000);
        const std::array<std::tuple<double, double, const char*, int>, 3> manual{{
            {opening, 0, "Opening balance", 190},
            {0, 5000, "Payment cleared", 120},
            {0, 3000, "Payment cleared", 40},
        }};
        // These entries name no sale, so deleting a sale leaves them in place.
        for (const auto& [receive, withdraw, note, daysAgo] : manual) {
            entry.reset();
            entry.bindAll(demo, receive, withdraw, note, at(now - days(daysAgo)));
            entry.run();
        }

        auto redemption =
            db.prepare("INSERT INTO redemptions (party_id, customer_id, points, created_at) VALUES (?, ?, ?, ?)");
        // Pairs of an index into customerIds and the points redeemed. They go to a table of their
        // own and play no part in the opening balance above.
        const std::array<std::pair<size_t, double>, 3> redeemed{{{0, 40}, {2, 120}, {4, 200}}};
        for (const auto& [index, points] : redeemed) {
            redemption.reset();
            redemption.bindAll(demo, customerIds[index], points, at(now - days(10)));
            redemption.run();
        }
        tx.commit();
    });
}

// Adds bulk data to the demo franchise. The sales are left unsettled and without wallet entries,
// so the settling crons have work to do.
void seedBench(Store& store, int customers, int sales)
{
    // Without customers there is no id to attach a sale to: firstId would stay 0. Asking for no
    // customers and no sales is allowed.
    if (customers <= 0 && sales > 0)
        throw std::invalid_argument("bench sales need at least one bench customer");
    static constexpr std::array<const char*, 16> first{"Aarav",   "Vivaan",  "Aditya", "Vihaan", "Arjun",  "Sai",
                                                       "Reyansh", "Krishna", "Ananya", "Diya",   "Saanvi", "Aadhya",
                                                       "Pari",    "Myra",    "Anika",  "Navya"};
    static constexpr std::array<const char*, 12> last{"Sharma", "Verma", "Gupta", "Iyer",     "Nair",  "Reddy",
                                                      "Patel",  "Singh", "Das",   "Kulkarni", "Menon", "Chopra"};
    const auto now = store.now();
    // A fixed seed makes the generator yield the same sequence on each run; the dates still move
    // with the store's clock.
    std::mt19937 random(20240501);

    store.run([&](Db& db) {
        auto party = db.prepare("SELECT id FROM parties WHERE mobile = ?");
        party.bindAll(kDemoMobile);
        // Checked before the transaction begins, so nothing is written when the demo franchise is
        // absent.
        if (!party.step())
            throw std::runtime_error("bench data needs the demo franchise");
        const auto demo = party.integer(0);

        Transaction tx(db);
        auto customer =
            db.prepare("INSERT INTO customers (name, mobile, registered_by, created_at) VALUES (?, ?, ?, ?)");
        const std::string created = formatTimestamp(now - days(400));
        std::int64_t firstId = 0;
        for (int i = 0; i < customers; ++i) {
            customer.reset();
            // First names change with each customer and last names after every 16: index 17
            // becomes "Vivaan Verma 18". The pairs repeat after 192 customers, and the number
            // keeps the names distinct.
            const std::string name = std::string(first[static_cast<size_t>(i) % first.size()]) + " " +
                                     last[static_cast<size_t>(i / 16) % last.size()] + " " + std::to_string(i + 1);
            // Counts up from a base, so no two bench customers share a number; index 5 gets
            // 7000000005.
            customer.bindAll(name, std::to_string(7000000000LL + i), demo, created);
            customer.run();
            // Only the first id is kept. The sales below reach the others by adding an offset,
            // which relies on the ids of this loop being consecutive.
            if (i == 0)
                firstId = db.lastInsertId();
        }

        const auto cats = categories();
        auto sale = db.prepare("INSERT INTO sales (party_id, customer_id, billno, amount, paid_amount, buying_item, "
                               "category, points, settled, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
        // The lower bound of a distribution must not exceed the upper one, so max() keeps the
        // range valid when there are no customers.
        std::uniform_int_distribution<int> pickCustomer(0, std::max(customers - 1, 0));
        // Spreads the sales over the past 365 days, which is after the customers' creation 400
        // days ago.
        std::uniform_int_distribution<int> pickSeconds(0, 365 * 24 * 3600);
        std::uniform_int_distribution<int> pickExtra(0, 30000);
        for (int i = 0; i < sales; ++i) {
            const auto& c = cats[static_cast<size_t>(i) % cats.size()];
            // Takes the categories in turn and adds 0 to 30000 to the minimum, so that each bill
            // meets the limit recordSale() enforces.
            const double amount = c.minimumBill + pickExtra(random);
            sale.reset();
            sale.bindAll(demo, firstId + pickCustomer(random), "BN-" + std::to_string(i + 1), amount, amount,
                         std::string(c.name), std::string(c.key), money(amount * demoPercent(c.key) / 100.0),
                         formatTimestamp(now - seconds(pickSeconds(random))));
            sale.run();
        }
        tx.commit();
    });
}

} // namespace party
