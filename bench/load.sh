#!/usr/bin/env bash
# 200 concurrent clients recording sales and reading the history on a loopback party-backend.
set -euo pipefail
build=$1
timeout 120 "$build/bench/load" "$build/backend/party-backend"
