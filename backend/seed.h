#pragma once

#include "passwords.h"
#include "store.h"

#include <filesystem>

namespace party {

inline constexpr const char* kDemoMobile = "9876543210";
inline constexpr const char* kDemoPassword = "demo1234";
inline constexpr const char* kDemoPartyCode = "KIV1001";
// The demo store's e-mail address on record, where its recovery codes go.
inline constexpr const char* kDemoEmail = "demo.store@example.com";

// True when the database holds no account yet.
bool isNewDatabase(Store& store);

// Demo accounts, customers, sales, wallet entries, offers and party
// pictures, dated relative to the store's clock; the pictures are written
// below the media folder. Call on a new database only.
void seedDemo(Store& store, PasswordCost cost, const std::filesystem::path& mediaDir);

// Adds many customers and pending sales to the demo franchise for
// benchmarks, in one transaction.
void seedBench(Store& store, int customers, int sales);

} // namespace party
