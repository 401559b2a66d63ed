#pragma once

#include "service/runtimes/list_check.h"
#include "service/runtimes/list_fetch.h"
#include "service/runtimes/list_trust.h"
#include "service/runtimes/manifest.h"

// The signed runtime list in memory: what it offers (manifest.h), what it is checked against
// (list_trust.h) and what a check (list_check.h) or a fetch (list_fetch.h) of it gives.
