#pragma once

#include "UTL_Diagnostics.h"
#include "ZKT_ConfigModel.h"
#include "ZKT_DataExportWriter.h"

namespace ZKT {

/// Writes the whole file of the configured job: the A line, every station set-up of types 17000 and 17387 in the
/// host's order, and the Z line. The job is only read, in one transaction. False after a database error, which the
/// observer has been told of (message 7777); the lines then hold what was read before it, and the Z line, which no
/// file must keep. A set-up or point that can't be read is reported at `where`, the export page's.
bool WriteJob(const ConfigModelC& config, FileWriterC& writer, UTL::SourceT where = UTL::SourceT::Here());

} // namespace ZKT
