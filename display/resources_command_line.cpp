// XrmParseCommand: options of the command line that a table names become
// resources "NAME" + specifier and leave argv; the others stay, in order.
#include <cstdint>
#include <cstring>
#include <string>

#include "display/resources.h"

namespace {

// The table row for an argument: the exact option, or for a sticky option
// one the argument starts with.
const XrmOptionDescRec* FindOption(XrmOptionDescList table, int table_count, const char* argument) {
  for (int i = 0; i < table_count; ++i) {
    const char* option = table[i].option;
    if (!option) continue;
    if (std::strcmp(option, argument) == 0) return &table[i];
    if (table[i].argKind == XrmoptionStickyArg && std::strncmp(option, argument, std::strlen(option)) == 0)
      return &table[i];
  }
  return nullptr;
}

}  // namespace

extern "C" void XrmParseCommand(XrmDatabase* database, XrmOptionDescList table, int table_count, const char* name,
                                int* argc_in_out, char** argv_in_out) {
  if (!database || !argc_in_out || !argv_in_out || *argc_in_out < 1 || (!table && table_count > 0)) return;
  const std::string prefix = name ? name : "";
  auto put = [&](const XrmOptionDescRec& row, const char* value) {
    if (row.specifier && value) XrmPutStringResource(database, (prefix + row.specifier).c_str(), value);
  };

  const int argc = *argc_in_out;
  int kept = 1;  // the program's name stays first
  for (int i = 1; i < argc; ++i) {
    char* argument = argv_in_out[i];
    const XrmOptionDescRec* row = argument ? FindOption(table, table_count, argument) : nullptr;
    if (!row) {
      argv_in_out[kept++] = argument;
      continue;
    }
    switch (row->argKind) {
      case XrmoptionNoArg: put(*row, row->value); break;
      case XrmoptionIsArg: put(*row, argument); break;
      case XrmoptionStickyArg: put(*row, argument + std::strlen(row->option)); break;
      // An option that lacks its value stays for the program to report.
      case XrmoptionSepArg:
        if (i + 1 < argc) put(*row, argv_in_out[++i]);
        else argv_in_out[kept++] = argument;
        break;
      case XrmoptionResArg:
        if (i + 1 < argc && argv_in_out[i + 1]) XrmPutLineResource(database, argv_in_out[++i]);
        else argv_in_out[kept++] = argument;
        break;
      case XrmoptionSkipArg:
        argv_in_out[kept++] = argument;
        if (i + 1 < argc) argv_in_out[kept++] = argv_in_out[++i];
        break;
      case XrmoptionSkipLine:
        while (i < argc) argv_in_out[kept++] = argv_in_out[i++];
        break;
      case XrmoptionSkipNArgs: {
        argv_in_out[kept++] = argument;
        const intptr_t n = reinterpret_cast<intptr_t>(row->value);
        for (intptr_t k = 0; k < n && i + 1 < argc; ++k) argv_in_out[kept++] = argv_in_out[++i];
        break;
      }
    }
  }
  if (kept < argc) argv_in_out[kept] = nullptr;
  *argc_in_out = kept;
}
