#pragma once

#include "platform/widgets/Report.h"

// The command the report is bound to.
inline constexpr char drepStockLevelDataMember[] = "repStockLevel";

// The designed layout of the report, built afresh at each call.
ReportLayout drepStockLevel();
