#!/usr/bin/env bash
# Long lists with 100,000 records: each program starts its own party-backend and prints its figures.
set -euo pipefail
build=$1
"$build/bench/sales_lists" "$build/backend/party-backend"
"$build/bench/wallet_search" "$build/backend/party-backend"
