// Resource databases: building them from resource lines, strings and files,
// merging and destroying them, and the display's own.
#include <cctype>
#include <cstdio>
#include <memory>
#include <new>

#include "display/display.h"
#include "display/resources.h"
#include "platform/files.h"

namespace xdisplay {

bool ParseSpecifier(const std::string& text, std::vector<ResourceComponent>& components) {
  components.clear();
  bool loose = false;
  std::string name;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '.';
    if (c == '.' || c == '*') {
      if (!name.empty()) {
        components.push_back({loose, name});
        name.clear();
        loose = false;
      }
      // Bindings in a row act as one, and a loose one among them wins.
      if (c == '*') loose = true;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '?') {
      name += c;
    } else {
      return false;
    }
  }
  return !components.empty() && !loose;
}

}  // namespace xdisplay

using namespace xdisplay;

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The value after the colon: leading blanks dropped, "\n" a newline, "\\" a
// backslash, "\ooo" an octal byte, and a backslash before a blank keeps it.
std::string UnescapeValue(const std::string& text, size_t start) {
  while (start < text.size() && Blank(text[start])) ++start;
  std::string value;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      value += text[i];
      continue;
    }
    const char next = text[i + 1];
    if (next == 'n') {
      value += '\n';
      ++i;
    } else if (next == '\\' || Blank(next)) {
      value += next;
      ++i;
    } else if (i + 3 < text.size() && next >= '0' && next <= '3' && text[i + 2] >= '0' && text[i + 2] <= '7' &&
               text[i + 3] >= '0' && text[i + 3] <= '7') {
      value += char((next - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
      i += 3;
    } else {
      value += '\\';
    }
  }
  return value;
}

void Store(_XrmHashBucketRec& database, std::vector<ResourceComponent> components, std::string value) {
  for (ResourceEntry& entry : database.entries)
    if (entry.components == components) {
      entry.value = std::move(value);
      return;
    }
  database.entries.push_back({std::move(components), std::move(value)});
}

// One resource line; comments ("!"), directives ("#") and lines without a
// colon or with a malformed specifier are passed over.
void StoreLine(_XrmHashBucketRec& database, const std::string& line) {
  size_t start = 0;
  while (start < line.size() && Blank(line[start])) ++start;
  if (start == line.size() || line[start] == '!' || line[start] == '#') return;
  const size_t colon = line.find(':', start);
  if (colon == std::string::npos) return;
  size_t end = colon;
  while (end > start && Blank(line[end - 1])) --end;
  std::vector<ResourceComponent> components;
  if (!ParseSpecifier(line.substr(start, end - start), components)) return;
  Store(database, std::move(components), UnescapeValue(line, colon + 1));
}

// Lines end at a newline that no backslash escapes; an escaped newline joins
// the next line on.
void StoreText(_XrmHashBucketRec& database, const char* text) {
  std::string line;
  for (const char* p = text; *p; ++p) {
    if (*p == '\\' && p[1] == '\n') {
      ++p;
      continue;
    }
    if (*p == '\n') {
      StoreLine(database, line);
      line.clear();
    } else {
      line += *p;
    }
  }
  StoreLine(database, line);
}

_XrmHashBucketRec* EnsureDatabase(XrmDatabase* database) {
  if (!*database) *database = new (std::nothrow) _XrmHashBucketRec;
  return *database;
}

}  // namespace

extern "C" XrmDatabase XrmGetStringDatabase(const char* data) {
  auto database = std::make_unique<_XrmHashBucketRec>();
  if (data) StoreText(*database, data);
  return database.release();
}

extern "C" XrmDatabase XrmGetFileDatabase(const char* filename) {
  if (!filename) return nullptr;
  FILE* file = OpenUtf8File(filename, "rb");
  if (!file) return nullptr;
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
  std::fclose(file);
  // A NUL byte ends the text, as it would a string database.
  return XrmGetStringDatabase(text.c_str());
}

extern "C" void XrmDestroyDatabase(XrmDatabase database) { delete database; }

extern "C" void XrmPutLineResource(XrmDatabase* database, const char* line) {
  if (!database || !line || !EnsureDatabase(database)) return;
  StoreText(**database, line);
}

extern "C" void XrmPutStringResource(XrmDatabase* database, const char* specifier, const char* value) {
  if (!database || !specifier || !value) return;
  std::vector<ResourceComponent> components;
  if (!ParseSpecifier(specifier, components) || !EnsureDatabase(database)) return;
  Store(**database, std::move(components), value);
}

// The source's entries win over the target's; the source is used up (a
// database merged into itself stays as it is).
extern "C" void XrmMergeDatabases(XrmDatabase source, XrmDatabase* target) {
  if (!target) {
    XrmDestroyDatabase(source);
    return;
  }
  if (!*target) {
    *target = source;
    return;
  }
  if (!source || source == *target) return;
  for (ResourceEntry& entry : source->entries) Store(**target, std::move(entry.components), std::move(entry.value));
  XrmDestroyDatabase(source);
}

extern "C" XrmDatabase XrmGetDatabase(Display* display) {
  if (!display) return nullptr;
  DisplayLockGuard lock;
  return display->resource_database.get();
}

// The display destroys the database it holds when it closes; one that a
// later call replaces goes back to the program, as Xlib has it.
extern "C" void XrmSetDatabase(Display* display, XrmDatabase database) {
  if (!display) return;
  DisplayLockGuard lock;
  if (display->resource_database.get() == database) return;
  (void)display->resource_database.release();
  display->resource_database.reset(database);
}

// There is no server to hold a RESOURCE_MANAGER property.
extern "C" char* XResourceManagerString(Display*) { return nullptr; }
extern "C" char* XScreenResourceString(Screen*) { return nullptr; }
