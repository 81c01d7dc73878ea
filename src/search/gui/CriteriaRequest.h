#pragma once

#include "search/SearchRequest.h"

struct FrmMainUi;

// The search the criteria controls ask for: the path box, the pattern box split at every
// comma (each piece kept as it is), the subfolder box, the date field and its two pickers.
// The command line builds the same request from its options (cli/CliOptions.h).
SearchRequest criteriaRequest(const FrmMainUi &ui);
