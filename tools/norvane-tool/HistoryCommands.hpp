#pragma once
// The "history" and "export-xls" commands: an instrument's master log over a period, as
// CSV on standard output or as an Excel workbook.

namespace Velmara::Tool {

// argv holds the words after "history": DOC ADDRESS --from T --to T [--all], T being whole
// seconds since 1970 or a local "YYYY-MM-DD HH:MM[:SS]". Prints one CSV line per sample:
// seconds, date text, one column per series (the plotted ones, or every reading with
// --all). 0 on success, 1 when a file cannot be read, 2 for a usage error.
int RunHistoryCommand(int argc, char** argv);

// argv holds the words after "export-xls": DOC ADDRESS --from T --to T OUT.xls.
// 0 when the workbook was written, 1 when not, 2 for a usage error.
int RunExportXlsCommand(int argc, char** argv);

// The usage lines of both commands.
void PrintHistoryUsage();

}  // namespace Velmara::Tool
