#pragma once

#include "platform/widgets/Report.h"

// The command the report is bound to.
inline constexpr char drepInvoiceDataMember[] = "repInvoice";

// The designed layout of the report, built afresh at each call.
ReportLayout drepInvoice();
